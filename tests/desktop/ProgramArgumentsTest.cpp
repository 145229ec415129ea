// The window program's command line.

#include "desktop/ProgramArguments.h"
#include "TestFiles.h"
#include "text/Catalog.h"
#include "text/CatalogEntries.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace lattisim {
namespace {

// Each case parses its argument list alone; when a case expects an error, only the message is
// compared, so the Language, LayoutFile and Check in those rows go unchecked.
TEST(ProgramArgumentsTest, ReadsTheLanguageTheFileAndTheCheck) {
    struct Case {
        std::vector<std::string> Args;
        std::string Language, LayoutFile;
        bool Check;
        std::string Error;
        // Defaulted and placed last, so rows without a parameter file can stop after Error and
        // aggregate initialization leaves this member empty.
        std::string ParameterFile = {};
    };
    // The two "hu" rows show that an option may come before or after the file, with its value as
    // the next word or after '='. After "--" a word starting with a dash is a file name. A bare
    // "prb" stays a layout file, so a name needs more than those letters to count as a parameter
    // set.
    const Case cases[] = {
        {{}, "", "", false, ""},
        {{"pile.mnt"}, "", "pile.mnt", false, ""},
        {{"--lang", "hu", "pile.mnt"}, "hu", "pile.mnt", false, ""},
        {{"pile.mnt", "--lang=hu"}, "hu", "pile.mnt", false, ""},
        {{"--check", "--lang", "en"}, "en", "", true, ""},
        {{"--", "-odd.mnt"}, "", "-odd.mnt", false, ""},
        {{"--lang"}, "", "", false, "--lang needs a language code"},
        {{"--lang="}, "", "", false, "--lang needs a language code"},
        {{"--lang", "hu", "--lang", "en"}, "hu", "", false, "--lang given twice"},
        {{"a.mnt", "b.mnt"}, "", "a.mnt", false, "only one layout file can be loaded"},
        {{"--verbose"}, "", "", false, "unknown option '--verbose'"},
        {{"--check", "a.mnt"}, "", "a.mnt", true, "--check loads no layout file"},
        // A .prb file is a parameter set, whatever the case of its extension.
        {{"pile.prb"}, "", "", false, "", "pile.prb"},
        {{"PILE.PRB", "pile.mnt"}, "", "pile.mnt", false, "", "PILE.PRB"},
        {{"prb"}, "", "prb", false, ""},
        {{"a.prb", "b.prb"}, "", "", false, "only one parameter file can be loaded"},
        {{"--check", "a.prb"}, "", "", true, "--check loads no parameter file"},
    };
    for (const Case& c : cases) {
        const ProgramArguments parsed = ParseProgramArguments(c.Args);
        // Set after parsing but before the expectations, so each failure below prints the argument
        // list that caused it.
        SCOPED_TRACE(testing::PrintToString(c.Args));
        EXPECT_EQ(parsed.Error, c.Error);
        if (c.Error.empty()) {
            EXPECT_EQ(parsed.Language, c.Language);
            EXPECT_EQ(parsed.LayoutFile, c.LayoutFile);
            EXPECT_EQ(parsed.ParameterFile, c.ParameterFile);
            EXPECT_EQ(parsed.Check, c.Check);
        }
    }
    // Help has no column in the table, so it is checked on its own.
    EXPECT_TRUE(ParseProgramArguments({"--help"}).Help);
}

// --check is known before Qt has taken its own options out of the command line.
TEST(ProgramArgumentsTest, FindsTheCheckAmongQtsOptions) {
    // The two false rows fix how the scan treats words. A word after --lang is that option's value
    // even when it reads --check, and nothing after "--" is an option.
    const std::pair<std::vector<std::string>, bool> cases[] = {
        {{"--check"}, true},
        {{"-platform", "xcb", "--lang", "hu", "--check"}, true},
        {{"-style=fusion", "--check", "-reverse"}, true},
        {{}, false},
        {{"pile.mnt"}, false},
        {{"--lang", "--check"}, false}, // a language code, however odd
        {{"--", "--check"}, false},     // a file of that name
    };
    for (const auto& [args, check] : cases)
        EXPECT_EQ(AsksForCheck(args), check) << testing::PrintToString(args);
}

// The check builds the window and shows nothing: it runs without any display, and whatever
// display the environment names.
TEST(ProgramArgumentsTest, CheckNeedsNoDisplay) {
    test::TempFolder cache("check");
    // Each case lists variables laid over a stripped environment. The ":97" and "nowhere-97" names
    // point at display servers the cases treat as absent.
    const struct {
        const char* Name;
        std::vector<std::pair<QString, QString>> Set;
    } cases[] = {
        {"no display at all", {}},
        {"a display with no server", {{"DISPLAY", ":97"}, {"WAYLAND_DISPLAY", "nowhere-97"}}},
        {"a platform that needs one", {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":97"}}},
    };
    // The expected title comes from the catalogue file the program ships, not from a caption
    // written into the test.
    Catalog texts(std::string(LATTISIM_DATA_DIR) + "/Lattisim.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts from the whole system environment, so everything else the child may need is kept,
        // then drops each variable that could choose a display, a platform or a language.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name :
             {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(name);
        // With LANG=C and the other locale variables removed, the user's locale cannot switch the
        // child to another catalogue and change its title.
        environment.insert("LANG", "C");
        // The start-up's history file goes into the test's folder, not the user's cache.
        environment.insert("XDG_CACHE_HOME", QString::fromStdString(cache.Path().string()));
        // Applied last, so a case's own values win over the cleared and fixed ones.
        for (const auto& [name, value] : c.Set)
            environment.insert(name, value);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(LATTISIM_PROGRAM, {"--check"});
        // ASSERT ends the test if a child hangs past 60 s, instead of checking output that is not
        // there.
        ASSERT_TRUE(program.waitForFinished(60000));
        const QString out = QString::fromUtf8(program.readAllStandardOutput());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        // On failure the child's error output is printed. Its standard output must open with the
        // catalogue line and close with the title line and its newline.
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        EXPECT_TRUE(out.startsWith("catalogue: ")) << out.toStdString();
        EXPECT_TRUE(out.endsWith(
            "title: " + QString::fromStdString(texts.CatalogText(catalog::MainCaption)) + "\n"))
            << out.toStdString();
    }
}

} // namespace
} // namespace lattisim

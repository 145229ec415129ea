// The window program's command line.

#include "desktop/ProgramArguments.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

TEST(ProgramArgumentsTest, ReadsTheLanguageTheFileAndTheCheck) {
    struct Case {
        std::vector<std::string> Args;
        std::string Language, LayoutFile;
        bool Check;
        std::string Error;
    };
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
    };
    for (const Case& c : cases) {
        const ProgramArguments parsed = ParseProgramArguments(c.Args);
        SCOPED_TRACE(testing::PrintToString(c.Args));
        EXPECT_EQ(parsed.Error, c.Error);
        if (c.Error.empty()) {
            EXPECT_EQ(parsed.Language, c.Language);
            EXPECT_EQ(parsed.LayoutFile, c.LayoutFile);
            EXPECT_EQ(parsed.Check, c.Check);
        }
    }
    EXPECT_TRUE(ParseProgramArguments({"--help"}).Help);
}

} // namespace
} // namespace lattisim

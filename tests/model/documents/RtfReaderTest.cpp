// The description reader: characters in their code pages and as Unicode, formats and
// paragraphs, skipped parts of a file, the HTML it writes, damaged files, and the two
// descriptions the program ships.

#include "documents/RtfReader.h"
#include "TestFiles.h"
#include "documents/RtfParser.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace lattisim {
namespace {

using namespace test;

// True when any reported problem contains part as a substring, so a case can name just a
// distinctive fragment of the message; false for a document with no problems.
bool HasProblem(const RtfDocument& document, const std::string& part) {
    return std::any_of(document.Problems.begin(), document.Problems.end(),
                       [&](const std::string& p) { return p.find(part) != std::string::npos; });
}

// Joins the problems, each in brackets, for failure messages; gives an empty string when there are
// none.
std::string Problems(const RtfDocument& document) {
    std::string all;
    for (const std::string& problem : document.Problems)
        all += "[" + problem + "] ";
    return all;
}

TEST(RtfReader, ReadsBoldTextWithAccentsFromACodePageAndFromUnicode) {
    const RtfDocument document =
        ReadRtf("{\\rtf1\\ansi\\ansicpg1250\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n"
                "\\pard\\b F\\'f5\\b0 z\\u337?s\\par}");
    EXPECT_TRUE(document.Problems.empty()) << Problems(document);
    ASSERT_EQ(document.Paragraphs.size(), 1u);
    const std::vector<RtfRun>& runs = document.Paragraphs[0].Runs;
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].Text, "F\u0151");
    EXPECT_TRUE(runs[0].Format.Bold);
    EXPECT_EQ(runs[1].Text, "z\u0151s"); // the "?" stands in for the \u character
    EXPECT_FALSE(runs[1].Format.Bold);
    // PlainText ends each paragraph with a newline, including the one closed by \par.
    EXPECT_EQ(document.PlainText(), "F\u0151z\u0151s\n");
}

// Each body is read inside "{\rtf1 ... }", with the header given in the case.
TEST(RtfReader, DecodesCharacters) {
    struct Case {
        const char* Name;
        const char* Header;
        const char* Body;
        // Expected text without the paragraph's final newline, which the loop adds.
        const char* Text;
    } cases[] = {
        {"code page 1252 by default", "\\ansi", "\\'f5\\'fb\\'80", "\u00F5\u00FB\u20AC"},
        {"code page 1250 from the header", "\\ansi\\ansicpg1250", "\\'f5\\'fb\\'8a",
         "\u0151\u0171\u0160"},
        {"an Eastern European font in a 1252 file",
         "\\ansi{\\fonttbl{\\f0 A;}{\\f1\\fcharset238 A CE;}}\\deff0",
         "\\'f5\\f1\\'f5{\\f0\\'f5}\\'f5", "\u00F5\u0151\u00F5\u0151"},
        {"raw bytes in the document's code page", "\\ansicpg1250", "\xf5\xfb", "\u0151\u0171"},
        {"two fallback characters with \\uc2", "\\uc1", "\\uc2\\u337\\'f5\\'f5x", "\u0151x"},
        {"no fallback with \\uc0", "", "\\uc0\\u337 x", "\u0151x"},
        {"\\uc ends with its group", "", "{\\uc2 a}\\u337??", "a\u0151?"},
        {"a negative \\u is a 16-bit unit", "", "\\u-3?", "\uFFFD"},
        {"a surrogate pair", "", "\\u-10179?\\u-8704?", "\U0001F600"},
        {"escaped braces and backslash", "", "\\{a\\}\\\\", "{a}\\"},
        {"named characters", "", "\\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote",
         "\u2014\u2013\u2022\u2018\u2019\u201C\u201D"},
        {"tabs, line breaks, non-breaking space and hyphen", "", "a\\tab b\\line c\\~d\\-e\\_f",
         "a\tb\nc\u00A0de\u2011f"},
        {"line ends in the file are not text", "", "a\r\nb\nc", "abc"},
        {"the space after a control word belongs to it", "", "\\b  a\\b0  b", " a b"},
        {"hidden text", "", "a\\v b\\v0 c", "ac"},
    };
    for (const Case& c : cases) {
        // The space ends the header's last control word (or \rtf1 itself when the header is
        // empty), so it is not read as text.
        const RtfDocument document =
            ReadRtf(std::string("{\\rtf1") + c.Header + " " + c.Body + "}");
        // No body holds \par, yet the text ends in a newline: the open paragraph is closed at the
        // end of the document.
        EXPECT_EQ(document.PlainText(), std::string(c.Text) + "\n") << c.Name;
        EXPECT_TRUE(document.Problems.empty()) << c.Name << ": " << Problems(document);
    }
}

// The header groups for fonts, colours, styles, document information and the generator must add no
// text. The two \par and the \sect give three paragraphs; the last holds only the field's result
// and the text after the skipped \header.
TEST(RtfReader, ReadsFormatsAndParagraphsAndSkipsWhatIsNotText) {
    const RtfDocument document = ReadRtf(
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fnil Times;}{\\f1{\\*\\panose 0}Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}"
        "{\\stylesheet{\\s1 heading 1;}}{\\info{\\title The title}{\\author Someone}}"
        "{\\*\\generator A writer;}\\viewkind4\\uc1\n"
        "\\pard\\qc\\sb240\\sa120\\f1\\fs32\\cf1\\b Title\\b0\\par\n"
        "\\pard\\li720\\fi-360\\fs20 {\\i slanted {\\ul under}} back\\cf2 red\\cf0 "
        "{\\nonshppict{\\pict\\wmetafile8\\bin6 }{}\\\\ 0a1b2c}}\\plain plain\\par\n"
        "{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}{\\header head}last\\sect}");
    EXPECT_TRUE(document.Problems.empty()) << Problems(document);
    ASSERT_EQ(document.Paragraphs.size(), 3u);

    // Values are kept as written: spacing in twips and font size in half-points, so \fs32 is 16
    // pt. \cf1 picks the colour table's second entry, because the first is the empty one before
    // the first semicolon, and the colour is kept as 0xRRGGBB.
    const RtfParagraph& title = document.Paragraphs[0];
    EXPECT_EQ(title.Text(), "Title");
    EXPECT_EQ(title.Alignment, RtfAlignment::Centre);
    EXPECT_EQ(title.SpaceBefore, 240);
    EXPECT_EQ(title.SpaceAfter, 120);
    ASSERT_EQ(title.Runs.size(), 1u);
    EXPECT_TRUE(title.Runs[0].Format.Bold);
    EXPECT_EQ(title.Runs[0].Format.HalfPoints, 32);
    EXPECT_EQ(title.Runs[0].Format.Colour, 0x0000FF);

    // \pard resets the paragraph, not the characters: blue stays until \cf0.
    const RtfParagraph& body = document.Paragraphs[1];
    // The picture group inside \nonshppict adds nothing. \bin6 makes the six bytes after its space
    // raw data, braces and backslashes among them, so they must not open or close groups; the hex
    // digits after them are picture data too.
    EXPECT_EQ(body.Text(), "slanted under backredplain");
    // \pard took back the title's \qc, so the body is left-aligned.
    EXPECT_EQ(body.Alignment, RtfAlignment::Left);
    EXPECT_EQ(body.LeftIndent, 720);
    EXPECT_EQ(body.FirstIndent, -360);
    // Five runs, split where a format changes: "slanted ", "under", " back", "red" after \cf2, and
    // "plain". The space before "back" follows the closed group.
    ASSERT_EQ(body.Runs.size(), 5u);
    EXPECT_TRUE(body.Runs[0].Format.Italic);
    EXPECT_FALSE(body.Runs[0].Format.Underline);
    EXPECT_EQ(body.Runs[0].Format.HalfPoints, 20);
    EXPECT_EQ(body.Runs[0].Format.Colour, 0x0000FF);
    EXPECT_TRUE(body.Runs[1].Format.Italic);
    EXPECT_TRUE(body.Runs[1].Format.Underline);
    EXPECT_EQ(body.Runs[2].Text, " back");
    EXPECT_FALSE(body.Runs[2].Format.Italic);
    EXPECT_EQ(body.Runs[3].Format.Colour, 0xFF0000);
    // \plain resets every character format, size and colour included, to the defaults of
    // RtfFormat{}.
    EXPECT_EQ(body.Runs[4].Format, RtfFormat{}); // \plain
    EXPECT_EQ(document.Paragraphs[2].Text(), "linklast");
}

// Twips become pixels at 15 twips to a pixel: SpaceAfter 150 gives 10px, 60 gives 4px, indents of
// 360 give 24px, and the default tab of 720 gives tab-size 48px. 21 half-points give 10.5pt, and a
// default RtfFormat gives 12pt.
TEST(RtfReader, WritesHtmlThatQtShows) {
    RtfParagraph formatted;
    formatted.Alignment = RtfAlignment::Right;
    formatted.SpaceAfter = 150;
    RtfFormat format;
    format.Bold = format.Italic = format.Underline = true;
    format.HalfPoints = 21;
    format.Colour = 0x00FF80;
    // Markup characters are escaped but quotes are not, and a line break inside a run becomes <br
    // />.
    formatted.Runs.push_back({format, "a<b> & \"c\"\nd"});
    // A numbered item: the number hangs in the indent, the tab leads to the text.
    RtfParagraph item;
    // A first-line indent equal to minus the left indent makes a hanging item. The text before the
    // first tab goes in a cell as wide as the indent; the rest goes in a second cell, with that
    // tab dropped and later tabs kept.
    item.LeftIndent = 360;
    item.FirstIndent = -360;
    item.SpaceAfter = 60;
    RtfFormat bold;
    bold.Bold = true;
    item.Runs = {{bold, "1."}, {RtfFormat{}, "\tfirst\tsecond"}};
    // A line break before the first tab: no item, the tab stays.
    RtfParagraph broken = item;
    broken.SpaceAfter = 0;
    // The line break comes before the tab, so this paragraph stays a <p> with margin-left 24px and
    // text-indent -24px, and its tab is kept.
    broken.Runs = {{RtfFormat{}, "a\nb\tc"}};
    RtfDocument document;
    // An empty RtfParagraph still writes an empty, left-aligned <p> with zero margins.
    document.Paragraphs = {formatted, RtfParagraph{}, item, broken};
    EXPECT_EQ(RtfToHtml(document),
              "<html><body style=\"tab-size:48px\">"
              "<p align=\"right\" style=\"margin-top:0px; margin-bottom:10px; margin-left:0px; "
              "text-indent:0px; white-space:pre-wrap\"><span style=\"font-size:10.5pt; "
              "font-weight:700; font-style:italic; text-decoration:underline; color:#00ff80\">"
              "a&lt;b&gt; &amp; \"c\"<br />d</span></p>"
              "<p align=\"left\" style=\"margin-top:0px; margin-bottom:0px; margin-left:0px; "
              "text-indent:0px; white-space:pre-wrap\"></p>"
              "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:0px; "
              "margin-bottom:4px; margin-left:0px\"><tr><td width=\"24\">"
              "<p style=\"margin:0px; white-space:pre-wrap\"><span style=\"font-size:12pt; "
              "font-weight:700\">1.</span></p></td><td><p align=\"left\" style=\"margin:0px; "
              "white-space:pre-wrap\"><span style=\"font-size:12pt\">first\tsecond</span></p>"
              "</td></tr></table>"
              "<p align=\"left\" style=\"margin-top:0px; margin-bottom:0px; margin-left:24px; "
              "text-indent:-24px; white-space:pre-wrap\"><span style=\"font-size:12pt\">a<br />"
              "b\tc</span></p>"
              "</body></html>");
}

// Damaged files show what could be read and say what was wrong; none may crash or hang.
TEST(RtfReader, ReadsWhatItCanOfDamagedFiles) {
    // 100000 nested groups around one letter: the reader must stop at its nesting limit, report
    // it, and still keep the x.
    const std::string deep = std::string(100000, '{') + "x" + std::string(100000, '}');
    struct Case {
        const char* Name;
        std::string Input;
        std::string Text;
        // A fragment of the expected problem, or nullptr when the input must be read with no
        // problem at all.
        const char* Problem;
    } cases[] = {
        {"closing braces missing", "{\\rtf1 abc{\\b def", "abcdef\n", "before all its groups"},
        {"a closing brace too many", "{\\rtf1 a}}b", "a\n", "more after the end"},
        {"text after the document", "{\\rtf1 a} b", "a\n", "more after the end"},
        {"a stray closing brace before the document", "}{\\rtf1 a}", "a\n", "no opening brace"},
        {"the file ends after a backslash", "{\\rtf1 abc\\", "abc\n", "ends in a control word"},
        {"the file ends in a hex escape", "{\\rtf1 abc\\'4", "abc4\n", "ends in a \\' escape"},
        {"a hex escape without hex digits", "{\\rtf1 a\\'zzb}", "azzb\n", "two hex digits"},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999 a\\u99999999999999?b\\cf123456789012 c}",
         "a\uFFFDbc\n", "too large"},
        {"binary data longer than the file", "{\\rtf1 a{\\pict\\bin999999999 xyz}}", "a\n",
         "binary data"},
        {"a first surrogate alone", "{\\rtf1 \\u-10179?x\\u-10179?}", "\uFFFDx\uFFFD\n", nullptr},
        {"deep nesting", deep, "x\n", "nested too deeply"},
        {"not an RTF file", "plain text", "plain text\n", "does not begin with"},
        {"an empty file", "", "", "does not begin with"},
    };
    // In these rows, text after the document's closing brace is dropped, and the digit of a
    // cut-off \'4 and the letters of \'zz are kept as text. An empty file gives no paragraph, so
    // its text lacks even the newline. A lone first surrogate becomes U+FFFD without a problem.
    for (const Case& c : cases) {
        const RtfDocument document = ReadRtf(c.Input);
        EXPECT_EQ(document.PlainText(), c.Text) << c.Name;
        if (c.Problem) {
            EXPECT_TRUE(HasProblem(document, c.Problem)) << c.Name << ": " << Problems(document);
        } else {
            EXPECT_TRUE(document.Problems.empty()) << c.Name << ": " << Problems(document);
        }
    }
}

// What word processors write beyond plain paragraphs, one case per kind of content: each body
// is read inside "{\rtf1 ... }" and must give the text and hold the pieces of HTML.
TEST(RtfReader, KeepsTheLayoutAndContentOfWordProcessorDocuments) {
    // Worked numbers in the rows. Cells ending at 1500 and 4500 twips are 1500/4500 and 3000/4500
    // of the row, written as 33% and 66%, and three cells of 2000 give 33% each. A picture goal of
    // 300 by 150 twips gives 20 by 10 pixels. Footnotes and \ftnalt endnotes each count from 1. A
    // note paragraph without its own \chftn still gets its number in front, as "ii " shows.
    struct Case {
        const char* Name;
        std::string Body;
        std::string Text;
        std::vector<std::string> Html;
        // Null when the body must be read with no problem; otherwise exactly one problem, holding
        // this fragment, is allowed.
        const char* Problem = nullptr;
    } cases[] = {
        {"an empty list number before a heading adds nothing",
         "{\\pard\\b\\fs36{\\listtext\\pard\\plain \\tab}\\ls1\\outlinelevel0 Introduction\\par}",
         "Introduction\n",
         {"font-weight:700\">Introduction</span>"}},
        {"a list number without a hanging indent is followed by a space",
         "{\\pard{\\listtext\\pard\\plain 1.\\tab}\\ls1 Item\\par}",
         "1. Item\n",
         {">1. Item<"}},
        {"a bullet hangs in the indent of its item",
         "{\\pard\\li720\\fi-360{\\listtext\\pard\\plain \\u8226\\'95\\tab}\\ls2 Item\\par}",
         "\u2022\tItem\n",
         {"<td width=\"24\"><p style=\"margin:0px; white-space:pre-wrap\"><span "
          "style=\"font-size:12pt\">\u2022</span></p></td><td>"}},
        {"a table row as Writer writes it",
         "\\trowd\\cellx1500\\cellx4500\\pard\\intbl\\ql{\\b a}\\cell\\pard\\intbl\\qr b\\cell\\row"
         "\\pard after\\par",
         "a\nb\nafter\n",
         {"width=\"48%\" style=\"border-collapse:collapse; margin-left:0px\"><tr><td "
          "valign=\"top\" width=\"33%\"><p align=\"left\"",
          "font-weight:700\">a</span></p></td><td valign=\"top\" width=\"66%\"><p "
          "align=\"right\"",
          "b</span></p></td></tr></table><p align=\"left\""}},
        {"a table row as pandoc writes it, and an empty cell",
         "{\\trowd\\clbrdrb\\brdrs\\cellx2000\\cellx4000\\cellx6000\n"
         "\\pard\\intbl {\\qc x\\par}\\cell\\pard\\intbl\\cell\\pard\\intbl {y\\par}\\cell\\row}",
         "x\n\ny\n",
         {"<table border=\"1\"", "<tr><td valign=\"top\" width=\"33%\"><p align=\"center\"",
          "</p></td><td valign=\"top\" width=\"33%\"><p align=\"left\"",
          "y</span></p></td></tr></table>"}},
        {"bullets of the Symbol and Wingdings fonts",
         "{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}\\f1\\u61623?\\'b7\\u-3929?\\u61558?"
         "\\u61656?\\u61692?\\f0\\'b7",
         "\u2022\u2022\u25AA\u2756\u27A2\u2713\u00B7\n",
         {}},
        {"a PNG picture with its size",
         "a{\\*\\shppict{\\pict{\\*\\picprop{\\sp{\\sn n}{\\sv v}}}\\picw16\\pich16\\picwgoal300"
         "\\pichgoal150\\pngblip 89504e47\n0d0a}}{\\nonshppict{\\pict\\wmetafile8 0102}}b",
         "ab\n",
         {"a</span><img src=\"data:image/png;base64,iVBORw0K\" width=\"20\" height=\"10\" />"
          "<span style=\"font-size:12pt\">b"}},
        {"a picture in another format is a placeholder",
         "a{\\pict\\emfblip 0102}{\\pict\\wmetafile8\\picw10 0304}b",
         "a[picture][picture]b\n",
         {},
         "picture in a format that cannot be shown"},
        {"footnotes and endnotes, numbered apart",
         "Fuel{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} Uranium.} and water"
         "{\\super\\chftn{\\*\\footnote\\ftnalt\\pard\\plain\\chftn\\tab Light.}}.\\par",
         "Fuel1 and water1.\n1 Uranium.\n1\tLight.\n",
         {"vertical-align:super\">1</span><span style=\"font-size:12pt\"> and water",
          "</p><hr /><p",
          "vertical-align:super\">1</span><span style=\"font-size:12pt\"> Uranium."}},
        {"raised, lowered and struck-through text",
         "U{\\super 235} H{\\sub 2}O {\\up6 a}{\\dn4 b}\\super c\\nosupersub d{\\strike "
         "e}{\\striked1 f}",
         "U235 H2O abcdef\n",
         {"vertical-align:super\">235<", "vertical-align:sub\">2<", "vertical-align:super\">a<",
          "vertical-align:sub\">b<", "vertical-align:super\">c<", "12pt\">d<",
          "text-decoration:line-through\">ef<"}},
        {"a field's result is text, a hyperlink is a link",
         "Read the {\\field{\\*\\fldinst {HYPERLINK \"https://example.org/a?b&c\" \\\\o \"tip\"}}"
         "{\\*\\fldrslt {\\plain project website}}}.{\\field{\\*\\fldinst PAGE}{\\*\\fldrslt 7}}",
         "Read the project website.7\n",
         {"<a href=\"https://example.org/a?b&amp;c\"><span style=\"font-size:12pt\">project "
          "website</span></a><span style=\"font-size:12pt\">.7</span>"}},
        {"only web and mail addresses are links",
         "{\\field{\\*\\fldinst HYPERLINK \"javascript:alert(1)\"}{\\fldrslt a}}"
         "{\\field{\\*\\fldinst HYPERLINK \"file:///etc/passwd\"}{\\fldrslt b}}"
         "{\\field{\\*\\fldinst HYPERLINK \\\\l \"here\"}{\\fldrslt c}}"
         "{\\field{\\*\\fldinst HYPERLINK \"lesson2.rtf\"}{\\fldrslt d}}"
         "{\\field{\\*\\fldinst HYPERLINK \"MAILTO:teacher@example.org\"}{\\fldrslt e}}",
         "abcde\n",
         {"12pt\">abcd</span><a href=\"MAILTO:teacher@example.org\"><span "
          "style=\"font-size:12pt\">e</span></a>"}},
        {"text of a frame and of a text box",
         "Anchor {\\shp{\\*\\shpinst\\shpleft0{\\sp{\\sn fillColor}{\\sv 255}}{\\shptxt\\pard "
         "In the frame\\par}}{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbxtext\\pard Copy\\par}}}}here"
         "{\\*\\do\\dptxbx{\\dptxbxtext\\pard In the box\\par}}.\\par",
         "In the frame\nIn the box\nAnchor here.\n",
         {}},
        {"tabs on tab stops line up in columns",
         "\\pard\\tx1500\\tqr\\tx4500\\tqc\\tx6000 a\\tab b\\tab c\\tab d\\par",
         "a\tb\tc\td\n",
         {"<tr><td width=\"100\"><p align=\"left\" style=\"margin:0px; "
          "white-space:pre-wrap\"><span "
          "style=\"font-size:12pt\">a</span></p></td><td width=\"100\"><p align=\"left\"",
          "b</span></p></td><td width=\"100\"><p align=\"right\"",
          "c</span></p></td><td width=\"200\"><p align=\"center\""}},
        {"section and page breaks add no empty paragraph",
         "a\\par\\sect b\\par\\page c\\par d\\page e",
         "a\nb\nc\nd\ne\n",
         {"b</span></p><hr /><p", "d</span></p><hr /><p"}},
        {"endnotes numbered in lower-roman as the document says",
         "\\ftnnar\\aftnnrlc a{\\super\\chftn}{\\footnote\\pard\\plain{\\super\\chftn} One.}"
         "b{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain{\\super\\chftn} Two.}"
         "c{\\super\\chftn}{\\footnote\\ftnalt\\pard\\plain Three.}d\\par",
         "a1biciid\n1 One.\ni Two.\nii Three.\n",
         {"vertical-align:super\">i</span>", "vertical-align:super\">ii</span>",
          "vertical-align:super\">ii </span><span style=\"font-size:12pt\">Three."}},
        {"a picture placed as a shape, as Writer writes it",
         "a{\\shp{\\*\\shpinst\\shpleft0\\shptop0\\shpright300\\shpbottom150{\\sp{\\sn "
         "shapeType}{\\sv 75}}{\\sp{\\sn wzName}{\\sv Picture 1}}{\\sp{\\sn pib}{\\sv "
         "{\\pict\\picw16\\pich16\\picwgoal300\\pichgoal150\\pngblip 89504e47\n0d0a}}}}"
         "{\\shprslt{\\pict\\wmetafile8 0102}}}b",
         "ab\n",
         {"a</span><img src=\"data:image/png;base64,iVBORw0K\" width=\"20\" height=\"10\" />"
          "<span style=\"font-size:12pt\">b"}},
        {"a floating picture as AbiWord writes it; a shape's fill picture is not shown",
         "{\\shp{\\shpinst{\\sp{\\sn fillBlip}{\\sv {\\pict\\pngblip 0102}}}{\\sp{\\sn pib}"
         "{\\sv{\\pict\\jpegblip\\picw2\\pich1 ffd8ff}}}}{\\*\\abiframeprops frame-type:image}}x",
         "x\n",
         {"<img src=\"data:image/jpeg;base64,/9j/\" width=\"2\" height=\"1\" /><span"}},
        {"AbiWord's frame, table and cell settings are not text, with or without \\*",
         "a{\\abiframeprops bot-style:none; xpos:0in; wrap-mode:wrapped-both}"
         "{\\*\\abitableprops table-column-props:1in/}{\\abicellprops left-attach:0}b\\par",
         "ab\n",
         {}},
        {"note separators and index and contents entries written without \\*",
         "{\\ftnsep\\pard\\plain\\chftnsep\\par}{\\aftnsepc x\\par}a{\\xe{\\v entry}}"
         "{\\tc contents}b\\par",
         "ab\n",
         {}},
        {"text of an unknown optional part is reported",
         "a{\\*\\bkmkstart mark}{\\*\\mystery secret}{\\*\\emptymystery\\x1}b",
         "ab\n",
         {},
         "\\mystery"},
    };
    for (const Case& c : cases) {
        // Bodies are wrapped in "{\rtf1\ansi ", so single-byte escapes use the default code page
        // 1252 unless a body names a font's character set.
        const RtfDocument document = ReadRtf("{\\rtf1\\ansi " + c.Body + "}");
        EXPECT_EQ(document.PlainText(), c.Text) << c.Name;
        // In the link rows only the https and mailto targets become <a> elements, the mail scheme
        // matched in capitals too. Script, file, bookmark and relative targets leave just the
        // result text, and an & in a target is written as &amp;.
        const std::string html = RtfToHtml(document);
        // Each fragment need only appear somewhere in the page; the fragments' order relative to
        // each other is not checked.
        for (const std::string& part : c.Html)
            EXPECT_NE(html.find(part), std::string::npos) << c.Name << ": " << part << "\n" << html;
        if (c.Problem) {
            EXPECT_TRUE(HasProblem(document, c.Problem)) << c.Name << ": " << Problems(document);
            // Exactly one problem, so a body meant to show one fault cannot pass while also
            // raising others.
            EXPECT_EQ(document.Problems.size(), 1u) << c.Name << ": " << Problems(document);
        } else {
            EXPECT_TRUE(document.Problems.empty()) << c.Name << ": " << Problems(document);
        }
    }
}

// Worked numbers: 1994 in lower roman is m, cm, xc, iv; lower alpha goes past z by doubling
// letters, so 28 gives bb; 6 in symbols gives the dagger twice; 5000 is past the largest numeral
// and falls back to digits.
TEST(RtfReader, NumbersNotesInEveryStyleOfTheDocument) {
    struct Case {
        int Number;
        rtf::NoteNumbering Numbering;
        const char* Text;
    } cases[] = {
        {3, rtf::NoteNumbering::Arabic, "3"},
        {1, rtf::NoteNumbering::LowerRoman, "i"},
        {4, rtf::NoteNumbering::LowerRoman, "iv"},
        {1994, rtf::NoteNumbering::LowerRoman, "mcmxciv"},
        {9, rtf::NoteNumbering::UpperRoman, "IX"},
        {2, rtf::NoteNumbering::LowerAlpha, "b"},
        {28, rtf::NoteNumbering::LowerAlpha, "bb"},
        {26, rtf::NoteNumbering::UpperAlpha, "Z"},
        {3, rtf::NoteNumbering::Symbols, "\u2021"},
        {6, rtf::NoteNumbering::Symbols, "\u2020\u2020"},
        {5000, rtf::NoteNumbering::LowerRoman, "5000"}, // beyond the numerals
    };
    for (const Case& c : cases)
        EXPECT_EQ(rtf::NoteNumberText(c.Number, c.Numbering), c.Text) << c.Number;
    // The words that choose them, for the document and for a section.
    const std::pair<const char*, const char*> words[] = {
        {"\\ftnnrlc", "i"}, {"\\ftnnruc", "I"},  {"\\ftnnalc", "a"},  {"\\ftnnauc", "A"},
        {"\\ftnnchi", "*"}, {"\\sftnnrlc", "i"}, {"\\aftnnauc", "1"}, // endnotes' numbering, not
                                                                      // the footnotes'
    };
    // Each word is set before one footnote, and its mark appears both at the reference and at the
    // start of the note's paragraph. \aftnnauc sets the endnotes' style, so this footnote keeps
    // its digit.
    for (const auto& [word, mark] : words) {
        const RtfDocument document =
            ReadRtf(std::string("{\\rtf1") + word + " x{\\super\\chftn}{\\footnote\\chftn y}}");
        EXPECT_EQ(document.PlainText(), std::string("x") + mark + "\n" + mark + "y\n") << word;
    }
}

// The distance of the default tab stops goes with the document; the page's HTML gives it as
// the tab size.
TEST(RtfReader, ReadsTheDefaultTabStops) {
    // With no \deftab the stop is 720 twips; 1440 gives tab-size 96px at 15 twips to a pixel;
    // \deftab0 falls back to 720 rather than a zero stop.
    const RtfDocument standard = ReadRtf("{\\rtf1 a\\tab b}");
    EXPECT_EQ(standard.DefaultTab, 720);
    const RtfDocument wide = ReadRtf("{\\rtf1\\deftab1440 a\\tab b}");
    EXPECT_EQ(wide.DefaultTab, 1440);
    // rfind from position 0 can match only at the start, so this checks that the page begins with
    // the body tag.
    EXPECT_EQ(RtfToHtml(wide).rfind("<html><body style=\"tab-size:96px\">", 0), 0u);
    EXPECT_EQ(ReadRtf("{\\rtf1\\deftab0 a}").DefaultTab, 720);
}

// 300000 \par must be cut off somewhere between 1000 and 300000 paragraphs with a "too long"
// problem, instead of building every one.
TEST(RtfReader, StopsAtAnAbsurdNumberOfParagraphs) {
    std::string many = "{\\rtf1 ";
    for (int i = 0; i < 300000; ++i)
        many += "\\par ";
    const RtfDocument document = ReadRtf(many + "}");
    EXPECT_LT(document.Paragraphs.size(), 300000u);
    EXPECT_GT(document.Paragraphs.size(), 1000u);
    EXPECT_TRUE(HasProblem(document, "too long")) << Problems(document);
}

// Every run inside a link carries its target: a long target repeated in many paragraphs counts
// against the document's size, so a small file cannot make a huge document.
TEST(RtfReader, StopsAtALongLinkRepeatedInManyParagraphs) {
    // The target holds over 4000 characters, and the field's result spans 99000 paragraphs of
    // "\par a", six bytes each, about 594000 bytes in all. Each run carries the target, so the
    // size limit must be reached and the page must stay under 8 MiB (8u << 20).
    std::string rtf = "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.org/" +
                      std::string(4000, 'a') + "\"}{\\fldrslt ";
    for (int i = 0; i < 99000; ++i)
        rtf += "\\par a";
    rtf += "}}}";
    const RtfDocument document = ReadRtf(rtf);
    EXPECT_TRUE(HasProblem(document, "too long")) << Problems(document);
    EXPECT_LT(RtfToHtml(document).size(), 8u << 20); // from a file of 600 KB
}

// The descriptions the program ships: plain ASCII files whose accents are all RTF escapes,
// read without a fault, with their sections as bold headings.
TEST(RtfReader, ReadsTheShippedDescriptions) {
    struct Case {
        const char* File;
        std::vector<std::string> Headings;
    } cases[] = {
        {"/Lattisim.rtf",
         {"What Lattisim simulates", "The materials", "Fast and slow neutrons", "Fission",
          "The generation ratio N(i)/N(i-1)", "Heat, cooling and boiling", "Temperature feedback",
          "The control rod", "The two failures", "Painting a layout", "Running",
          "Looking inside the cells", "Plots", "The example layouts", "The critical rod position",
          "Exercises"}},
        {"/lang/hu/Lattisim.rtf",
         {"Mit szimul\u00E1l a Lattisim", "Az anyagok", "Gyors \u00E9s lass\u00FA neutronok",
          "Maghasad\u00E1s", "Az N(i)/N(i-1) gener\u00E1ci\u00F3s ar\u00E1ny",
          "H\u0151, h\u0171t\u00E9s \u00E9s felforr\u00E1s",
          "H\u0151m\u00E9rs\u00E9kleti "
          "visszacsatol\u00E1s",
          "A szab\u00E1lyoz\u00F3r\u00FAd", "A k\u00E9t baleset",
          "Az elrendez\u00E9s megrajzol\u00E1sa", "Futtat\u00E1s",
          "Bepillant\u00E1s a "
          "cell\u00E1kba",
          "Grafikonok", "A p\u00E9lda-elrendez\u00E9sek", "A kritikus r\u00FAdhelyzet",
          "Feladatok"}},
    };
    for (const Case& c : cases) {
        // ASSERT stops the test at once if a file is missing or empty, because the checks below
        // would otherwise pass on nothing.
        const std::string bytes = ReadText(std::string(LATTISIM_DATA_DIR) + c.File);
        ASSERT_FALSE(bytes.empty()) << c.File;
        // Every byte must be below 0x80, so every accented letter must come from an RTF escape.
        EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](char b) {
            return static_cast<unsigned char>(b) < 0x80;
        })) << c.File;
        const RtfDocument document = ReadRtf(bytes);
        EXPECT_TRUE(document.Problems.empty()) << c.File << ": " << Problems(document);
        const std::string text = document.PlainText();
        // The two letters of Hungarian that code page 1252 lacks would come out as these.
        for (const char* wrong : {"\uFFFD", "\u00F5", "\u00FB", "\u00D5", "\u00DB"})
            EXPECT_EQ(text.find(wrong), std::string::npos) << c.File << " holds " << wrong;
        for (const std::string& heading : c.Headings) {
            // A heading is found by the exact text of a paragraph. Such a paragraph has at least
            // one run because its text is not empty, so front() has an element.
            const auto paragraph =
                std::find_if(document.Paragraphs.begin(), document.Paragraphs.end(),
                             [&](const RtfParagraph& p) { return p.Text() == heading; });
            ASSERT_NE(paragraph, document.Paragraphs.end()) << c.File << ": " << heading;
            // Only the first run's bold is checked, which is where the heading starts.
            EXPECT_TRUE(paragraph->Runs.front().Format.Bold) << c.File << ": " << heading;
        }
    }
}

} // namespace
} // namespace lattisim

#pragma once

// Reads the description file Lattisim.rtf: the part of RTF that word processors write for
// ordinary text (paragraphs, bold, italic, underline, font sizes, colours, accented and
// Unicode characters) becomes paragraphs of formatted runs, and those become the HTML that
// Qt's rich-text widgets show. Everything else a file may hold (pictures, style sheets,
// document information, field instructions, headers) is skipped. A damaged file gives what
// could be read and a list of what was wrong with it; reading never fails outright.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lattisim {

// Character formatting of a run.
struct RtfFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 24;      // font size in half points (\fs); 24 is 12 pt
    std::int32_t Colour = -1; // 0xRRGGBB, or -1 for the viewer's own text colour

    bool operator==(const RtfFormat&) const = default;
};

// Text of one format. "\t" stands for a tab, "\n" for a line break inside the paragraph.
struct RtfRun {
    RtfFormat Format;
    std::string Text; // UTF-8
};

enum class RtfAlignment { Left, Centre, Right, Justify };

struct RtfParagraph {
    std::vector<RtfRun> Runs;
    RtfAlignment Alignment = RtfAlignment::Left;
    // Distances in twips (1/1440 inch), as the file gives them.
    int LeftIndent = 0;
    int FirstIndent = 0; // of the first line, from LeftIndent; negative for a hanging indent
    int SpaceBefore = 0;
    int SpaceAfter = 0;

    std::string Text() const;
};

struct RtfDocument {
    std::vector<RtfParagraph> Paragraphs;
    // What was wrong with the input, each kind of fault once; empty for a sound file.
    std::vector<std::string> Problems;

    // The paragraphs' texts, each followed by "\n".
    std::string PlainText() const;
};

// Reads the bytes of an RTF file. Text outside any group and a missing header are read as
// well, so that a file that is not RTF at all still shows as plain text.
RtfDocument ReadRtf(std::string_view rtf);

// One <p> per paragraph and one <span> per run, with the formats as inline styles.
std::string RtfToHtml(const RtfDocument& document);

} // namespace lattisim

#pragma once

// Reads the description file Lattisim.rtf: the part of RTF that word processors write for
// ordinary text (paragraphs, bold, italic, underline, raised and lowered text, font sizes,
// colours, accented and Unicode characters, list labels, tables, tab stops, PNG and JPEG
// pictures, hyperlinks, footnotes, text frames) becomes paragraphs of formatted runs, and
// those become the HTML that Qt's rich-text widgets show. What a file may hold besides
// (style sheets, document information, field instructions, headers) is skipped. A damaged
// file gives what could be read and a list of what was wrong with it or left out of it;
// reading never fails outright.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace lattisim {

enum class RtfBaseline : std::uint8_t { Normal, Raised, Lowered };

// Character formatting of a run.
struct RtfFormat {
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool Strike = false;
    RtfBaseline Baseline = RtfBaseline::Normal; // superscript or subscript
    int HalfPoints = 24;                        // font size in half points (\fs); 24 is 12 pt
    std::int32_t Colour = -1;                   // 0xRRGGBB, or -1 for the viewer's own text colour
    std::string Link; // the web or mail address (http, https, mailto) the run links to, or empty

    bool operator==(const RtfFormat&) const = default;
};

// A picture the viewer can draw.
struct RtfPicture {
    std::string MimeType; // "image/png" or "image/jpeg"
    std::string Data;     // the bytes of the image file
    // The size it is shown at, in twips (1/1440 inch); 0 when the file does not say.
    int Width = 0;
    int Height = 0;
};

// Text of one format, or one picture. "\t" stands for a tab, "\n" for a line break inside
// the paragraph.
struct RtfRun {
    RtfFormat Format;
    std::string Text;        // UTF-8; empty in a picture's run
    RtfPicture Picture = {}; // Data is empty in a run of text
};

enum class RtfAlignment { Left, Centre, Right, Justify };

enum class RtfTabKind : std::uint8_t { Left, Centre, Right, Decimal };

struct RtfTabStop {
    int Position = 0; // in twips from the left margin
    RtfTabKind Kind = RtfTabKind::Left;

    bool operator==(const RtfTabStop&) const = default;
};

struct RtfParagraph {
    std::vector<RtfRun> Runs;
    RtfAlignment Alignment = RtfAlignment::Left;
    // Distances in twips (1/1440 inch), as the file gives them.
    int LeftIndent = 0;
    int FirstIndent = 0; // of the first line, from LeftIndent; negative for a hanging indent
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    std::vector<RtfTabStop> TabStops; // in ascending order of position
    // A paragraph in a table: the index of its row in RtfDocument::Rows and of its cell in
    // the row. Row is -1 outside tables.
    int Row = -1;
    int Cell = 0;
    bool PageBreakBefore = false;

    std::string Text() const;
};

struct RtfTableRow {
    // The right edges of the cells in twips from the left margin, as many as the row defines.
    std::vector<int> CellEdges;
    int Left = 0; // the left edge of the first cell
    bool Borders = false;
};

struct RtfDocument {
    std::vector<RtfParagraph> Paragraphs;
    std::vector<RtfTableRow> Rows;
    // Footnotes and endnotes, in the order of their marks, each starting with its number.
    std::vector<RtfParagraph> Notes;
    // What was wrong with the input or could not be shown, each kind once; empty for a sound
    // file.
    std::vector<std::string> Problems;
    // The distance between the default tab stops (\deftab), in twips: a tab that no stop of its
    // paragraph takes goes to the next multiple of it.
    int DefaultTab = 720;

    // The texts of the paragraphs and then of the notes, each followed by "\n".
    std::string PlainText() const;
};

// Texts the reader puts into a document; the caller gives them in the user's language.
struct RtfTexts {
    std::string PicturePlaceholder = "[picture]"; // for a picture that cannot be shown
};

// Reads the bytes of an RTF file. Text outside any group and a missing header are read as
// well, so that a file that is not RTF at all still shows as plain text.
RtfDocument ReadRtf(std::string_view rtf, const RtfTexts& texts = RtfTexts{});

// One <p> per paragraph and one <span> per run, with the formats as inline styles; tables
// and paragraphs whose tabs fall on tab stops as <table>, pictures as <img> with a data: URI,
// the notes after a rule at the end. The default tab stops are the body's tab-size (which Qt
// does not read: its viewer sets them from DefaultTab).
std::string RtfToHtml(const RtfDocument& document);

} // namespace lattisim

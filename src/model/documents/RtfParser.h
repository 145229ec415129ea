#pragma once

// The parser behind ReadRtf, shared by the files that each read one part of RTF: the reading
// loop with its tokens and groups (RtfReader.cpp); characters, code pages and character
// formats (RtfCharacters.cpp); paragraphs, lists and tabs (RtfParagraphs.cpp); tables
// (RtfTables.cpp); pictures, notes, frames and fields (RtfDestinations.cpp).

#include "documents/RtfReader.h"

#include "text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace lattisim::rtf {

constexpr char32_t Replacement = ReplacementCharacter;

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
inline int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The character a byte of text stands for in a code page (1250 or 1252); 0 for a byte the
// code page leaves undefined.
char32_t DecodeByte(unsigned char byte, int codePage);

// Groups whose content is not text of the document, also when a file leaves out the \* before
// them (note separators, index and contents entries, comments). \fonttbl and \colortbl are
// read for what they define.
// clang-format off
inline constexpr std::string_view SkippedDestinations[] = {
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atnid", "author", "buptim",
    "colorschememapping", "comment", "creatim", "datastore", "doccomm", "docvar", "filetbl",
    "footer", "footerf", "footerl", "footerr", "ftncn", "ftnsep", "ftnsepc", "generator",
    "header", "headerf", "headerl", "headerr", "info", "keywords", "latentstyles",
    "listoverridetable", "listtable", "nonshppict", "object", "operator", "pgdsctbl", "pn",
    "printim", "private", "revtbl", "revtim", "rsidtbl", "rxe", "shprslt", "stylesheet",
    "subject", "tc", "template", "themedata", "title", "txe", "userprops", "xe", "xmlnstbl",
};
// clang-format on

static_assert(std::is_sorted(std::begin(SkippedDestinations), std::end(SkippedDestinations)));

// Control words that stand for one character.
struct NamedCharacter {
    std::string_view Word;
    char32_t Cp;
};
inline constexpr NamedCharacter NamedCharacters[] = {
    {"bullet", 0x2022},  {"emdash", 0x2014},    {"endash", 0x2013},    {"lquote", 0x2018},
    {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"enspace", 0x2002},
    {"emspace", 0x2003}, {"qmspace", 0x2005},   {"tab", U'\t'},        {"nestcell", U'\t'},
    {"line", U'\n'},
};

enum class Destination : std::uint8_t {
    Text,
    Skip,
    FontTable,
    ColourTable,
    Picture,          // the data and size of a \pict
    FieldInstruction, // the \fldinst of a field, read for the target of a hyperlink
    ShapeProperty,    // a property of a shape (\sp): its name, then its value
    PropertyName,     // the name (\sn) of a shape's property
    ShapePicture,     // the value of a shape's picture property (pib): the \pict in it is shown
};

// How notes are numbered: 1, 2, 3; i, ii, iii; I, II, III; a, b, c; A, B, C; *, †, ‡.
enum class NoteNumbering : std::uint8_t {
    Arabic,
    LowerRoman,
    UpperRoman,
    LowerAlpha,
    UpperAlpha,
    Symbols
};

// The number of a note as its numbering writes it.
std::string NoteNumberText(int number, NoteNumbering numbering);

struct ParagraphFormat {
    RtfAlignment Alignment = RtfAlignment::Left;
    int LeftIndent = 0;
    int FirstIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
    bool InTable = false;
    std::vector<RtfTabStop> TabStops;
};

// What a group inherits from its parent and gets back at its end.
struct GroupState {
    RtfFormat Format;
    ParagraphFormat Paragraph;
    Destination Where = Destination::Text;
    bool Hidden = false;    // \v: text not shown
    bool Optional = false;  // \* came before the group's first control word
    bool Unknown = false;   // an optional destination we do not know: its text is reported
    bool ListLabel = false; // \listtext: the number or bullet of a list item
    int Font = -1;
    int UnicodeSkip = 1;    // \uc: characters that stand in for a \u character
    std::size_t Fields = 0; // fields open around the group
};

// A place in the paragraph being read.
struct RunPosition {
    std::size_t Run = 0;
    std::size_t Offset = 0;
};

// Text read apart from the paragraph it stands in (a note, a frame), and that paragraph.
struct Diversion {
    RtfParagraph Held;
    int Depth = 0; // the depth of the group that holds the diverted text
    bool Note = false;
    bool Endnote = false;  // a note marked \ftnalt
    bool LabelTab = false; // the list label of the held paragraph
    RunPosition LabelTabPosition;
};

// What a run costs of the document's pieces: one, and one more for every 16 bytes of the link
// target it carries, so that copies of a long target in many runs cannot fill the memory.
inline std::size_t RunCost(const RtfFormat& format) {
    return 1 + format.Link.size() / 16;
}

class Parser {
public:
    Parser(std::string_view in, const RtfTexts& texts) : In_(in), Texts_(texts) {}

    RtfDocument Read();

private:
    // The reading loop: tokens, groups, and the keywords handed on by kind (RtfReader.cpp).
    void Step();
    void OpenGroup();
    void CloseGroup();
    void LeaveGroup(const GroupState& inner);
    void Escape();
    void ControlWord();
    void ControlSymbol(char c);
    void HexEscape();
    void Keyword(std::string_view word, bool hasParam, int param);
    void SkipBinary(int count);
    bool SkipFallback();
    void Finish();
    bool Room(std::size_t cost = 1);
    void Problem(std::string message);

    // Characters, code pages, character formats, and the font and colour tables
    // (RtfCharacters.cpp).
    bool CharacterKeyword(std::string_view word, bool hasParam, int param);
    bool DocumentKeyword(std::string_view word, int param);
    void TableKeyword(std::string_view word, int param);
    void Byte(unsigned char byte);
    void Unicode(int value);
    void Character(char32_t cp);
    void Append(char32_t cp);
    void AppendText(std::string_view utf8);
    int CodePage() const;

    // Paragraphs, list labels and tab stops (RtfParagraphs.cpp).
    bool ParagraphKeyword(std::string_view word, int param);
    void AddTabStop(RtfTabStop stop);
    void PageBreak(bool page);
    RunPosition End() const;
    void FinishListLabel();
    void EndParagraph(bool inTable = false);

    // Tables (RtfTables.cpp).
    bool TableRowKeyword(std::string_view word, int param);
    void EndCell();
    void EndRow();

    // Pictures, notes, frames and fields (RtfDestinations.cpp).
    bool DestinationKeyword(std::string_view word);
    void ShapePropertyKeyword(std::string_view word);
    void PictureKeyword(std::string_view word, int param);
    void PictureByte(unsigned char byte);
    void FinishPicture();
    void Divert(bool note);
    void EndDiversion();
    bool NoteKeyword(std::string_view word);
    void MakeEndnote(Diversion& note);
    void AppendNoteNumber(int number, bool endnote);
    void InstructionByte(unsigned char byte);

    std::string_view In_;
    const RtfTexts& Texts_;
    std::size_t Pos_ = 0;
    RtfDocument Document_;
    RtfParagraph Current_;

    GroupState State_;
    std::vector<GroupState> Saved_; // the states of the enclosing groups
    int Depth_ = 0;                 // open groups, also those past MaxDepth
    bool Ended_ = false;            // the outermost group has closed
    bool Full_ = false;             // MaxPieces reached: the rest is not read
    std::size_t Pieces_ = 0;

    int DocumentCodePage_ = 1252;
    int DefaultFont_ = -1;
    std::map<int, int> FontCodePages_;
    std::vector<int> SymbolFonts_; // fonts of \fcharset2: Symbol, Wingdings
    int TableFont_ = -1;           // the font being defined in \fonttbl
    std::vector<std::int32_t> Colours_;
    std::array<int, 3> Rgb_ = {0, 0, 0};
    bool RgbGiven_ = false;

    int PendingSkip_ = 0;        // fallback characters still to skip after \u
    char32_t HighSurrogate_ = 0; // first half of a pair given as two \u

    RunPosition LabelStart_;       // where the list label being read begins
    bool LabelTab_ = false;        // the paragraph holds a list label ended by a tab...
    RunPosition LabelTabPosition_; // ...here

    RtfTableRow Row_;   // the row being defined or filled
    int CellIndex_ = 0; // the cell being filled
    bool CellHasParagraph_ = false;
    bool BorderSide_ = false; // a \clbrdr word waits for its line style
    bool PageBreakPending_ = false;
    RtfTabKind PendingTabKind_ = RtfTabKind::Left;

    std::vector<std::string> Fields_; // the instructions of the open fields

    RtfPicture Picture_;        // the picture being read
    bool PictureShown_ = false; // PNG or JPEG
    int PictureWidth_ = 0, PictureHeight_ = 0, PictureGoalWidth_ = 0, PictureGoalHeight_ = 0;
    int PictureScaleX_ = 100, PictureScaleY_ = 100;
    int HexHigh_ = -1; // the first digit of a byte of picture data
    std::string PropertyName_; // the name of the shape property being read

    bool GroupStart_ = false;   // the next token is the first of a group (after any \*)
    bool FirstInGroup_ = false; // the token being read is the first of its group

    std::vector<Diversion> Diversions_;
    // Footnotes and endnotes are numbered apart: [0] counts footnotes, [1] endnotes.
    std::array<int, 2> MarksInText_ = {0, 0}; // marks of notes in the text
    std::array<int, 2> NotesRead_ = {0, 0};   // notes read
    std::array<NoteNumbering, 2> Numbering_ = {NoteNumbering::Arabic, NoteNumbering::Arabic};
    bool NoteNumbered_ = false;      // the note being read has shown its number
    std::size_t NoteStart_ = 0;      // its first paragraph in Document_.Notes
    // The last mark of a note in the text, counted as a footnote's until its note turns out
    // to be an endnote: where it stands in the paragraph, and how long it is.
    bool MarkPending_ = false;
    RunPosition Mark_;
    std::size_t MarkLength_ = 0;
    std::string UnknownDestination_; // the last optional destination we do not know
};

} // namespace lattisim::rtf

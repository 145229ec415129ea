#include "documents/RtfReader.h"

#include "text/TextEncoding.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_set>
#include <utility>

namespace lattisim {

namespace {

// Groups deeper than this are still counted, so that the braces stay balanced, but they no
// longer get a state of their own: they share the state of the deepest counted group.
constexpr int MaxDepth = 200;
// Numbers of control words are cut to this size; no sound file comes near it.
constexpr std::int64_t MaxParameter = 1'000'000'000;
constexpr std::size_t MaxProblems = 16;
// Paragraphs and runs together: far more than any description needs, and a bound on the
// memory a hostile file can make us use (a paragraph can cost fewer bytes of input than of
// output).
constexpr std::size_t MaxPieces = 200'000;
constexpr std::size_t MaxFields = 64;        // fields open inside each other
constexpr std::size_t MaxDiversions = 16;    // frames inside frames
constexpr std::size_t MaxCells = 256;        // cells of a table row
constexpr std::size_t MaxInstruction = 4096; // bytes of a field instruction kept
constexpr std::size_t MaxTabStops = 64;
constexpr int MaxPictureSize = 1'000'000; // twips or pixels of a picture's side

constexpr char32_t Replacement = ReplacementCharacter;

// Only 0x80..0x9F differ from Latin-1 in code page 1252.
constexpr std::array<char16_t, 32> Cp1252Low = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x0000, 0x017D, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x017E, 0x0178,
};

char32_t DecodeByte(unsigned char byte, int codePage) {
    if (byte < 0x80)
        return byte;
    if (codePage == 1250) {
        const char32_t c = FromWindows1250(byte);
        return c == ReplacementCharacter ? 0 : c; // undefined bytes are left out
    }
    return byte < 0xA0 ? Cp1252Low[byte - 0x80] : byte;
}

// The code pages of the font character sets (\fcharset) we can decode; 0 for the others,
// which then use the document's code page.
int CharsetCodePage(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 238:
        return 1250;
    default:
        return 0;
    }
}

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
int HexValue(char c) {
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool IsHighSurrogate(char32_t cp) {
    return cp >= 0xD800 && cp <= 0xDBFF;
}
bool IsLowSurrogate(char32_t cp) {
    return cp >= 0xDC00 && cp <= 0xDFFF;
}

// Groups whose content is not text of the document. \fonttbl and \colortbl are read for
// what they define.
// clang-format off
constexpr std::string_view SkippedDestinations[] = {
    "author", "buptim", "colorschememapping", "comment", "creatim", "datastore", "doccomm",
    "docvar", "filetbl", "footer", "footerf", "footerl", "footerr", "generator", "header",
    "headerf", "headerl", "headerr", "info", "keywords", "latentstyles", "listoverridetable",
    "listtable", "nonshppict", "object", "operator", "pgdsctbl", "pn", "printim", "private",
    "revtbl", "revtim", "rsidtbl", "shprslt", "sp", "stylesheet", "subject", "template",
    "themedata", "title", "userprops", "xmlnstbl",
};
// clang-format on

static_assert(std::is_sorted(std::begin(SkippedDestinations), std::end(SkippedDestinations)));

// Optional destinations (\*) that hold no text of the document, or text we leave out on
// purpose (the last line: what AbiWord adds); the other optional destinations in the text
// are reported when they hold text.
// clang-format off
constexpr std::string_view KnownOptionalDestinations[] = {
    "aftncn", "aftnsep", "aftnsepc", "annotation", "atnauthor", "atndate", "atnid", "atnparent",
    "atnref", "atntime", "atrfend", "atrfstart", "background", "blipuid", "bkmkend", "bkmkstart",
    "company", "cs", "datafield", "defchp", "defpap", "ds", "falt", "ffdeftext", "ffentrymcr",
    "ffexitmcr", "ffformat", "ffhelptext", "ffl", "ffname", "ffstattext", "formfield", "ftncn",
    "ftnsep", "ftnsepc", "g", "hlinkbase", "hlloc", "hlsrc", "hsv", "linkval", "listpicture",
    "listtext", "manager", "mmathPr", "moddate", "ol", "oldcprops", "oldpprops", "oldsprops",
    "oldtprops", "panose", "passwordhash", "pgdsc", "pnseclvl", "pntxta", "pntxtb", "rxe",
    "shpgrp", "tc", "tcn", "tockey", "ts", "txe", "ud", "upr", "wgrffmtfilter", "xe",
    "abicellprops", "abiendcell", "abiendtable", "abitableprops", "listtag", "rdf",
};
// clang-format on

template <std::size_t N> bool Contains(const std::string_view (&list)[N], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

// Private-use characters of the Symbol and Wingdings fonts that lists use as bullets, and
// the Unicode characters that look like them.
struct SymbolBullet {
    char32_t Private;
    char32_t Unicode;
};
constexpr SymbolBullet SymbolBullets[] = {
    {0xF0B7, 0x2022}, {0xF0A7, 0x25AA}, {0xF076, 0x2756}, {0xF0D8, 0x27A2}, {0xF0FC, 0x2713},
    {0xF0A8, 0x25A1}, {0xF06E, 0x25A0}, {0xF06F, 0x25A1}, {0xF0E0, 0x27A2}, {0xF02D, 0x2212},
};

char32_t FromSymbolFont(char32_t cp) {
    for (const SymbolBullet& bullet : SymbolBullets)
        if (bullet.Private == cp)
            return bullet.Unicode;
    return cp;
}

// Control words that stand for one character.
struct NamedCharacter {
    std::string_view Word;
    char32_t Cp;
};
constexpr NamedCharacter NamedCharacters[] = {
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
};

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
    bool LabelTab = false; // the list label of the held paragraph
    RunPosition LabelTabPosition;
};

// Whether a link target is one the viewer may follow: a web or mail address. Anything else a
// document may name (a file, a script, another program, a place in the document whose mark is
// not kept) stays plain text.
bool FollowableLink(std::string_view target) {
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos)
        return false;
    std::string scheme(target.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

// The target of a HYPERLINK field when it is a web or mail address; empty for other fields
// and for a place in the document (\l).
std::string HyperlinkTarget(std::string_view instruction) {
    const std::size_t start = instruction.find_first_not_of(" ");
    if (start == std::string_view::npos || instruction.substr(start, 9) != "HYPERLINK")
        return {};
    std::string_view rest = instruction.substr(start + 9);
    bool switchValue = false;
    while (!rest.empty()) {
        const std::size_t at = rest.find_first_not_of(" ");
        if (at == std::string_view::npos)
            break;
        rest.remove_prefix(at);
        std::string_view item;
        if (rest[0] == '"') {
            const std::size_t close = rest.find('"', 1);
            item = rest.substr(1, close == std::string_view::npos ? rest.npos : close - 1);
            rest.remove_prefix(close == std::string_view::npos ? rest.size() : close + 1);
        } else {
            const std::size_t end = rest.find(' ');
            item = rest.substr(0, end);
            rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
        }
        if (item == "\\l") {
            return {}; // a place in the document: its mark is not kept
        } else if (item.size() >= 2 && item[0] == '\\') {
            switchValue = true; // \o "tip", \t "frame": the next item is the switch's value
        } else if (switchValue) {
            switchValue = false;
        } else if (!item.empty()) {
            return FollowableLink(item) ? std::string(item) : std::string();
        }
    }
    return {};
}

// What a run costs of the document's pieces: one, and one more for every 16 bytes of the link
// target it carries, so that copies of a long target in many runs cannot fill the memory.
std::size_t RunCost(const RtfFormat& format) {
    return 1 + format.Link.size() / 16;
}

class Reader {
public:
    Reader(std::string_view in, const RtfTexts& texts) : In_(in), Texts_(texts) {}

    RtfDocument Read();

private:
    void Step();
    void OpenGroup();
    void CloseGroup();
    void Escape();
    void ControlWord();
    void ControlSymbol(char c);
    void HexEscape();
    void PictureKeyword(std::string_view word, int param);
    void EndDiversion();
    void AppendText(std::string_view utf8);
    RunPosition End() const;
    void Keyword(std::string_view word, bool hasParam, int param);
    bool CharacterKeyword(std::string_view word, bool hasParam, int param);
    bool ParagraphKeyword(std::string_view word, int param);
    bool DocumentKeyword(std::string_view word, int param);
    void TableKeyword(std::string_view word, int param);
    bool DestinationKeyword(std::string_view word);
    void AddTabStop(RtfTabStop stop);
    bool TableRowKeyword(std::string_view word, int param);
    bool NoteKeyword(std::string_view word);
    void SkipBinary(int count);
    void LeaveGroup(const GroupState& inner);
    void FinishListLabel();
    void FinishPicture();
    void EndCell();
    void EndRow();
    void PageBreak(bool page);
    void Divert(bool note);
    void AppendNoteNumber(int number);
    bool SkipFallback();
    void Byte(unsigned char byte);
    void Character(char32_t cp);
    void Unicode(int value);
    void Append(char32_t cp);
    void EndParagraph(bool inTable = false);
    void Finish();
    bool Room(std::size_t cost = 1);
    int CodePage() const;
    void Problem(std::string message);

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

    std::vector<Diversion> Diversions_;
    int NotesInText_ = 0;            // marks of notes in the text
    int NotesRead_ = 0;              // notes read
    bool NoteNumbered_ = false;      // the note being read has shown its number
    std::size_t NoteStart_ = 0;      // its first paragraph in Document_.Notes
    std::string UnknownDestination_; // the last optional destination we do not know
};

RtfDocument Reader::Read() {
    std::size_t start = 0;
    if (In_.substr(0, 3) == "\xEF\xBB\xBF")
        start = 3;
    while (start < In_.size() && (In_[start] == ' ' || In_[start] == '\r' || In_[start] == '\n'))
        ++start;
    if (In_.substr(start, 5) != "{\\rtf")
        Problem("the file does not begin with {\\rtf");
    Pos_ = start;
    while (Pos_ < In_.size() && !Ended_ && !Full_)
        Step();
    Finish();
    return std::move(Document_);
}

void Reader::Step() {
    const char c = In_[Pos_++];
    switch (c) {
    case '{':
        OpenGroup();
        break;
    case '}':
        CloseGroup();
        break;
    case '\\':
        Escape();
        break;
    case '\r':
    case '\n':
    case '\0':
        break;
    default:
        Byte(static_cast<unsigned char>(c));
    }
}

void Reader::OpenGroup() {
    PendingSkip_ = 0;
    ++Depth_;
    if (Depth_ > MaxDepth) {
        Problem("groups are nested too deeply");
        return;
    }
    Saved_.push_back(State_);
}

void Reader::CloseGroup() {
    PendingSkip_ = 0;
    if (Depth_ == 0) {
        Problem("a closing brace has no opening brace");
        return;
    }
    if (!Diversions_.empty() && Depth_ == Diversions_.back().Depth)
        EndDiversion();
    if (Depth_ <= MaxDepth) {
        const GroupState inner = std::move(State_);
        State_ = std::move(Saved_.back());
        Saved_.pop_back();
        --Depth_;
        LeaveGroup(inner);
    } else {
        --Depth_;
    }
    if (Depth_ == 0)
        Ended_ = true;
}

// What ends with a group: a list label, a picture, a field.
void Reader::LeaveGroup(const GroupState& inner) {
    if (inner.ListLabel && !State_.ListLabel)
        FinishListLabel();
    if (inner.Where == Destination::Picture && State_.Where != Destination::Picture)
        FinishPicture();
    if (Fields_.size() > State_.Fields)
        Fields_.resize(State_.Fields);
}

void Reader::Escape() {
    if (Pos_ >= In_.size()) {
        Problem("the file ends in a control word");
        return;
    }
    const char c = In_[Pos_];
    if (IsLetter(c)) {
        ControlWord();
        return;
    }
    ++Pos_;
    if (c == '\'')
        HexEscape();
    else
        ControlSymbol(c);
}

void Reader::ControlWord() {
    const std::size_t start = Pos_;
    while (Pos_ < In_.size() && IsLetter(In_[Pos_]))
        ++Pos_;
    const std::string_view word = In_.substr(start, Pos_ - start);

    bool negative = false;
    if (Pos_ + 1 < In_.size() && In_[Pos_] == '-' && IsDigit(In_[Pos_ + 1])) {
        negative = true;
        ++Pos_;
    }
    bool hasParam = false;
    bool tooLarge = false;
    std::int64_t value = 0;
    for (; Pos_ < In_.size() && IsDigit(In_[Pos_]); ++Pos_) {
        hasParam = true;
        value = value * 10 + (In_[Pos_] - '0');
        if (value > MaxParameter) {
            value = MaxParameter;
            tooLarge = true;
        }
    }
    if (tooLarge)
        Problem("a number in a control word is too large");
    if (Pos_ < In_.size() && In_[Pos_] == ' ')
        ++Pos_; // the space that ends a control word belongs to it
    Keyword(word, hasParam, static_cast<int>(negative ? -value : value));
}

void Reader::ControlSymbol(char c) {
    if (c == '*') {
        // An optional destination: the word after it says whether we read it.
        State_.Optional = true;
        return;
    }
    if (SkipFallback())
        return;
    switch (c) {
    case '\\':
    case '{':
    case '}':
        Character(static_cast<unsigned char>(c));
        break;
    case '~':
        Character(0x00A0);
        break;
    case '_':
        Character(0x2011);
        break;
    case '\r':
    case '\n':
        EndParagraph();
        break;
    default:
        break; // \- optional hyphen, \: and \| index marks: nothing to show
    }
}

void Reader::HexEscape() {
    const int high = Pos_ < In_.size() ? HexValue(In_[Pos_]) : -1;
    const int low = Pos_ + 1 < In_.size() ? HexValue(In_[Pos_ + 1]) : -1;
    if (high < 0 || low < 0) {
        Problem(Pos_ + 1 < In_.size() ? "a \\' escape is not followed by two hex digits"
                                      : "the file ends in a \\' escape");
        return; // what follows is read as it is
    }
    Pos_ += 2;
    Byte(static_cast<unsigned char>(high * 16 + low));
}

// Optional destinations that hold text or pictures of the document, or the structure around
// them.
// clang-format off
constexpr std::string_view ReadOptionalDestinations[] = {
    "do", "dptxbxtext", "fldinst", "fldrslt", "footnote", "listtext", "pict", "pntext", "shp",
    "shpinst", "shppict", "shptxt",
};
// clang-format on

// Every control word that the keyword functions below act on, but those known by their
// beginning (\ul..., \clbrdr..., \brdr...). Most words of a file are none of these, and
// one search spares them the chain of comparisons.
// clang-format off
constexpr std::string_view ActedOnWords[] = {
    "ansicpg", "b", "cell", "cellx", "cf", "chftn", "colortbl", "deff", "dn", "do",
    "dptxbxtext", "f", "fi", "field", "fldinst", "fldrslt", "fonttbl", "footnote", "fs", "i",
    "intbl", "li", "listtext", "nestrow", "nosupersub", "page", "par", "pard", "pict",
    "plain", "pntext", "qc", "qj", "ql", "qr", "row", "sa", "sb", "sect", "shp", "shpinst",
    "shppict", "shptxt", "strike", "striked", "sub", "super", "tb", "tqc", "tqdec", "tqr",
    "trleft", "trowd", "tx", "uc", "up", "v",
};
// clang-format on

bool IsActedOn(std::string_view word) {
    static const std::unordered_set<std::string_view> known = [] {
        std::unordered_set<std::string_view> words(std::begin(ActedOnWords),
                                                   std::end(ActedOnWords));
        words.insert(std::begin(SkippedDestinations), std::end(SkippedDestinations));
        for (const NamedCharacter& named : NamedCharacters)
            words.insert(named.Word);
        return words;
    }();
    return known.count(word) != 0 || word.substr(0, 2) == "ul" || word.substr(0, 6) == "clbrdr" ||
           word.substr(0, 4) == "brdr";
}

void Reader::Keyword(std::string_view word, bool hasParam, int param) {
    if (word == "bin") {
        const std::size_t start = Pos_;
        SkipBinary(param);
        if (State_.Where == Destination::Picture)
            Picture_.Data.append(In_.substr(start, Pos_ - start));
        SkipFallback();
        return;
    }
    if (SkipFallback())
        return;
    if (State_.Optional) {
        State_.Optional = false;
        if (!Contains(ReadOptionalDestinations, word)) {
            State_.Unknown = State_.Where == Destination::Text &&
                             !Contains(KnownOptionalDestinations, word) &&
                             !Contains(SkippedDestinations, word);
            if (State_.Unknown)
                UnknownDestination_ = word;
            State_.Where = Destination::Skip;
            return;
        }
    }
    if (word == "u") {
        Unicode(param);
        return;
    }
    if (State_.Where == Destination::FontTable || State_.Where == Destination::ColourTable) {
        TableKeyword(word, param);
        return;
    }
    if (State_.Where == Destination::Picture) {
        PictureKeyword(word, param);
        return;
    }
    if (!IsActedOn(word))
        return;
    if (word == "fonttbl") {
        State_.Where = Destination::FontTable;
        TableFont_ = -1;
    } else if (word == "colortbl") {
        State_.Where = Destination::ColourTable;
        Colours_.clear();
        RgbGiven_ = false;
    } else if (!CharacterKeyword(word, hasParam, param) && !ParagraphKeyword(word, param) &&
               !DestinationKeyword(word) && !TableRowKeyword(word, param) && !NoteKeyword(word)) {
        DocumentKeyword(word, param);
    }
}

// The groups that hold something other than the text around them.
bool Reader::DestinationKeyword(std::string_view word) {
    const bool text = State_.Where == Destination::Text;
    if (std::binary_search(std::begin(SkippedDestinations), std::end(SkippedDestinations), word)) {
        State_.Where = Destination::Skip;
    } else if (word == "pict") {
        if (!text || State_.Hidden) {
            State_.Where = Destination::Skip;
            return true;
        }
        State_.Where = Destination::Picture;
        Picture_ = RtfPicture{};
        PictureShown_ = false;
        PictureWidth_ = PictureHeight_ = PictureGoalWidth_ = PictureGoalHeight_ = 0;
        PictureScaleX_ = PictureScaleY_ = 100;
        HexHigh_ = -1;
    } else if (word == "field") {
        if (text && Fields_.size() < MaxFields) {
            Fields_.resize(State_.Fields);
            Fields_.emplace_back();
            State_.Fields = Fields_.size();
        }
    } else if (word == "fldinst") {
        State_.Where =
            text && State_.Fields > 0 ? Destination::FieldInstruction : Destination::Skip;
    } else if (word == "fldrslt") {
        if (text && State_.Fields > 0 && State_.Fields <= Fields_.size())
            State_.Format.Link = HyperlinkTarget(Fields_[State_.Fields - 1]);
    } else if (word == "footnote") {
        if (text && std::none_of(Diversions_.begin(), Diversions_.end(),
                                 [](const Diversion& d) { return d.Note; }))
            Divert(true);
        else
            State_.Where = Destination::Skip;
    } else if (word == "shptxt" || word == "dptxbxtext") {
        if (text && Diversions_.size() < MaxDiversions)
            Divert(false);
        else
            State_.Where = Destination::Skip;
    } else if (word == "listtext" || word == "pntext") {
        if (text && !State_.ListLabel) {
            State_.ListLabel = true;
            LabelStart_ = End();
        }
    } else {
        // \shp, \shpinst, \shppict, \do: what they hold is read as it comes.
        return word == "shp" || word == "shpinst" || word == "shppict" || word == "do";
    }
    return true;
}

void Reader::PictureKeyword(std::string_view word, int param) {
    const int size = std::clamp(param, 0, MaxPictureSize);
    if (word == "pngblip") {
        Picture_.MimeType = "image/png";
        PictureShown_ = true;
    } else if (word == "jpegblip") {
        Picture_.MimeType = "image/jpeg";
        PictureShown_ = true;
    } else if (word == "picw") {
        PictureWidth_ = size;
    } else if (word == "pich") {
        PictureHeight_ = size;
    } else if (word == "picwgoal") {
        PictureGoalWidth_ = size;
    } else if (word == "pichgoal") {
        PictureGoalHeight_ = size;
    } else if (word == "picscalex") {
        PictureScaleX_ = std::clamp(param, 1, 1000);
    } else if (word == "picscaley") {
        PictureScaleY_ = std::clamp(param, 1, 1000);
    }
}

// A PNG or JPEG picture becomes a run of its own; any other shows as a placeholder.
void Reader::FinishPicture() {
    if (State_.Where != Destination::Text)
        return;
    if (!PictureShown_ || Picture_.Data.empty()) {
        Problem("a picture in a format that cannot be shown is left out");
        AppendText(Texts_.PicturePlaceholder);
        return;
    }
    // The goal size is in twips; without it, \picw and \pich of a PNG or JPEG are pixels.
    const auto shownSize = [](int goal, int pixels, int scale) {
        const std::int64_t twips = goal > 0 ? goal : static_cast<std::int64_t>(pixels) * 15;
        return static_cast<int>(std::min<std::int64_t>(twips * scale / 100, MaxPictureSize));
    };
    Picture_.Width = shownSize(PictureGoalWidth_, PictureWidth_, PictureScaleX_);
    Picture_.Height = shownSize(PictureGoalHeight_, PictureHeight_, PictureScaleY_);
    if (!Room(RunCost(State_.Format)))
        return;
    Current_.Runs.push_back({State_.Format, {}, std::move(Picture_)});
    Picture_ = RtfPicture{};
}

// Starts reading text that belongs elsewhere: a note, to the end of the document; the text
// of a frame, as paragraphs before the one it is anchored in.
void Reader::Divert(bool note) {
    Diversions_.push_back({std::move(Current_), Depth_, note, LabelTab_, LabelTabPosition_});
    Current_ = RtfParagraph{};
    LabelTab_ = false;
    if (note) {
        ++NotesRead_;
        NoteNumbered_ = false;
        NoteStart_ = Document_.Notes.size();
    }
}

void Reader::EndDiversion() {
    if (!Current_.Runs.empty())
        EndParagraph();
    Diversion& diversion = Diversions_.back();
    if (diversion.Note && !NoteNumbered_ && NoteStart_ < Document_.Notes.size()) {
        RtfFormat raised = Document_.Notes[NoteStart_].Runs.empty()
                               ? RtfFormat{}
                               : Document_.Notes[NoteStart_].Runs.front().Format;
        raised.Baseline = RtfBaseline::Raised;
        raised.Link.clear();
        std::vector<RtfRun>& runs = Document_.Notes[NoteStart_].Runs;
        runs.insert(runs.begin(), RtfRun{raised, std::to_string(NotesRead_) + " ", {}});
    }
    Current_ = std::move(diversion.Held);
    LabelTab_ = diversion.LabelTab;
    LabelTabPosition_ = diversion.LabelTabPosition;
    Diversions_.pop_back();
}

bool Reader::NoteKeyword(std::string_view word) {
    if (word != "chftn")
        return false;
    if (State_.Where != Destination::Text)
        return true;
    const bool inNote = std::any_of(Diversions_.begin(), Diversions_.end(),
                                    [](const Diversion& d) { return d.Note; });
    if (inNote) {
        NoteNumbered_ = true;
        AppendNoteNumber(NotesRead_);
    } else {
        AppendNoteNumber(++NotesInText_);
    }
    return true;
}

void Reader::AppendNoteNumber(int number) {
    const RtfBaseline baseline = State_.Format.Baseline;
    State_.Format.Baseline = RtfBaseline::Raised;
    AppendText(std::to_string(number));
    State_.Format.Baseline = baseline;
}

// The label of a list item: only whitespace (an empty number) is dropped; a number or bullet
// is kept with one tab after it, which leads to the item's text.
void Reader::FinishListLabel() {
    std::vector<RtfRun>& runs = Current_.Runs;
    const RunPosition start = LabelStart_;
    if (start.Run > runs.size())
        return;
    const auto labelText = [&](std::size_t i) -> std::string& { return runs[i].Text; };
    const auto from = [&](std::size_t i) { return i == start.Run ? start.Offset : 0; };
    bool blank = true;
    for (std::size_t i = start.Run; i < runs.size() && blank; ++i) {
        if (!runs[i].Picture.Data.empty() || from(i) > labelText(i).size())
            blank = false;
        else
            blank = labelText(i).find_first_not_of(" \t", from(i)) == std::string::npos;
    }
    // Trailing blanks go; the label then ends in one tab, unless nothing is left of it.
    while (runs.size() > start.Run) {
        std::string& text = labelText(runs.size() - 1);
        const std::size_t first = from(runs.size() - 1);
        while (text.size() > first && (text.back() == ' ' || text.back() == '\t'))
            text.pop_back();
        if (!text.empty() || !runs.back().Picture.Data.empty())
            break;
        runs.pop_back();
    }
    if (blank)
        return;
    Append(U'\t');
    if (!runs.empty() && !runs.back().Text.empty()) {
        LabelTab_ = true;
        LabelTabPosition_ = {runs.size() - 1, runs.back().Text.size() - 1};
    }
}

bool Reader::TableRowKeyword(std::string_view word, int param) {
    if (word == "trowd") {
        Row_ = RtfTableRow{};
        BorderSide_ = false;
    } else if (word == "trleft") {
        Row_.Left = param;
    } else if (word == "cellx") {
        if (Row_.CellEdges.size() < MaxCells)
            Row_.CellEdges.push_back(param);
    } else if (word.substr(0, 6) == "clbrdr") {
        BorderSide_ = true;
    } else if (word == "brdrnone" || word == "brdrnil") {
        BorderSide_ = false;
    } else if (word.substr(0, 4) == "brdr") {
        if (BorderSide_ && word != "brdrw" && word != "brdrcf")
            Row_.Borders = true;
        BorderSide_ = BorderSide_ && (word == "brdrw" || word == "brdrcf");
    } else if (word == "intbl") {
        State_.Paragraph.InTable = true;
    } else if (word == "cell") {
        EndCell();
    } else if (word == "row") {
        EndRow();
    } else {
        return word == "nestrow";
    }
    return true;
}

void Reader::EndCell() {
    if (State_.Where != Destination::Text || !Diversions_.empty())
        return;
    if (!Current_.Runs.empty() || !CellHasParagraph_)
        EndParagraph(true);
    CellIndex_ = std::min(CellIndex_ + 1, static_cast<int>(MaxCells));
    CellHasParagraph_ = false;
}

void Reader::EndRow() {
    if (State_.Where != Destination::Text || !Diversions_.empty())
        return;
    if (!Current_.Runs.empty())
        EndParagraph(true);
    if (Room())
        Document_.Rows.push_back(Row_);
    CellIndex_ = 0;
    CellHasParagraph_ = false;
}

// \sect and \page end a paragraph only when text is waiting; a page break shows as a rule
// before the next paragraph.
void Reader::PageBreak(bool page) {
    if (State_.Where != Destination::Text)
        return;
    if (!Current_.Runs.empty())
        EndParagraph();
    if (page)
        PageBreakPending_ = true;
}

bool Reader::CharacterKeyword(std::string_view word, bool hasParam, int param) {
    const bool on = !hasParam || param != 0;
    RtfFormat& format = State_.Format;
    if (word == "b") {
        format.Bold = on;
    } else if (word == "i") {
        format.Italic = on;
    } else if (word == "ulnone") {
        format.Underline = false;
    } else if (word.substr(0, 2) == "ul" && word != "ulc") {
        format.Underline = on; // \ul and its dotted, double, wave... kinds
    } else if (word == "strike" || word == "striked") {
        format.Strike = on;
    } else if (word == "super" || word == "sub" || word == "nosupersub") {
        format.Baseline = word == "super" ? RtfBaseline::Raised
                          : word == "sub" ? RtfBaseline::Lowered
                                          : RtfBaseline::Normal;
    } else if (word == "up" || word == "dn") {
        const RtfBaseline moved = word == "up" ? RtfBaseline::Raised : RtfBaseline::Lowered;
        format.Baseline = on ? moved : RtfBaseline::Normal; // \up0 and \dn0 end it
    } else if (word == "v") {
        State_.Hidden = on;
    } else if (word == "fs") {
        format.HalfPoints = hasParam && param > 0 ? std::min(param, 2 * 200) : 24;
    } else if (word == "cf") {
        const bool known = param > 0 && static_cast<std::size_t>(param) < Colours_.size();
        format.Colour = known ? Colours_[static_cast<std::size_t>(param)] : -1;
    } else if (word == "f") {
        State_.Font = param;
    } else if (word == "plain") {
        std::string link = std::move(format.Link); // a hyperlink's text may start with \plain
        format = RtfFormat{};
        format.Link = std::move(link);
        State_.Hidden = false;
        State_.Font = DefaultFont_;
    } else {
        return false;
    }
    return true;
}

bool Reader::ParagraphKeyword(std::string_view word, int param) {
    ParagraphFormat& paragraph = State_.Paragraph;
    if (word == "pard")
        paragraph = ParagraphFormat{};
    else if (word == "ql")
        paragraph.Alignment = RtfAlignment::Left;
    else if (word == "qc")
        paragraph.Alignment = RtfAlignment::Centre;
    else if (word == "qr")
        paragraph.Alignment = RtfAlignment::Right;
    else if (word == "qj")
        paragraph.Alignment = RtfAlignment::Justify;
    else if (word == "li")
        paragraph.LeftIndent = param;
    else if (word == "fi")
        paragraph.FirstIndent = param;
    else if (word == "sb")
        paragraph.SpaceBefore = param;
    else if (word == "sa")
        paragraph.SpaceAfter = param;
    else if (word == "par")
        EndParagraph();
    else if (word == "sect" || word == "page")
        PageBreak(word == "page");
    else if (word == "tqr" || word == "tqc" || word == "tqdec")
        PendingTabKind_ = word == "tqr"   ? RtfTabKind::Right
                          : word == "tqc" ? RtfTabKind::Centre
                                          : RtfTabKind::Decimal;
    else if (word == "tb")
        PendingTabKind_ = RtfTabKind::Left; // a bar, not a stop
    else if (word == "tx")
        AddTabStop({param, std::exchange(PendingTabKind_, RtfTabKind::Left)});
    else
        return false;
    return true;
}

void Reader::AddTabStop(RtfTabStop stop) {
    std::vector<RtfTabStop>& stops = State_.Paragraph.TabStops;
    if (stops.size() >= MaxTabStops)
        return;
    const auto at = std::find_if(stops.begin(), stops.end(),
                                 [&](const RtfTabStop& s) { return s.Position >= stop.Position; });
    if (at != stops.end() && at->Position == stop.Position)
        *at = stop;
    else
        stops.insert(at, stop);
}

bool Reader::DocumentKeyword(std::string_view word, int param) {
    if (word == "ansicpg") {
        DocumentCodePage_ = param == 1250 ? 1250 : 1252;
    } else if (word == "deff") {
        DefaultFont_ = param;
        if (State_.Font < 0)
            State_.Font = param;
    } else if (word == "uc") {
        State_.UnicodeSkip = std::max(param, 0);
    } else {
        for (const NamedCharacter& named : NamedCharacters)
            if (word == named.Word) {
                Character(named.Cp);
                return true;
            }
        return false; // a word we do not need
    }
    return true;
}

// Inside \fonttbl: the character set of each font. Inside \colortbl: the colour entries,
// each ended by ";" (see Byte).
void Reader::TableKeyword(std::string_view word, int param) {
    if (State_.Where == Destination::FontTable) {
        if (word == "f") {
            TableFont_ = param;
        } else if ((word == "fcharset" || word == "cpg") && TableFont_ >= 0) {
            const int codePage = word == "cpg" ? param : CharsetCodePage(param);
            if (codePage == 1250 || codePage == 1252)
                FontCodePages_[TableFont_] = codePage;
            if (word == "fcharset" && param == 2 && SymbolFonts_.size() < 256)
                SymbolFonts_.push_back(TableFont_);
        }
        return;
    }
    const int component = std::clamp(param, 0, 255);
    if (word == "red")
        Rgb_[0] = component;
    else if (word == "green")
        Rgb_[1] = component;
    else if (word == "blue")
        Rgb_[2] = component;
    else
        return;
    RgbGiven_ = true;
}

void Reader::SkipBinary(int count) {
    const std::size_t left = In_.size() - Pos_;
    if (count < 0)
        count = 0;
    if (static_cast<std::size_t>(count) > left) {
        Problem("binary data run past the end of the file");
        count = static_cast<int>(left);
    }
    Pos_ += static_cast<std::size_t>(count);
}

// True when the character just read stands in for a \u character and is dropped.
bool Reader::SkipFallback() {
    if (PendingSkip_ == 0)
        return false;
    --PendingSkip_;
    return true;
}

void Reader::Byte(unsigned char byte) {
    if (SkipFallback())
        return;
    if (State_.Optional)
        return; // text between \* and its word: not ours to show
    switch (State_.Where) {
    case Destination::Text:
        if (State_.Hidden)
            break;
        if (byte == '\t') {
            Character(U'\t');
        } else if (byte >= 0x20) {
            const bool symbol = std::find(SymbolFonts_.begin(), SymbolFonts_.end(), State_.Font) !=
                                SymbolFonts_.end();
            const char32_t bullet = symbol ? FromSymbolFont(0xF000 + byte) : 0;
            Character(bullet != 0 && bullet < 0xF000 ? bullet : DecodeByte(byte, CodePage()));
        }
        break;
    case Destination::Picture:
        if (const int digit = HexValue(static_cast<char>(byte)); digit >= 0) {
            if (HexHigh_ < 0) {
                HexHigh_ = digit;
            } else {
                Picture_.Data += static_cast<char>(HexHigh_ * 16 + digit);
                HexHigh_ = -1;
            }
        }
        break;
    case Destination::FieldInstruction:
        if (State_.Fields > 0 && State_.Fields <= Fields_.size() &&
            Fields_[State_.Fields - 1].size() < MaxInstruction) {
            std::string& instruction = Fields_[State_.Fields - 1];
            if (byte < 0x80)
                instruction += static_cast<char>(byte < 0x20 ? ' ' : byte);
            else if (const char32_t cp = DecodeByte(byte, CodePage()); cp != 0)
                AppendUtf8(instruction, cp); // a link's target stays UTF-8
        }
        break;
    case Destination::Skip:
        if (State_.Unknown && byte > 0x20)
            Problem("text in the unknown part \\" + UnknownDestination_ + " is not shown");
        break;
    case Destination::ColourTable:
        if (byte == ';') {
            Colours_.push_back(RgbGiven_ ? (Rgb_[0] << 16 | Rgb_[1] << 8 | Rgb_[2]) : -1);
            Rgb_ = {0, 0, 0};
            RgbGiven_ = false;
        }
        break;
    default:
        break;
    }
}

// \uN: N is a signed 16-bit UTF-16 unit; characters beyond it come as two surrogates.
void Reader::Unicode(int value) {
    if (value < 0)
        value += 0x10000;
    PendingSkip_ = State_.UnicodeSkip;
    if (State_.Where == Destination::Skip && State_.Unknown && value > 0x20)
        Problem("text in the unknown part \\" + UnknownDestination_ + " is not shown");
    if (State_.Where != Destination::Text || State_.Hidden)
        return;
    const char32_t cp = value <= 0 || value > 0x10FFFF ? Replacement : value;
    if (!IsHighSurrogate(cp)) {
        Character(cp);
        return;
    }
    if (HighSurrogate_ != 0)
        Append(Replacement); // a first half without its second
    HighSurrogate_ = cp;
}

// One character of the document, from any of the ways a file can give it.
void Reader::Character(char32_t cp) {
    if (State_.Where == Destination::FieldInstruction && cp < 0x80) {
        Byte(static_cast<unsigned char>(cp)); // "\\" in a path
        return;
    }
    if (State_.Where != Destination::Text || State_.Hidden)
        return;
    if (cp >= 0xF000 && cp <= 0xF0FF)
        cp = FromSymbolFont(cp);
    if (HighSurrogate_ != 0) {
        const char32_t high = HighSurrogate_;
        HighSurrogate_ = 0;
        if (IsLowSurrogate(cp)) {
            Append(0x10000 + ((high - 0xD800) << 10) + (cp - 0xDC00));
            return;
        }
        Append(Replacement);
    }
    Append(IsLowSurrogate(cp) ? Replacement : cp);
}

void Reader::Append(char32_t cp) {
    if (cp == 0)
        return; // undefined in the code page
    if (Current_.Runs.empty() || !(Current_.Runs.back().Format == State_.Format) ||
        !Current_.Runs.back().Picture.Data.empty()) {
        if (!Room(RunCost(State_.Format)))
            return;
        Current_.Runs.push_back({State_.Format, {}, {}});
    }
    AppendUtf8(Current_.Runs.back().Text, cp);
}

void Reader::AppendText(std::string_view utf8) {
    if (utf8.empty() || State_.Hidden)
        return;
    Append(U' '); // opens a run of the format, which then takes the text
    Current_.Runs.back().Text.pop_back();
    Current_.Runs.back().Text += utf8;
}

RunPosition Reader::End() const {
    if (Current_.Runs.empty())
        return {};
    return {Current_.Runs.size() - 1, Current_.Runs.back().Text.size()};
}

void Reader::EndParagraph(bool inTable) {
    if (State_.Where != Destination::Text || !Room())
        return;
    const ParagraphFormat& format = State_.Paragraph;
    Current_.Alignment = format.Alignment;
    Current_.LeftIndent = format.LeftIndent;
    Current_.FirstIndent = format.FirstIndent;
    Current_.SpaceBefore = format.SpaceBefore;
    Current_.SpaceAfter = format.SpaceAfter;
    Current_.TabStops = format.TabStops;
    if (LabelTab_ && format.FirstIndent >= 0 && LabelTabPosition_.Run < Current_.Runs.size()) {
        // No hanging indent for the label to hang in: a space takes the tab's place.
        std::string& text = Current_.Runs[LabelTabPosition_.Run].Text;
        if (LabelTabPosition_.Offset < text.size() && text[LabelTabPosition_.Offset] == '\t')
            text[LabelTabPosition_.Offset] = ' ';
    }
    LabelTab_ = false;
    const bool inNote = std::any_of(Diversions_.begin(), Diversions_.end(),
                                    [](const Diversion& d) { return d.Note; });
    if (inNote) {
        Document_.Notes.push_back(std::move(Current_));
    } else {
        if ((inTable || format.InTable) && Diversions_.empty()) {
            Current_.Row = static_cast<int>(Document_.Rows.size());
            Current_.Cell = CellIndex_;
            CellHasParagraph_ = true;
        }
        Current_.PageBreakBefore = std::exchange(PageBreakPending_, false);
        Document_.Paragraphs.push_back(std::move(Current_));
    }
    Current_ = RtfParagraph{};
}

void Reader::Finish() {
    if (HighSurrogate_ != 0) {
        HighSurrogate_ = 0;
        Append(Replacement);
    }
    if (Depth_ > 0 && !Full_)
        Problem("the file ends before all its groups are closed");
    for (std::size_t i = Pos_; i < In_.size() && !Full_; ++i)
        if (In_[i] != ' ' && In_[i] != '\r' && In_[i] != '\n' && In_[i] != '\0') {
            Problem("there is more after the end of the document");
            break;
        }
    while (!Diversions_.empty()) {
        State_.Where = Destination::Text;
        Pieces_ = std::min(Pieces_, MaxPieces - 1);
        EndDiversion();
    }
    if (!Current_.Runs.empty()) {
        State_.Where = Destination::Text;
        Pieces_ = std::min(Pieces_, MaxPieces - 1); // the last paragraph always fits
        EndParagraph();
    }
    // A row whose \row is missing.
    if (!Document_.Paragraphs.empty() &&
        Document_.Paragraphs.back().Row >= static_cast<int>(Document_.Rows.size()))
        Document_.Rows.push_back(Row_);
}

bool Reader::Room(std::size_t cost) {
    if (Pieces_ + cost > MaxPieces) {
        Full_ = true;
        Problem("the document is too long; its end is not shown");
        return false;
    }
    Pieces_ += cost;
    return true;
}

int Reader::CodePage() const {
    const auto font = FontCodePages_.find(State_.Font);
    return font != FontCodePages_.end() ? font->second : DocumentCodePage_;
}

void Reader::Problem(std::string message) {
    std::vector<std::string>& problems = Document_.Problems;
    if (problems.size() < MaxProblems &&
        std::find(problems.begin(), problems.end(), message) == problems.end())
        problems.push_back(std::move(message));
}

} // namespace

std::string RtfParagraph::Text() const {
    std::string text;
    for (const RtfRun& run : Runs)
        text += run.Text;
    return text;
}

std::string RtfDocument::PlainText() const {
    std::string text;
    for (const RtfParagraph& paragraph : Paragraphs)
        text += paragraph.Text() + "\n";
    for (const RtfParagraph& note : Notes)
        text += note.Text() + "\n";
    return text;
}

RtfDocument ReadRtf(std::string_view rtf, const RtfTexts& texts) {
    return Reader(rtf, texts).Read();
}

} // namespace lattisim

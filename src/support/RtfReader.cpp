#include "support/RtfReader.h"

#include "support/TextEncoding.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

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
// what they define; every group that starts with \* is skipped as well.
constexpr std::string_view SkippedDestinations[] = {
    "author",    "buptim",       "colorschememapping",
    "comment",   "creatim",      "datastore",
    "doccomm",   "docvar",       "fldinst",
    "filetbl",   "footer",       "footerf",
    "footerl",   "footerr",      "footnote",
    "generator", "header",       "headerf",
    "headerl",   "headerr",      "info",
    "keywords",  "latentstyles", "listoverridetable",
    "listtable", "nonshppict",   "object",
    "operator",  "pgdsctbl",     "pict",
    "pn",        "printim",      "private",
    "revtbl",    "revtim",       "rsidtbl",
    "shp",       "stylesheet",   "subject",
    "template",  "themedata",    "title",
    "userprops", "xmlnstbl",
};

bool IsSkippedDestination(std::string_view word) {
    return std::find(std::begin(SkippedDestinations), std::end(SkippedDestinations), word) !=
           std::end(SkippedDestinations);
}

// Control words that stand for one character.
struct NamedCharacter {
    std::string_view Word;
    char32_t Cp;
};
constexpr NamedCharacter NamedCharacters[] = {
    {"bullet", 0x2022},  {"emdash", 0x2014},    {"endash", 0x2013},    {"lquote", 0x2018},
    {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D}, {"enspace", 0x2002},
    {"emspace", 0x2003}, {"qmspace", 0x2005},   {"tab", U'\t'},        {"cell", U'\t'},
    {"nestcell", U'\t'}, {"line", U'\n'},
};

enum class Destination : std::uint8_t { Text, Skip, FontTable, ColourTable };

struct ParagraphFormat {
    RtfAlignment Alignment = RtfAlignment::Left;
    int LeftIndent = 0;
    int FirstIndent = 0;
    int SpaceBefore = 0;
    int SpaceAfter = 0;
};

// What a group inherits from its parent and gets back at its end.
struct GroupState {
    RtfFormat Format;
    ParagraphFormat Paragraph;
    Destination Where = Destination::Text;
    bool Hidden = false; // \v: text not shown
    int Font = -1;
    int UnicodeSkip = 1; // \uc: characters that stand in for a \u character
};

class Reader {
public:
    explicit Reader(std::string_view in) : In_(in) {}

    RtfDocument Read();

private:
    void Step();
    void OpenGroup();
    void CloseGroup();
    void Escape();
    void ControlWord();
    void ControlSymbol(char c);
    void HexEscape();
    void Keyword(std::string_view word, bool hasParam, int param);
    bool CharacterKeyword(std::string_view word, bool hasParam, int param);
    bool ParagraphKeyword(std::string_view word, int param);
    bool DocumentKeyword(std::string_view word, int param);
    void TableKeyword(std::string_view word, int param);
    void SkipBinary(int count);
    bool SkipFallback();
    void Byte(unsigned char byte);
    void Character(char32_t cp);
    void Unicode(int value);
    void Append(char32_t cp);
    void EndParagraph();
    void Finish();
    bool Room();
    int CodePage() const;
    void Problem(std::string message);

    std::string_view In_;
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
    int TableFont_ = -1; // the font being defined in \fonttbl
    std::vector<std::int32_t> Colours_;
    std::array<int, 3> Rgb_ = {0, 0, 0};
    bool RgbGiven_ = false;

    int PendingSkip_ = 0;        // fallback characters still to skip after \u
    char32_t HighSurrogate_ = 0; // first half of a pair given as two \u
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
    if (Depth_ <= MaxDepth) {
        State_ = Saved_.back();
        Saved_.pop_back();
    }
    --Depth_;
    if (Depth_ == 0)
        Ended_ = true;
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
        // An optional destination: nothing we read starts with \*.
        State_.Where = Destination::Skip;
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

void Reader::Keyword(std::string_view word, bool hasParam, int param) {
    if (word == "bin") {
        SkipBinary(param);
        SkipFallback();
        return;
    }
    if (SkipFallback())
        return;
    if (word == "u") {
        Unicode(param);
        return;
    }
    if (State_.Where == Destination::FontTable || State_.Where == Destination::ColourTable) {
        TableKeyword(word, param);
        return;
    }
    if (word == "fonttbl") {
        State_.Where = Destination::FontTable;
        TableFont_ = -1;
    } else if (word == "colortbl") {
        State_.Where = Destination::ColourTable;
        Colours_.clear();
        RgbGiven_ = false;
    } else if (IsSkippedDestination(word)) {
        State_.Where = Destination::Skip;
    } else if (!CharacterKeyword(word, hasParam, param) && !ParagraphKeyword(word, param)) {
        DocumentKeyword(word, param);
    }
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
        format = RtfFormat{};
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
    else if (word == "par" || word == "sect" || word == "page" || word == "row")
        EndParagraph();
    else
        return false;
    return true;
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
    switch (State_.Where) {
    case Destination::Text:
        if (byte == '\t')
            Character(U'\t');
        else if (byte >= 0x20)
            Character(DecodeByte(byte, CodePage()));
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
    if (State_.Where != Destination::Text || State_.Hidden)
        return;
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
    if (Current_.Runs.empty() || !(Current_.Runs.back().Format == State_.Format)) {
        if (!Room())
            return;
        Current_.Runs.push_back({State_.Format, {}});
    }
    AppendUtf8(Current_.Runs.back().Text, cp);
}

void Reader::EndParagraph() {
    if (State_.Where != Destination::Text || !Room())
        return;
    const ParagraphFormat& format = State_.Paragraph;
    Current_.Alignment = format.Alignment;
    Current_.LeftIndent = format.LeftIndent;
    Current_.FirstIndent = format.FirstIndent;
    Current_.SpaceBefore = format.SpaceBefore;
    Current_.SpaceAfter = format.SpaceAfter;
    Document_.Paragraphs.push_back(std::move(Current_));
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
    if (!Current_.Runs.empty()) {
        State_.Where = Destination::Text;
        Pieces_ = std::min(Pieces_, MaxPieces - 1); // the last paragraph always fits
        EndParagraph();
    }
}

bool Reader::Room() {
    if (Pieces_ >= MaxPieces) {
        Full_ = true;
        Problem("the document is too long; its end is not shown");
        return false;
    }
    ++Pieces_;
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

// HTML output

void AppendEscaped(std::string& html, std::string_view text) {
    for (const char c : text) {
        switch (c) {
        case '&':
            html += "&amp;";
            break;
        case '<':
            html += "&lt;";
            break;
        case '>':
            html += "&gt;";
            break;
        case '\n':
            html += "<br />";
            break;
        default:
            html += c;
        }
    }
}

// Twips to pixels at 96 pixels per inch, kept within what a page of text can use.
int Pixels(int twips) {
    return std::clamp(twips / 15, -2000, 2000);
}

constexpr const char* Alignments[] = {"left", "center", "right", "justify"};

std::string ParagraphStart(const RtfParagraph& paragraph) {
    char start[200];
    std::snprintf(start, sizeof start,
                  "<p align=\"%s\" style=\"margin-top:%dpx; margin-bottom:%dpx; "
                  "margin-left:%dpx; text-indent:%dpx; white-space:pre-wrap\">",
                  Alignments[static_cast<int>(paragraph.Alignment)],
                  std::max(0, Pixels(paragraph.SpaceBefore)),
                  std::max(0, Pixels(paragraph.SpaceAfter)), Pixels(paragraph.LeftIndent),
                  Pixels(paragraph.FirstIndent));
    return start;
}

std::string SpanStart(const RtfFormat& format) {
    char size[32];
    std::snprintf(size, sizeof size, "font-size:%g", format.HalfPoints / 2.0);
    std::string span = "<span style=\"";
    span += size;
    span += "pt";
    if (format.Bold)
        span += "; font-weight:700";
    if (format.Italic)
        span += "; font-style:italic";
    if (format.Underline)
        span += "; text-decoration:underline";
    if (format.Colour >= 0) {
        char colour[32];
        std::snprintf(colour, sizeof colour, "; color:#%06x", static_cast<unsigned>(format.Colour));
        span += colour;
    }
    return span + "\">";
}

void AppendRuns(std::string& html, const std::vector<RtfRun>& runs) {
    for (const RtfRun& run : runs) {
        html += SpanStart(run.Format);
        AppendEscaped(html, run.Text);
        html += "</span>";
    }
}

// A paragraph with a hanging indent and a tab in its first line is how word processors write
// a bulleted or numbered item: the bullet hangs in the indent and the tab takes the text to
// the left indent. Splits such a paragraph at that tab; false for any other paragraph.
bool SplitAtHangingTab(const RtfParagraph& paragraph, std::vector<RtfRun>& head,
                       std::vector<RtfRun>& rest) {
    if (paragraph.FirstIndent >= 0)
        return false;
    const std::vector<RtfRun>& runs = paragraph.Runs;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const std::string& text = runs[i].Text;
        const std::size_t at = text.find_first_of("\t\n");
        if (at == std::string::npos)
            continue;
        if (text[at] == '\n')
            return false;
        head.assign(runs.begin(), runs.begin() + static_cast<std::ptrdiff_t>(i));
        if (at > 0)
            head.push_back({runs[i].Format, text.substr(0, at)});
        if (at + 1 < text.size())
            rest.push_back({runs[i].Format, text.substr(at + 1)});
        rest.insert(rest.end(), runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, runs.end());
        return true;
    }
    return false;
}

// Qt's rich text has no tab stops of its own for a paragraph, so the two parts of a hanging
// item become the two cells of a table, the first as wide as the hanging indent.
void AppendHangingItem(std::string& html, const RtfParagraph& paragraph,
                       const std::vector<RtfRun>& head, const std::vector<RtfRun>& rest) {
    char start[300];
    std::snprintf(start, sizeof start,
                  "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:%dpx; "
                  "margin-bottom:%dpx; margin-left:%dpx\"><tr><td width=\"%d\">"
                  "<p style=\"margin:0px; white-space:pre-wrap\">",
                  std::max(0, Pixels(paragraph.SpaceBefore)),
                  std::max(0, Pixels(paragraph.SpaceAfter)),
                  std::max(0, Pixels(paragraph.LeftIndent) + Pixels(paragraph.FirstIndent)),
                  std::max(1, -Pixels(paragraph.FirstIndent)));
    html += start;
    AppendRuns(html, head);
    html += "</p></td><td><p align=\"";
    html += Alignments[static_cast<int>(paragraph.Alignment)];
    html += "\" style=\"margin:0px; white-space:pre-wrap\">";
    AppendRuns(html, rest);
    html += "</p></td></tr></table>";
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
    return text;
}

RtfDocument ReadRtf(std::string_view rtf) {
    return Reader(rtf).Read();
}

std::string RtfToHtml(const RtfDocument& document) {
    // No line ends between the paragraphs: Qt would add them to the text of the last one.
    std::string html = "<html><body>";
    for (const RtfParagraph& paragraph : document.Paragraphs) {
        std::vector<RtfRun> head;
        std::vector<RtfRun> rest;
        if (SplitAtHangingTab(paragraph, head, rest)) {
            AppendHangingItem(html, paragraph, head, rest);
            continue;
        }
        html += ParagraphStart(paragraph);
        AppendRuns(html, paragraph.Runs);
        html += "</p>";
    }
    return html + "</body></html>";
}

} // namespace lattisim

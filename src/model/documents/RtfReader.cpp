// The reading loop of ReadRtf: the tokens of the file (groups, control words and symbols, hex
// escapes, binary data) handed on to the parts that read each kind of keyword, the bounds on
// what a damaged or hostile file can make us do, and the end of the document.

#include "documents/RtfReader.h"

#include "documents/RtfParser.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

namespace lattisim {

namespace rtf {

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

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Optional destinations (\*) that hold no text of the document, or text we leave out on
// purpose (the last line: what AbiWord adds, with its \abi... settings, which are skipped
// wherever they open a group); the other optional destinations in the text are reported when
// they hold text.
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
    "listtag", "rdf",
};
// clang-format on

template <std::size_t N> bool Contains(const std::string_view (&list)[N], std::string_view word) {
    return std::find(std::begin(list), std::end(list), word) != std::end(list);
}

} // namespace

RtfDocument Parser::Read() {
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

void Parser::Step() {
    const char c = In_[Pos_++];
    FirstInGroup_ = std::exchange(GroupStart_, false);
    switch (c) {
    case '{':
        OpenGroup();
        GroupStart_ = true;
        break;
    case '}':
        CloseGroup();
        break;
    case '\\':
        Escape();
        break;
    case '\r':
    case '\n':
        GroupStart_ = FirstInGroup_; // line ends are not tokens
        break;
    case '\0':
        break;
    default:
        Byte(static_cast<unsigned char>(c));
    }
}

void Parser::OpenGroup() {
    PendingSkip_ = 0;
    ++Depth_;
    if (Depth_ > MaxDepth) {
        Problem("groups are nested too deeply");
        return;
    }
    Saved_.push_back(State_);
}

void Parser::CloseGroup() {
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
void Parser::LeaveGroup(const GroupState& inner) {
    if (inner.ListLabel && !State_.ListLabel)
        FinishListLabel();
    if (inner.Where == Destination::Picture && State_.Where != Destination::Picture)
        FinishPicture();
    if (Fields_.size() > State_.Fields)
        Fields_.resize(State_.Fields);
}

void Parser::Escape() {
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

void Parser::ControlWord() {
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

void Parser::ControlSymbol(char c) {
    if (c == '*') {
        // An optional destination: the word after it says whether we read it.
        State_.Optional = true;
        GroupStart_ = FirstInGroup_;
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

void Parser::HexEscape() {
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

namespace {

// Optional destinations that hold text or pictures of the document, or the structure around
// them.
// clang-format off
constexpr std::string_view ReadOptionalDestinations[] = {
    "do", "dptxbxtext", "fldinst", "fldrslt", "footnote", "listtext", "pict", "pntext", "shp",
    "shpinst", "shppict", "shptxt",
};
// clang-format on

// Every control word that the keyword functions act on, but those known by their
// beginning (\ul..., \clbrdr..., \brdr...) and the numberings of notes (\ftnn..., \aftnn...). Most
// words of a file are none of these, and one search spares them the chain of comparisons.
// clang-format off
constexpr std::string_view ActedOnWords[] = {
    "ansicpg", "b", "cell", "cellx", "cf", "chftn", "colortbl", "deff", "deftab", "dn", "do",
    "dptxbxtext", "f", "fi", "field", "fldinst", "fldrslt", "fonttbl", "footnote", "fs",
    "ftnalt", "i",
    "intbl", "li", "listtext", "nestrow", "nosupersub", "page", "par", "pard", "pict",
    "plain", "pntext", "qc", "qj", "ql", "qr", "row", "sa", "sb", "sect", "shp", "shpinst",
    "shppict", "shptxt", "sn", "sp", "strike", "striked", "sub", "super", "sv", "tb", "tqc",
    "tqdec", "tqr", "trleft", "trowd", "tx", "uc", "up", "v",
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
           word.substr(0, 4) == "brdr" || word.find("ftnn") != std::string_view::npos;
}

} // namespace

void Parser::Keyword(std::string_view word, bool hasParam, int param) {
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
    if (FirstInGroup_ && word.substr(0, 3) == "abi") {
        // AbiWord's own settings of a frame, table or cell (\abiframeprops...), written with
        // or without \*: never text.
        State_.Optional = false;
        State_.Where = Destination::Skip;
        return;
    }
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

void Parser::SkipBinary(int count) {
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
bool Parser::SkipFallback() {
    if (PendingSkip_ == 0)
        return false;
    --PendingSkip_;
    return true;
}

void Parser::Finish() {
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

bool Parser::Room(std::size_t cost) {
    if (Pieces_ + cost > MaxPieces) {
        Full_ = true;
        Problem("the document is too long; its end is not shown");
        return false;
    }
    Pieces_ += cost;
    return true;
}

void Parser::Problem(std::string message) {
    std::vector<std::string>& problems = Document_.Problems;
    if (problems.size() < MaxProblems &&
        std::find(problems.begin(), problems.end(), message) == problems.end())
        problems.push_back(std::move(message));
}

} // namespace rtf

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

RtfDocument ReadRtf(std::string_view in, const RtfTexts& texts) {
    return rtf::Parser(in, texts).Read();
}

} // namespace lattisim

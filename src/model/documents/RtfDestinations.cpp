// The groups that hold something other than the text around them: pictures, which become runs
// of their own; footnotes and the text of frames, read apart from the paragraph they stand in;
// fields, whose instruction gives the target of a hyperlink.

#include "documents/RtfParser.h"

#include "text/TextEncoding.h"

#include <algorithm>
#include <string>
#include <utility>

namespace lattisim::rtf {

namespace {

constexpr std::size_t MaxFields = 64;        // fields open inside each other
constexpr std::size_t MaxDiversions = 16;    // frames inside frames
constexpr std::size_t MaxInstruction = 4096; // bytes of a field instruction kept
constexpr int MaxPictureSize = 1'000'000;    // twips or pixels of a picture's side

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

} // namespace

// The groups that hold something other than the text around them.
bool Parser::DestinationKeyword(std::string_view word) {
    const bool text = State_.Where == Destination::Text;
    if (std::binary_search(std::begin(SkippedDestinations), std::end(SkippedDestinations), word)) {
        State_.Where = Destination::Skip;
    } else if (word == "sp" || word == "sn" || word == "sv") {
        ShapePropertyKeyword(word);
    } else if (word == "pict") {
        if ((!text && State_.Where != Destination::ShapePicture) || State_.Hidden) {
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

// A shape's properties come as {\sp{\sn name}{\sv value}}. The value of pib is the picture
// of a picture placed as a shape (anchored or floating), shown where its anchor stands; the
// other properties (position, wrapping, fill pictures...) are not shown.
void Parser::ShapePropertyKeyword(std::string_view word) {
    if (word == "sp" && State_.Where == Destination::Text && !State_.Hidden) {
        State_.Where = Destination::ShapeProperty;
        PropertyName_.clear();
    } else if (word == "sn" && State_.Where == Destination::ShapeProperty) {
        State_.Where = Destination::PropertyName;
        PropertyName_.clear();
    } else if (word == "sv" && State_.Where == Destination::ShapeProperty &&
               PropertyName_ == "pib") {
        State_.Where = Destination::ShapePicture;
    } else {
        State_.Where = Destination::Skip;
    }
}

void Parser::PictureKeyword(std::string_view word, int param) {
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

// The data of a picture as hex digits, two to a byte; line breaks and anything else between
// the digits are passed over.
void Parser::PictureByte(unsigned char byte) {
    if (const int digit = HexValue(static_cast<char>(byte)); digit >= 0) {
        if (HexHigh_ < 0) {
            HexHigh_ = digit;
        } else {
            Picture_.Data += static_cast<char>(HexHigh_ * 16 + digit);
            HexHigh_ = -1;
        }
    }
}

// A PNG or JPEG picture becomes a run of its own; any other shows as a placeholder.
void Parser::FinishPicture() {
    if (State_.Where != Destination::Text && State_.Where != Destination::ShapePicture)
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

std::string NoteNumberText(int number, NoteNumbering numbering) {
    if (number <= 0)
        return std::to_string(number);
    switch (numbering) {
    case NoteNumbering::LowerRoman:
    case NoteNumbering::UpperRoman: {
        if (number >= 4000)
            break;
        static constexpr std::pair<int, const char*> Numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        std::string text;
        for (const auto& [value, numeral] : Numerals)
            for (; number >= value; number -= value)
                text += numeral;
        if (numbering == NoteNumbering::UpperRoman)
            for (char& c : text)
                c = static_cast<char>(c - 'a' + 'A');
        return text;
    }
    case NoteNumbering::LowerAlpha:
    case NoteNumbering::UpperAlpha:
    case NoteNumbering::Symbols: {
        // a..z, then aa..zz and so on; *, dagger, double dagger, section sign, then doubled.
        static constexpr const char* Symbols[] = {"*", "\u2020", "\u2021", "\u00A7"};
        const bool symbols = numbering == NoteNumbering::Symbols;
        const int kinds = symbols ? 4 : 26;
        const int repeat = (number - 1) / kinds + 1;
        if (repeat > 16)
            break;
        const int kind = (number - 1) % kinds;
        const std::string one =
            symbols
                ? Symbols[kind]
                : std::string(1, static_cast<char>(
                                     (numbering == NoteNumbering::UpperAlpha ? 'A' : 'a') + kind));
        std::string text;
        for (int i = 0; i < repeat; ++i)
            text += one;
        return text;
    }
    case NoteNumbering::Arabic:
        break;
    }
    return std::to_string(number);
}

// Starts reading text that belongs elsewhere: a note, to the end of the document; the text
// of a frame, as paragraphs before the one it is anchored in.
void Parser::Divert(bool note) {
    Diversions_.push_back({std::move(Current_), Depth_, note, false, LabelTab_, LabelTabPosition_});
    Current_ = RtfParagraph{};
    LabelTab_ = false;
    if (note) {
        ++NotesRead_[0];
        NoteNumbered_ = false;
        NoteStart_ = Document_.Notes.size();
    }
}

void Parser::EndDiversion() {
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
        const int kind = diversion.Endnote ? 1 : 0;
        runs.insert(runs.begin(),
                    RtfRun{raised, NoteNumberText(NotesRead_[kind], Numbering_[kind]) + " ", {}});
    }
    if (diversion.Note)
        MarkPending_ = false;
    Current_ = std::move(diversion.Held);
    LabelTab_ = diversion.LabelTab;
    LabelTabPosition_ = diversion.LabelTabPosition;
    Diversions_.pop_back();
}

namespace {

// The numbering words of the document and of a section (\s...): footnotes, then endnotes (a).
struct NumberingWord {
    std::string_view Word;
    NoteNumbering Numbering;
};
constexpr NumberingWord NumberingWords[] = {
    {"ftnnar", NoteNumbering::Arabic},      {"ftnnrlc", NoteNumbering::LowerRoman},
    {"ftnnruc", NoteNumbering::UpperRoman}, {"ftnnalc", NoteNumbering::LowerAlpha},
    {"ftnnauc", NoteNumbering::UpperAlpha}, {"ftnnchi", NoteNumbering::Symbols},
};

} // namespace

bool Parser::NoteKeyword(std::string_view word) {
    std::string_view numberingWord = word.substr(0, 1) == "s" ? word.substr(1) : word;
    const bool endnoteNumbering = numberingWord.substr(0, 1) == "a";
    if (endnoteNumbering)
        numberingWord.remove_prefix(1);
    for (const NumberingWord& numbering : NumberingWords)
        if (numberingWord == numbering.Word) {
            Numbering_[endnoteNumbering ? 1 : 0] = numbering.Numbering;
            return true;
        }
    const auto note = std::find_if(Diversions_.rbegin(), Diversions_.rend(),
                                   [](const Diversion& d) { return d.Note; });
    if (word == "ftnalt") {
        if (note != Diversions_.rend() && !note->Endnote)
            MakeEndnote(*note);
        return true;
    }
    if (word != "chftn")
        return false;
    if (State_.Where != Destination::Text)
        return true;
    if (note != Diversions_.rend()) {
        NoteNumbered_ = true;
        AppendNoteNumber(NotesRead_[note->Endnote ? 1 : 0], note->Endnote);
    } else {
        // A footnote's mark until its note says otherwise.
        const RunPosition start = End();
        const std::size_t runs = Current_.Runs.size();
        AppendNoteNumber(++MarksInText_[0], false);
        const RunPosition end = End();
        Mark_ = runs == Current_.Runs.size() ? start : RunPosition{end.Run, 0};
        MarkLength_ = end.Offset - Mark_.Offset;
        MarkPending_ = !Current_.Runs.empty() && end.Run == Mark_.Run && MarkLength_ > 0;
    }
    return true;
}

// The note being read is an endnote: it and its mark in the text count as the next endnote.
void Parser::MakeEndnote(Diversion& note) {
    note.Endnote = true;
    --NotesRead_[0];
    ++NotesRead_[1];
    if (!MarkPending_)
        return;
    MarkPending_ = false;
    --MarksInText_[0];
    ++MarksInText_[1];
    if (Mark_.Run < note.Held.Runs.size()) {
        std::string& text = note.Held.Runs[Mark_.Run].Text;
        if (Mark_.Offset + MarkLength_ <= text.size())
            text.replace(Mark_.Offset, MarkLength_, NoteNumberText(MarksInText_[1], Numbering_[1]));
    }
}

void Parser::AppendNoteNumber(int number, bool endnote) {
    const RtfBaseline baseline = State_.Format.Baseline;
    State_.Format.Baseline = RtfBaseline::Raised;
    AppendText(NoteNumberText(number, Numbering_[endnote ? 1 : 0]));
    State_.Format.Baseline = baseline;
}

// The instruction of a field, kept for \fldrslt to find the target of a hyperlink in;
// control characters become spaces.
void Parser::InstructionByte(unsigned char byte) {
    if (State_.Fields > 0 && State_.Fields <= Fields_.size() &&
        Fields_[State_.Fields - 1].size() < MaxInstruction) {
        std::string& instruction = Fields_[State_.Fields - 1];
        if (byte < 0x80)
            instruction += static_cast<char>(byte < 0x20 ? ' ' : byte);
        else if (const char32_t cp = DecodeByte(byte, CodePage()); cp != 0)
            AppendUtf8(instruction, cp); // a link's target stays UTF-8
    }
}

} // namespace lattisim::rtf

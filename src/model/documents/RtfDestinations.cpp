// The groups that hold something other than the text around them: pictures, which become runs
// of their own; footnotes and the text of frames, read apart from the paragraph they stand in;
// fields, whose instruction gives the target of a hyperlink.

#include "documents/RtfParser.h"

#include "text/TextEncoding.h"

#include <algorithm>
#include <string>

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
void Parser::Divert(bool note) {
    Diversions_.push_back({std::move(Current_), Depth_, note, LabelTab_, LabelTabPosition_});
    Current_ = RtfParagraph{};
    LabelTab_ = false;
    if (note) {
        ++NotesRead_;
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
        runs.insert(runs.begin(), RtfRun{raised, std::to_string(NotesRead_) + " ", {}});
    }
    Current_ = std::move(diversion.Held);
    LabelTab_ = diversion.LabelTab;
    LabelTabPosition_ = diversion.LabelTabPosition;
    Diversions_.pop_back();
}

bool Parser::NoteKeyword(std::string_view word) {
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

void Parser::AppendNoteNumber(int number) {
    const RtfBaseline baseline = State_.Format.Baseline;
    State_.Format.Baseline = RtfBaseline::Raised;
    AppendText(std::to_string(number));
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

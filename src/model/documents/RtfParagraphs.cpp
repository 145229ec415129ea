// Paragraphs: their format (alignment, indents, spacing, tab stops), their ends and page
// breaks, and the labels of list items with the tab that leads from a label to the text.

#include "documents/RtfParser.h"

#include <algorithm>
#include <utility>

namespace lattisim::rtf {

namespace {

constexpr std::size_t MaxTabStops = 64;

} // namespace

bool Parser::ParagraphKeyword(std::string_view word, int param) {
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

void Parser::AddTabStop(RtfTabStop stop) {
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

// \sect and \page end a paragraph only when text is waiting; a page break shows as a rule
// before the next paragraph.
void Parser::PageBreak(bool page) {
    if (State_.Where != Destination::Text)
        return;
    if (!Current_.Runs.empty())
        EndParagraph();
    if (page)
        PageBreakPending_ = true;
}

void Parser::EndParagraph(bool inTable) {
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
        MarkPending_ = false; // a note's mark stands in the paragraph its note follows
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

RunPosition Parser::End() const {
    if (Current_.Runs.empty())
        return {};
    return {Current_.Runs.size() - 1, Current_.Runs.back().Text.size()};
}

// The label of a list item: only whitespace (an empty number) is dropped; a number or bullet
// is kept with one tab after it, which leads to the item's text.
void Parser::FinishListLabel() {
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

} // namespace lattisim::rtf

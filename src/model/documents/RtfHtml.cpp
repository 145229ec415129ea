// The HTML that Qt's rich-text widgets show for a document read from RTF: paragraphs and runs
// with their formats as inline styles, tables, pictures as data: URIs, notes at the end.

#include "documents/RtfReader.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace lattisim {

namespace {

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
    if (format.Underline || format.Strike)
        span += std::string("; text-decoration:") + (format.Underline ? "underline" : "") +
                (format.Underline && format.Strike ? " " : "") +
                (format.Strike ? "line-through" : "");
    if (format.Baseline != RtfBaseline::Normal)
        span += format.Baseline == RtfBaseline::Raised ? "; vertical-align:super"
                                                       : "; vertical-align:sub";
    if (format.Colour >= 0) {
        char colour[32];
        std::snprintf(colour, sizeof colour, "; color:#%06x", static_cast<unsigned>(format.Colour));
        span += colour;
    }
    return span + "\">";
}

// A value in double quotes: text escaped, and its quotes too.
void AppendAttribute(std::string& html, std::string_view value) {
    std::size_t start = 0;
    for (std::size_t quote = value.find('"'); quote != std::string_view::npos;
         quote = value.find('"', start)) {
        AppendEscaped(html, value.substr(start, quote - start));
        html += "&quot;";
        start = quote + 1;
    }
    AppendEscaped(html, value.substr(start));
}

void AppendBase64(std::string& out, std::string_view bytes) {
    constexpr char Digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8 |
                           static_cast<unsigned char>(bytes[i + 2]);
        out += {Digits[v >> 18], Digits[(v >> 12) & 63], Digits[(v >> 6) & 63], Digits[v & 63]};
    }
    if (i + 1 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out += {Digits[v >> 18], Digits[(v >> 12) & 63], '=', '='};
    } else if (i + 2 == bytes.size()) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16 |
                           static_cast<unsigned char>(bytes[i + 1]) << 8;
        out += {Digits[v >> 18], Digits[(v >> 12) & 63], Digits[(v >> 6) & 63], '='};
    }
}

void AppendPicture(std::string& html, const RtfPicture& picture) {
    html += "<img src=\"data:";
    AppendAttribute(html, picture.MimeType);
    html += ";base64,";
    AppendBase64(html, picture.Data);
    html += "\"";
    char size[64];
    if (picture.Width > 0) {
        std::snprintf(size, sizeof size, " width=\"%d\"", std::max(1, picture.Width / 15));
        html += size;
    }
    if (picture.Height > 0) {
        std::snprintf(size, sizeof size, " height=\"%d\"", std::max(1, picture.Height / 15));
        html += size;
    }
    html += " />";
}

void AppendRuns(std::string& html, const std::vector<RtfRun>& runs) {
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RtfRun& run = runs[i];
        const std::string& link = run.Format.Link;
        if (!link.empty() && (i == 0 || runs[i - 1].Format.Link != link)) {
            html += "<a href=\"";
            AppendAttribute(html, link);
            html += "\">";
        }
        if (!run.Picture.Data.empty()) {
            AppendPicture(html, run.Picture);
        } else {
            html += SpanStart(run.Format);
            AppendEscaped(html, run.Text);
            html += "</span>";
        }
        if (!link.empty() && (i + 1 == runs.size() || runs[i + 1].Format.Link != link))
            html += "</a>";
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
            head.push_back({runs[i].Format, text.substr(0, at), {}});
        if (at + 1 < text.size())
            rest.push_back({runs[i].Format, text.substr(at + 1), {}});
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

// The runs of a paragraph cut at its tabs.
std::vector<std::vector<RtfRun>> SplitAtTabs(const std::vector<RtfRun>& runs) {
    std::vector<std::vector<RtfRun>> parts(1);
    for (const RtfRun& run : runs) {
        if (!run.Picture.Data.empty()) {
            parts.back().push_back(run);
            continue;
        }
        std::size_t start = 0;
        for (std::size_t tab = run.Text.find('\t'); tab != std::string::npos;
             tab = run.Text.find('\t', start)) {
            if (tab > start)
                parts.back().push_back({run.Format, run.Text.substr(start, tab - start), {}});
            parts.emplace_back();
            start = tab + 1;
        }
        if (start < run.Text.size())
            parts.back().push_back({run.Format, run.Text.substr(start), {}});
    }
    return parts;
}

// A cell of a row of tab-aligned columns: from Start to End in twips (End -1: to the end of
// the line), holding the text after tab Part (-1: a gap between columns).
struct TabCell {
    int Start = 0;
    int End = -1;
    const char* Align = "left";
    int Part = -1;
};

// Where the parts of a paragraph go when each tab takes the text to the next tab stop: a
// left stop starts a column, a right or decimal stop ends one, a centre stop is its middle.
// Empty when the tabs outnumber the stops after the start of the line.
std::vector<TabCell> TabColumns(const RtfParagraph& paragraph, std::size_t parts) {
    const int lineStart = paragraph.LeftIndent + paragraph.FirstIndent;
    std::vector<RtfTabStop> stops;
    for (const RtfTabStop& stop : paragraph.TabStops)
        if (stop.Position > lineStart)
            stops.push_back(stop);
    if (parts < 2 || stops.size() < parts - 1)
        return {};
    std::vector<TabCell> cells = {{lineStart, -1, "left", 0}};
    for (std::size_t part = 1; part < parts; ++part) {
        const RtfTabStop& stop = stops[part - 1];
        TabCell& last = cells.back();
        const int open = last.End < 0 ? last.Start : last.End; // where free room begins
        if (stop.Position <= open)
            return {};
        if (stop.Kind == RtfTabKind::Left) {
            if (last.End < 0)
                last.End = stop.Position;
            else
                cells.push_back({last.End, stop.Position, "left", -1});
            cells.push_back({stop.Position, -1, "left", static_cast<int>(part)});
            continue;
        }
        // A right or centre column shares the free room with the column before it.
        const int half = (stop.Position - open) / 2;
        const int start = last.End < 0 ? open + half : open;
        if (last.End < 0)
            last.End = start;
        if (stop.Kind == RtfTabKind::Centre)
            cells.push_back(
                {start, stop.Position + (stop.Position - start), "center", static_cast<int>(part)});
        else
            cells.push_back({start, stop.Position, "right", static_cast<int>(part)});
    }
    return cells;
}

// Qt's rich text has no tab stops, so a paragraph whose tabs fall on stops becomes a
// borderless table row with a cell for each column.
bool AppendTabRow(std::string& html, const RtfParagraph& paragraph) {
    if (paragraph.TabStops.empty())
        return false;
    const std::string text = paragraph.Text();
    if (text.find('\t') == std::string::npos || text.find('\n') != std::string::npos)
        return false;
    const std::vector<std::vector<RtfRun>> parts = SplitAtTabs(paragraph.Runs);
    const std::vector<TabCell> cells = TabColumns(paragraph, parts.size());
    if (cells.empty())
        return false;
    char start[300];
    std::snprintf(start, sizeof start,
                  "<table cellspacing=\"0\" cellpadding=\"0\" style=\"margin-top:%dpx; "
                  "margin-bottom:%dpx; margin-left:%dpx\"><tr>",
                  std::max(0, Pixels(paragraph.SpaceBefore)),
                  std::max(0, Pixels(paragraph.SpaceAfter)),
                  std::max(0, Pixels(cells.front().Start)));
    html += start;
    for (const TabCell& cell : cells) {
        char td[100];
        if (cell.End >= 0)
            std::snprintf(td, sizeof td, "<td width=\"%d\">",
                          std::max(1, Pixels(cell.End - cell.Start)));
        else
            std::snprintf(td, sizeof td, "<td>");
        html += td;
        html += "<p align=\"";
        html += cell.Align;
        html += "\" style=\"margin:0px; white-space:pre-wrap\">";
        if (cell.Part >= 0)
            AppendRuns(html, parts[static_cast<std::size_t>(cell.Part)]);
        html += "</p></td>";
    }
    html += "</tr></table>";
    return true;
}

void AppendParagraph(std::string& html, const RtfParagraph& paragraph) {
    if (paragraph.PageBreakBefore)
        html += "<hr />";
    std::vector<RtfRun> head;
    std::vector<RtfRun> rest;
    if (SplitAtHangingTab(paragraph, head, rest)) {
        AppendHangingItem(html, paragraph, head, rest);
        return;
    }
    if (AppendTabRow(html, paragraph))
        return;
    html += ParagraphStart(paragraph);
    AppendRuns(html, paragraph.Runs);
    html += "</p>";
}

// The line of a page a word processor fills by default (6.5 inches: a letter or A4 page
// less its margins): a table as wide takes the viewer's whole width.
constexpr std::int64_t LineWidth = 9360;

// Percent of `whole` that `part` is, at least 1 and at most 100.
int Percent(std::int64_t part, std::int64_t whole) {
    return whole <= 0 ? 100
                      : static_cast<int>(std::clamp<std::int64_t>(part * 100 / whole, 1, 100));
}

// Paragraphs [first, last) of a run of table rows: one <tr> for each row, one <td> for each
// cell. The widths are kept in proportion to the page, so that a table fits the viewer.
void AppendTable(std::string& html, const RtfDocument& document, std::size_t first,
                 std::size_t last) {
    const std::vector<RtfParagraph>& paragraphs = document.Paragraphs;
    const auto rowOf = [&](std::size_t i) -> const RtfTableRow* {
        const auto row = static_cast<std::size_t>(paragraphs[i].Row);
        return row < document.Rows.size() ? &document.Rows[row] : nullptr;
    };
    const auto rowWidth = [](const RtfTableRow* row) -> std::int64_t {
        return row == nullptr || row->CellEdges.empty()
                   ? 0
                   : static_cast<std::int64_t>(row->CellEdges.back()) - row->Left;
    };
    const RtfTableRow* firstRow = rowOf(first);
    const std::int64_t width = rowWidth(firstRow);
    char start[240];
    std::snprintf(start, sizeof start,
                  "<table border=\"%d\" cellspacing=\"0\" cellpadding=\"4\" width=\"%d%%\" "
                  "style=\"border-collapse:collapse; margin-left:%dpx\">",
                  firstRow != nullptr && firstRow->Borders ? 1 : 0,
                  width > 0 ? Percent(width, LineWidth) : 100,
                  firstRow ? std::max(0, Pixels(firstRow->Left)) : 0);
    html += start;
    for (std::size_t i = first; i < last;) {
        const int row = paragraphs[i].Row;
        const RtfTableRow* definition = rowOf(i);
        html += "<tr>";
        while (i < last && paragraphs[i].Row == row) {
            const int cell = paragraphs[i].Cell;
            const auto index = static_cast<std::size_t>(cell);
            html += "<td valign=\"top\"";
            if (definition != nullptr && index < definition->CellEdges.size()) {
                const std::int64_t left =
                    index == 0 ? definition->Left : definition->CellEdges[index - 1];
                char cellWidth[40];
                std::snprintf(cellWidth, sizeof cellWidth, " width=\"%d%%\"",
                              Percent(definition->CellEdges[index] - left, rowWidth(definition)));
                html += cellWidth;
            }
            html += ">";
            for (; i < last && paragraphs[i].Row == row && paragraphs[i].Cell == cell; ++i)
                AppendParagraph(html, paragraphs[i]);
            html += "</td>";
        }
        html += "</tr>";
    }
    html += "</table>";
}

} // namespace

std::string RtfToHtml(const RtfDocument& document) {
    // No line ends between the paragraphs: Qt would add them to the text of the last one.
    char body[64];
    std::snprintf(body, sizeof body, "<html><body style=\"tab-size:%dpx\">",
                  std::max(1, Pixels(document.DefaultTab)));
    std::string html = body;
    const std::vector<RtfParagraph>& paragraphs = document.Paragraphs;
    for (std::size_t i = 0; i < paragraphs.size();) {
        if (paragraphs[i].Row < 0) {
            AppendParagraph(html, paragraphs[i++]);
            continue;
        }
        std::size_t end = i;
        while (end < paragraphs.size() && paragraphs[end].Row >= 0)
            ++end;
        AppendTable(html, document, i, end);
        i = end;
    }
    if (!document.Notes.empty()) {
        html += "<hr />";
        for (const RtfParagraph& note : document.Notes)
            AppendParagraph(html, note);
    }
    return html + "</body></html>";
}

} // namespace lattisim

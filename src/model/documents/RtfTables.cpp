// Tables: the rows as \trowd and \cellx define them, with their borders, and the paragraphs
// that fill their cells.

#include "documents/RtfParser.h"

#include <algorithm>

namespace lattisim::rtf {

namespace {

// This caps both the CellEdges a row keeps and the CellIndex_ that EndCell advances.
constexpr std::size_t MaxCells = 256; // cells of a table row

} // namespace

// Returns true for each table keyword it handles. It also returns true for nestrow, which it
// otherwise ignores, and false for any other word.
bool Parser::TableRowKeyword(std::string_view word, int param) {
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
        // A style word closes the side. Only a width or colour word keeps it open for the style
        // that follows.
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

void Parser::EndCell() {
    // Cells end only while in body text and with no entries in Diversions_.
    if (State_.Where != Destination::Text || !Diversions_.empty())
        return;
    // An empty cell still gets one empty paragraph, so the paragraphs' Cell indexes stay in step
    // with the row's cells.
    if (!Current_.Runs.empty() || !CellHasParagraph_)
        EndParagraph(true);
    CellIndex_ = std::min(CellIndex_ + 1, static_cast<int>(MaxCells));
    CellHasParagraph_ = false;
}

void Parser::EndRow() {
    if (State_.Where != Destination::Text || !Diversions_.empty())
        return;
    // Unlike EndCell, a row adds no empty paragraph. It ends only a paragraph that has runs.
    if (!Current_.Runs.empty())
        EndParagraph(true);
    // The row is stored only when Room() allows, but the cell count resets either way.
    if (Room())
        Document_.Rows.push_back(Row_);
    CellIndex_ = 0;
    CellHasParagraph_ = false;
}

} // namespace lattisim::rtf

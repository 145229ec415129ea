#pragma once

// The printable parameter set, as the editor's Print command sends it to the printer.

#include "physics/ParameterSet.h"
#include "text/Catalog.h"

#include <QPageLayout>
#include <QString>

class QPrinter;
class QTextDocument;

namespace lattisim {

// Where the titles of the printout's cells may break into lines; numbers never break.
enum class CellBreaks {
    Never,
    BetweenWords, // at blanks and after the hyphen of a compound
};

// An HTML document of tables in the catalogue's words: the probability tables with the rod
// rows, the heat-transfer matrix, the thermal values and the neutron counts.
QString ParameterSetHtml(const ParameterSet& set, Catalog& texts,
                         CellBreaks breaks = CellBreaks::Never);

// The width of the printable part of a page in points, within the margins that
// QTextDocument::print keeps.
double PrintoutTextWidth(const QPageLayout& page, QPageLayout::Orientation orientation);
// The width the document needs in points: its widest table, or its longest word.
double PrintoutNeededWidth(const QTextDocument& document);

// The printout for a page, and the orientation the page must have: portrait when its tables
// fit across a portrait page whole, else landscape. Tables too wide even for that break the
// titles of their cells between words; no text ever breaks inside a word.
QPageLayout::Orientation PreparePrintout(const ParameterSet& set, Catalog& texts,
                                         const QPageLayout& page, QTextDocument& document);

// Prints the set onto a printer already set up, turning its page as PreparePrintout says.
void PrintParameterSet(const ParameterSet& set, Catalog& texts, QPrinter& printer);

} // namespace lattisim

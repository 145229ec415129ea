/*
 * Builds the parameter set as one HTML document and prints it through a QTextDocument. The
 * anonymous Printout class holds references to the set and the catalogue. Its Html method appends
 * a caption, then the slow and fast probability tables (each with a rod column), the heat-transfer
 * matrix and the thermal values, each as a titled table. Every visible word comes from the
 * catalogue and is HTML-escaped, and numbers pass through ProbabilityText or RealText and then
 * Utf8Text. PrintParameterSet builds that HTML and prints it onto a printer the caller has already
 * set up.
 */
#include "params/ui/ParameterPrintout.h"

#include "params/ParameterText.h"
#include "support/CatalogEntries.h"
#include "support/ui/DisplayText.h"

#include <QPrinter>
#include <QTextDocument>

#include <utility>

namespace lattisim {

namespace {

class Printout {
public:
    Printout(const ParameterSet& set, Catalog& texts) : Set_(set), Texts_(texts) {}

    QString Html() {
        QString html = "<html><head><style>"
                       "table { border-collapse: collapse; margin-bottom: 12px; }"
                       "th, td { border: 1px solid #808080; padding: 3px 6px; }"
                       "td { text-align: right; } th { background-color: #e0e0e0; }"
                       "</style></head><body>";
        html += "<h2>" + Text(catalog::EditorCaption).toHtmlEscaped() + "</h2>";
        html += ProbTable(catalog::SlowGridTitle, Set_.SlowProb, Set_.RodSlowProb);
        html += ProbTable(catalog::FastGridTitle, Set_.FastProb, Set_.RodFastProb);
        html += HeatTable();
        html += ThermalTables();
        return html + "</body></html>";
    }

private:
    QString Text(int entry) { return CatalogQText(Texts_, entry); }

    // A row header without the blanks and the colon the editor's labels carry.
    QString RowName(int entry) {
        // Trimming comes first so a trailing blank cannot hide the colon; for example "Label: "
        // becomes "Label".
        QString s = Text(entry).trimmed();
        if (s.endsWith(':'))
            s.chop(1);
        return s;
    }

    // Escaping every cell keeps a catalogue word or number containing < or & from breaking the
    // markup; a header cell becomes th and gets the grey background from the style.
    static QString Cell(const QString& text, bool header = false) {
        const QString tag = header ? "th" : "td";
        return "<" + tag + ">" + text.toHtmlEscaped() + "</" + tag + ">";
    }

    QString Title(int entry) { return "<h3>" + Text(entry).toHtmlEscaped() + "</h3>"; }

    // The header row: an empty corner, then the materials.
    QString MaterialRow(const QString& after = {}) {
        QString html = "<tr>" + Cell("", true);
        for (int entry : MaterialNameEntries)
            html += Cell(Text(entry), true);
        return html + after + "</tr>";
    }

    // The rows are outcomes and the columns are materials, so table is read as
    // [material][outcome], and the rod's value for each outcome fills the last column. Each row
    // has a name cell, CellTypeCount values and one rod value.
    QString ProbTable(int title, const ProbTable& table, const ProbRow& rod) {
        QString html =
            Title(title) + "<table>" + MaterialRow(Cell(Text(catalog::PrintoutRodColumn), true));
        for (int k = 0; k < OutcomeCount; ++k) {
            html += "<tr>" + Cell(Text(OutcomeNameEntries[k]), true);
            for (int m = 0; m < CellTypeCount; ++m)
                html += Cell(Utf8Text(ProbabilityText(table[m][k])));
            html += Cell(Utf8Text(ProbabilityText(rod[k]))) + "</tr>";
        }
        return html + "</table>";
    }

    // Column i, row j holds HeatTransfer[i][j], as in the editor.
    QString HeatTable() {
        QString html = Title(catalog::HeatTransferTitle) + "<table>" + MaterialRow();
        for (int j = 0; j < CellTypeCount; ++j) {
            html += "<tr>" + Cell(Text(MaterialNameEntries[j]), true);
            for (int i = 0; i < CellTypeCount; ++i)
                html += Cell(Utf8Text(RealText(Set_.HeatTransfer[i][j])));
            html += "</tr>";
        }
        return html + "</table>";
    }

    // The heat capacities, one per material, get their own table under the material header; the
    // single values then follow in a second table of name and value pairs.
    QString ThermalTables() {
        QString html = Title(catalog::OtherThermalTitle) + "<table>" + MaterialRow();
        html += "<tr>" + Cell(RowName(ThermalRowEntries[0]), true);
        for (double capacity : Set_.HeatCapacity)
            html += Cell(Utf8Text(RealText(capacity)));
        html += "</tr></table><table>";
        // ThermalRowEntries[0] already labelled the capacity row above, so only entries 1 to 4 are
        // used here, followed by the two neutron labels and the heat scale's name.
        const std::pair<int, double> values[] = {
            {ThermalRowEntries[1], Set_.FissionHeat},
            {ThermalRowEntries[2], Set_.BoilingPoint},
            {ThermalRowEntries[3], Set_.BoilingHeat},
            {ThermalRowEntries[4], Set_.CoolingFactor},
            {catalog::FissionNeutronLabel, Set_.FissionNeutronCount},
            {catalog::SourceNeutronLabel, Set_.SourceNeutronCount},
            {catalog::HeatScaleName, Set_.HeatScale},
        };
        for (const auto& [entry, value] : values)
            html += "<tr>" + Cell(RowName(entry), true) + Cell(Utf8Text(RealText(value))) + "</tr>";
        return html + "</table>";
    }

    const ParameterSet& Set_;
    Catalog& Texts_;
};

} // namespace

// Printout is a temporary that holds only references, so the set and the catalogue need to live
// just for this call.
QString ParameterSetHtml(const ParameterSet& set, Catalog& texts) {
    return Printout(set, texts).Html();
}

void PrintParameterSet(const ParameterSet& set, Catalog& texts, QPrinter& printer) {
    // QTextDocument lays out the HTML, and print spreads it over as many pages as the printer
    // needs.
    QTextDocument document;
    document.setHtml(ParameterSetHtml(set, texts));
    document.print(&printer);
}

} // namespace lattisim

/*
 * Turns a parameter set into HTML tables worded from the catalogue and prints them. The private
 * Printout class builds the document once per call, with numbers written using the catalogue's
 * decimal mark. PreparePrintout measures the narrowest width the document can take on a 1200 dpi
 * device and compares it with the text width of a portrait, then a landscape page. If even
 * landscape is too narrow, it rebuilds the document with cell titles allowed to wrap between
 * words. PrintParameterSet sets the margins and the page orientation before QTextDocument::print
 * paginates.
 */
#include "desktop/parameters/ParameterPrintout.h"

#include "desktop/DisplayText.h"
#include "physics/ParameterText.h"
#include "text/CatalogEntries.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextOption>

#include <memory>
#include <utility>

namespace lattisim {

namespace {

// The margin QTextDocument::print keeps around a document that has no page size of its own.
constexpr double PrintMarginPoints = 2 / 2.54 * 72;

class Printout {
public:
    Printout(const ParameterSet& set, Catalog& texts)
        : Set_(set), Texts_(texts), Mark_(DecimalMarkOf(texts)) {}

    QString Html(CellBreaks breaks) {
        QString html = "<html><head><style>"
                       "table { border-collapse: collapse; margin-bottom: 12px; }"
                       "th, td { border: 1px solid #808080; padding: 3px 6px; }"
                       "td { text-align: right; } th { background-color: #e0e0e0; }";
        // Numbers never break; titles may break between words when they must.
        html += breaks == CellBreaks::Never ? "th, td { white-space: nowrap; }"
                                            : "td { white-space: nowrap; }";
        html += "</style></head><body>";
        // The catalogue's texts are escaped, so a caption holding < or & prints as written.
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
        // For example, " Heat capacity: " becomes "Heat capacity".
        QString s = Text(entry).trimmed();
        if (s.endsWith(':'))
            s.chop(1);
        return s;
    }

    // The header corner passes an empty text and gives an empty th.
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

    // Rows are outcomes and columns are materials, followed by the rod column; table[m][k] is
    // therefore the cell in row k under material m.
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
        // Read across, a row holds HeatTransfer[0][j], HeatTransfer[1][j] and so on;
        // HeatTransfer[1][0], for example, sits in the first row under the second material.
        QString html = Title(catalog::HeatTransferTitle) + "<table>" + MaterialRow();
        for (int j = 0; j < CellTypeCount; ++j) {
            html += "<tr>" + Cell(Text(MaterialNameEntries[j]), true);
            for (int i = 0; i < CellTypeCount; ++i)
                html += Cell(Utf8Text(RealText(Set_.HeatTransfer[i][j], Mark_)));
            html += "</tr>";
        }
        return html + "</table>";
    }

    QString ThermalTables() {
        QString html = Title(catalog::OtherThermalTitle) + "<table>" + MaterialRow();
        // The first thermal entry is per material, so it gets a row of its own in a table with
        // material headers; the values after it each take one label and one number.
        html += "<tr>" + Cell(RowName(ThermalRowEntries[0]), true);
        for (double capacity : Set_.HeatCapacity)
            html += Cell(Utf8Text(RealText(capacity, Mark_)));
        html += "</tr></table><table>";
        // The labels are the editor's own, so RowName strips their colons.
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
            html += "<tr>" + Cell(RowName(entry), true) + Cell(Utf8Text(RealText(value, Mark_))) +
                    "</tr>";
        return html + "</table>";
    }

    const ParameterSet& Set_;
    Catalog& Texts_;
    DecimalMark Mark_;
};

} // namespace

QString ParameterSetHtml(const ParameterSet& set, Catalog& texts, CellBreaks breaks) {
    return Printout(set, texts).Html(breaks);
}

// Example: A4 portrait is 595.3 pt wide; 2 mm page margins leave 583.9 pt; minus 2 × 56.7 pt gives
// 470.5 pt.
double PrintoutTextWidth(const QPageLayout& page, QPageLayout::Orientation orientation) {
    QPageLayout turned = page;
    turned.setOrientation(orientation);
    return turned.paintRect(QPageLayout::Point).width() - 2 * PrintMarginPoints;
}

// idealWidth is in device pixels; at 1200 dpi, 6000 px × 72 / 1200 = 360 pt.
double PrintoutNeededWidth(const QTextDocument& document) {
    // Laid out as narrow as it goes, every table keeps the width of its unbroken cells. The
    // layout measures on a device of a printer's resolution, where fonts scale as on paper.
    constexpr int Dpi = 1200;
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(Dpi / 0.0254));
    device.setDotsPerMeterY(qRound(Dpi / 0.0254));
    // The layout is changed on a clone, so the caller's document keeps its own device, margin and
    // width.
    const std::unique_ptr<QTextDocument> narrow(document.clone());
    narrow->documentLayout()->setPaintDevice(&device);
    QTextFrameFormat frame = narrow->rootFrame()->frameFormat();
    // With a zero root margin, the width measured is that of the content alone; the print margin
    // is taken off separately in PrintoutTextWidth.
    frame.setMargin(0);
    narrow->rootFrame()->setFrameFormat(frame);
    // A text width of 1 point makes everything that can break do so. What is left is the widest
    // table of unbroken cells, or the longest word.
    narrow->setTextWidth(1);
    return narrow->idealWidth() * 72.0 / Dpi;
}

QPageLayout::Orientation PreparePrintout(const ParameterSet& set, Catalog& texts,
                                         const QPageLayout& page, QTextDocument& document) {
    document.setHtml(ParameterSetHtml(set, texts));
    const double needed = PrintoutNeededWidth(document);
    if (needed <= PrintoutTextWidth(page, QPageLayout::Portrait))
        return QPageLayout::Portrait;
    if (needed > PrintoutTextWidth(page, QPageLayout::Landscape)) {
        // WordWrap breaks only at word boundaries, never inside a word.
        QTextOption wrapBetweenWords = document.defaultTextOption();
        wrapBetweenWords.setWrapMode(QTextOption::WordWrap);
        document.setDefaultTextOption(wrapBetweenWords);
        // The rebuilt document is not measured again; landscape is returned either way.
        document.setHtml(ParameterSetHtml(set, texts, CellBreaks::BetweenWords));
    }
    return QPageLayout::Landscape;
}

void PrintParameterSet(const ParameterSet& set, Catalog& texts, QPrinter& printer) {
    // QTextDocument::print gives a printer without margins ones of 2 mm; measure with them.
    if (printer.pageLayout().margins().isNull())
        printer.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
    QTextDocument document;
    // The orientation is set before print(), so the document is paginated on the turned page.
    printer.setPageOrientation(PreparePrintout(set, texts, printer.pageLayout(), document));
    document.print(&printer);
}

} // namespace lattisim

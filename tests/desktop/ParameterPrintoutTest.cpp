// The printable parameter set: its words come from the catalogue, and its tables keep to the
// page without breaking a word.

#include "desktop/parameters/ParameterPrintout.h"

#include "TestFiles.h"
#include "physics/ParameterText.h"
#include "text/CatalogEntries.h"

#include <QAbstractTextDocumentLayout>
#include <QImage>
#include <QPageSize>
#include <QPrinter>
#include <QStringList>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace lattisim {
namespace {

using namespace test;

const char* const Catalogues[] = {"Lattisim.ini", "lang/hu/Lattisim.ini"};

Catalog ShippedCatalogue(const char* file) {
    return Catalog(std::string(LATTISIM_DATA_DIR) + "/" + file);
}

TEST(ParameterPrintout, HoldsTheWholeSetInTheCataloguesWords) {
    PhysicsParameters parameters;
    parameters.Set.HeatTransfer[0][6] = 7.25;
    parameters.Set.HeatScale = 0.004;
    for (const char* file : Catalogues) {
        SCOPED_TRACE(file);
        Catalog texts = ShippedCatalogue(file);
        const QString html = ParameterSetHtml(parameters.Set, texts);
        const auto text = [&](int entry) {
            return QString::fromStdString(texts.CatalogText(entry));
        };
        // Row names lose the blanks and the colon of the editor's labels.
        const auto rowName = [&](int entry) { return text(entry).trimmed().remove(':'); };
        // Fractions are written as the language writes them: with a comma in Hungarian.
        const QChar mark = std::string(file).find("/hu/") != std::string::npos ? ',' : '.';
        const auto number = [mark](QString pointText) { return pointText.replace('.', mark); };
        QStringList expected = {
            text(catalog::EditorCaption),        text(catalog::SlowGridTitle),
            text(catalog::FastGridTitle),        text(catalog::HeatTransferTitle),
            text(catalog::OtherThermalTitle),    text(catalog::PrintoutRodColumn),
            text(catalog::HeatScaleName),        rowName(catalog::FissionNeutronLabel),
            rowName(catalog::SourceNeutronLabel)};
        for (int entry : MaterialNameEntries)
            expected << text(entry);
        for (int entry : OutcomeNameEntries)
            expected << text(entry);
        for (int entry : ThermalRowEntries)
            expected << rowName(entry);
        expected << "8295"
                 << "4500"
                 << "9000" << number("7.25") << number("0.001");
        for (const QString& s : expected)
            EXPECT_TRUE(html.contains(s.toHtmlEscaped())) << s.toStdString();
        // Each single value stands in the row its name heads: the bare numbers occur in the
        // probability tables anyway.
        const std::pair<int, QString> labelled[] = {{ThermalRowEntries[1], "2"},
                                                    {ThermalRowEntries[2], "300"},
                                                    {ThermalRowEntries[3], "1000"},
                                                    {ThermalRowEntries[4], number("0.2")},
                                                    {catalog::FissionNeutronLabel, number("2.5")},
                                                    {catalog::SourceNeutronLabel, "500"},
                                                    {catalog::HeatScaleName, number("0.004")}};
        for (const auto& [entry, value] : labelled) {
            const QString row =
                "<tr><th>" + rowName(entry).toHtmlEscaped() + "</th><td>" + value + "</td></tr>";
            EXPECT_TRUE(html.contains(row)) << row.toStdString();
        }
        EXPECT_FALSE(html.contains("None")); // every entry was found
    }
}

// The tables of a document laid out across a given width, at a printer's resolution.
struct TableLayout {
    double WidestPoints = 0;
    int BrokenLines = 0;      // lines of a cell after its first
    int BrokenInsideWord = 0; // of them, lines that start inside a word or a number
};

TableLayout LayOut(const QTextDocument& document, double widthPoints) {
    constexpr int Dpi = 1200;
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(qRound(Dpi / 0.0254));
    device.setDotsPerMeterY(qRound(Dpi / 0.0254));
    const std::unique_ptr<QTextDocument> copy(document.clone());
    QAbstractTextDocumentLayout* layout = copy->documentLayout();
    layout->setPaintDevice(&device);
    QTextFrameFormat frame = copy->rootFrame()->frameFormat();
    frame.setMargin(0);
    copy->rootFrame()->setFrameFormat(frame);
    copy->setTextWidth(widthPoints * Dpi / 72);
    TableLayout result;
    for (QTextFrame* child : copy->rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(child);
        if (!table)
            continue;
        result.WidestPoints =
            std::max(result.WidestPoints, layout->frameBoundingRect(table).width() * 72 / Dpi);
        for (int row = 0; row < table->rows(); ++row)
            for (int col = 0; col < table->columns(); ++col)
                for (auto it = table->cellAt(row, col).begin(); !it.atEnd(); ++it) {
                    const QTextBlock block = it.currentBlock();
                    for (int i = 1; i < block.layout()->lineCount(); ++i) {
                        ++result.BrokenLines;
                        const int start = block.layout()->lineAt(i).textStart();
                        // After a blank or the hyphen of a compound, a line starts a word.
                        const QChar last = block.text().at(start - 1);
                        if (!last.isSpace() && last != '-')
                            ++result.BrokenInsideWord;
                    }
                }
    }
    return result;
}

QPageLayout Page(QPageSize::PageSizeId size) {
    return QPageLayout(QPageSize(size), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10));
}

// Whatever the page, no word breaks; tables that fit across a portrait page are printed on
// one, the others on a landscape page, and only tables too wide even for that break their
// titles, between words. A3 takes them upright, A6 only with broken titles; A4 is either,
// as the font has it.
TEST(ParameterPrintout, FitsThePageWithoutBreakingAWord) {
    PhysicsParameters parameters;
    for (const char* file : Catalogues)
        for (QPageSize::PageSizeId size : {QPageSize::A3, QPageSize::A4, QPageSize::A6}) {
            SCOPED_TRACE(std::string(file) + " " + QPageSize::name(size).toStdString());
            Catalog texts = ShippedCatalogue(file);
            const QPageLayout page = Page(size);
            const double portrait = PrintoutTextWidth(page, QPageLayout::Portrait);
            const double landscape = PrintoutTextWidth(page, QPageLayout::Landscape);
            QTextDocument document;
            const QPageLayout::Orientation orientation =
                PreparePrintout(parameters.Set, texts, page, document);

            QTextDocument whole;
            whole.setHtml(ParameterSetHtml(parameters.Set, texts));
            const double wholeWidth = LayOut(whole, portrait).WidestPoints;
            const TableLayout printed =
                LayOut(document, orientation == QPageLayout::Portrait ? portrait : landscape);
            EXPECT_EQ(printed.BrokenInsideWord, 0);
            if (wholeWidth <= portrait) {
                EXPECT_EQ(orientation, QPageLayout::Portrait);
            } else {
                EXPECT_EQ(orientation, QPageLayout::Landscape);
            }
            if (wholeWidth <= landscape) {
                EXPECT_EQ(printed.BrokenLines, 0);
                EXPECT_LE(printed.WidestPoints,
                          orientation == QPageLayout::Portrait ? portrait : landscape);
            } else {
                EXPECT_GT(printed.BrokenLines, 0); // the titles that could break did
            }
            if (size == QPageSize::A3) {
                EXPECT_EQ(orientation, QPageLayout::Portrait);
            }
            if (size == QPageSize::A6) {
                EXPECT_GT(printed.BrokenLines, 0);
            }
        }
}

// What the unbroken cells prevent: titles free to break, squeezed onto a narrow page, break
// inside words ("Moderát" over "or"). It also shows that LayOut sees such a break.
TEST(ParameterPrintout, TitlesFreeToBreakOnANarrowPageBreakInsideWords) {
    PhysicsParameters parameters;
    Catalog texts = ShippedCatalogue("lang/hu/Lattisim.ini");
    QTextDocument squeezed;
    squeezed.setHtml(ParameterSetHtml(parameters.Set, texts, CellBreaks::BetweenWords));
    QTextDocument whole;
    whole.setHtml(ParameterSetHtml(parameters.Set, texts));
    const double narrow = PrintoutTextWidth(Page(QPageSize::A6), QPageLayout::Portrait);
    EXPECT_GT(LayOut(squeezed, narrow).BrokenInsideWord, 0);
    EXPECT_EQ(LayOut(whole, narrow).BrokenLines, 0);
}

TEST(ParameterPrintout, PrintingTurnsThePrinterAsThePrintoutNeeds) {
    PhysicsParameters parameters;
    TempFolder folder("printout");
    for (QPageSize::PageSizeId size : {QPageSize::A3, QPageSize::A6}) {
        SCOPED_TRACE(QPageSize::name(size).toStdString());
        Catalog texts = ShippedCatalogue("Lattisim.ini");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(folder.File("set.pdf")));
        printer.setPageLayout(Page(size));
        PrintParameterSet(parameters.Set, texts, printer);
        EXPECT_EQ(printer.pageLayout().orientation(),
                  size == QPageSize::A3 ? QPageLayout::Portrait : QPageLayout::Landscape);
        const Bytes written = ReadBytes(folder.File("set.pdf"));
        ASSERT_GT(written.size(), 1000u);
        EXPECT_EQ(std::string(written.begin(), written.begin() + 5), "%PDF-");
    }
}

} // namespace
} // namespace lattisim

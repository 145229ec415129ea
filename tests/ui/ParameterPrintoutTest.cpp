// The printable parameter set: its words come from the catalogue.

#include "params/ui/ParameterPrintout.h"

#include "params/ParameterText.h"
#include "support/CatalogEntries.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace lattisim {
namespace {

// The printout is checked against both the default catalogue and the one under lang/hu.
const char* const Catalogues[] = {"Lattisim.ini", "lang/hu/Lattisim.ini"};

Catalog ShippedCatalogue(const char* file) {
    return Catalog(std::string(LATTISIM_DATA_DIR) + "/" + file);
}

TEST(ParameterPrintout, HoldsTheWholeSetInTheCataloguesWords) {
    PhysicsParameters parameters;
    // These values are not defaults, so finding 7.25 and 0.004 shows that the printout reads the
    // set it is given.
    parameters.Set.HeatTransfer[0][6] = 7.25;
    parameters.Set.HeatScale = 0.004;
    for (const char* file : Catalogues) {
        SCOPED_TRACE(file);
        Catalog texts = ShippedCatalogue(file);
        // Each catalogue builds its own HTML, so every expected word is looked up in that same
        // catalogue.
        const QString html = ParameterSetHtml(parameters.Set, texts);
        const auto text = [&](int entry) {
            return QString::fromStdString(texts.CatalogText(entry));
        };
        // Row names lose the blanks and the colon of the editor's labels.
        const auto rowName = [&](int entry) { return text(entry).trimmed().remove(':'); };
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
        // These numbers come from the probability tables and the thermal fields. They show that
        // each part of the set is printed.
        expected << "8295"
                 << "4500"
                 << "9000"
                 << "7.25"
                 << "0.001"
                 << "1000"
                 << "0.2"
                 << "2.5"
                 << "500"
                 << "0.004";
        for (const QString& s : expected)
            EXPECT_TRUE(html.contains(s.toHtmlEscaped())) << s.toStdString();
        EXPECT_FALSE(html.contains("None")); // every entry was found
    }
}

} // namespace
} // namespace lattisim

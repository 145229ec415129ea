// The printable parameter set.

#include "params/ui/ParameterPrintout.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

TEST(ParameterPrintout, HoldsTheWholeSet) {
    PhysicsParameters parameters;
    parameters.Set.HeatTransfer[0][6] = 7.25;
    parameters.Set.HeatScale = 0.004;
    const QString html = ParameterSetHtml(parameters.Set);
    for (const char* expected : {"Lassú neutronok valószínűségei", "Gyors neutronok valószínűségei",
                                 "8295", "4500", "9000", "Hőátadási tényezők", "7.25", "0.001",
                                 "Forráshő", "1000", "0.2", "2.5", "500", "0.004", "Gőz"})
        EXPECT_TRUE(html.contains(QString::fromUtf8(expected))) << expected;
}

} // namespace
} // namespace lattisim

// The colour of text on a fill: readable wherever the lattice draws it.

#include "picture/ReadableColour.h"
#include "lattice/ColourTable.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

// Every text colour the lattice uses reads on every fill it can stand on.
TEST(ReadableColour, TextsReadOnEveryFill) {
    // For every material and every entry of its colour ramp, each of these text colours is passed
    // through ReadableOn and must reach ReadableContrast against that fill. ASSERT stops at the
    // first failing combination, and the message names it.
    const Colour preferred[] = {Rgb(0, 255, 0),   Rgb(255, 255, 255), Rgb(255, 208, 208),
                                Rgb(0, 255, 255), Rgb(255, 255, 0),   Rgb(255, 0, 255),
                                Rgb(0, 0, 0)};
    for (const CellType kind : AllMaterials)
        for (int i = 0; i < ColourRampLength; ++i) {
            const Colour fill = CellColourTable()[kind][i];
            for (const Colour colour : preferred)
                ASSERT_GE(ContrastRatio(ReadableOn(fill, colour), fill), ReadableContrast)
                    << "kind " << static_cast<int>(kind) << " entry " << i << " text " << colour;
        }
}

TEST(ReadableColour, KeepsAReadableColourElseTakesTheBetterOfBlackAndWhite) {
    struct Case {
        const char* Name;
        Colour Fill, Preferred, Expected;
    };
    // ReadableOn keeps the preferred colour when it already reads on the fill. Otherwise it
    // returns black or white, whichever contrasts more with the fill.
    const Case cases[] = {
        {"green on dark blue reads", Rgb(0, 0, 128), Rgb(0, 255, 0), Rgb(0, 255, 0)},
        {"white on bright red: black", Rgb(245, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0)},
        {"blue on dark blue: white", Rgb(0, 0, 100), Rgb(0, 0, 128), Rgb(255, 255, 255)},
        {"white on mid grey: black", Rgb(128, 128, 128), Rgb(255, 255, 255), Rgb(0, 0, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadableOn(c.Fill, c.Preferred), c.Expected) << c.Name;
    // The ratio runs from 1 for identical colours to 21 for black against white.
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(0, 0, 0), Rgb(255, 255, 255)), 21.0);
    EXPECT_DOUBLE_EQ(ContrastRatio(Rgb(12, 34, 56), Rgb(12, 34, 56)), 1.0);
}

} // namespace
} // namespace lattisim

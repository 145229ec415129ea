/*
 * Decides which text colour reads on a fill: each colour's three channels are linearised and
 * weighted into one luminance, the two luminances give a contrast ratio, and ReadableOn keeps the
 * preferred colour when that ratio reaches ReadableContrast.
 */
#include "picture/ReadableColour.h"

#include <algorithm>
#include <cmath>

namespace lattisim {

namespace {

// A channel of 0..255 on the linear scale the luminance is summed on.
double Linear(unsigned channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The low byte takes the weight 0.2126, the next byte 0.7152 and the third 0.0722.
double Luminance(Colour colour) {
    return 0.2126 * Linear(colour & 0xFF) + 0.7152 * Linear((colour >> 8) & 0xFF) +
           0.0722 * Linear((colour >> 16) & 0xFF);
}

} // namespace

double ContrastRatio(Colour a, Colour b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    // The 0.05 added to both keeps black finite: black against white gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

Colour ReadableOn(Colour fill, Colour preferred) {
    if (ContrastRatio(fill, preferred) >= ReadableContrast)
        return preferred;
    const Colour black = Rgb(0, 0, 0);
    const Colour white = Rgb(255, 255, 255);
    // On a tie black wins.
    return ContrastRatio(fill, black) >= ContrastRatio(fill, white) ? black : white;
}

} // namespace lattisim

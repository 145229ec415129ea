#pragma once

// Which colour text is drawn in on a fill: the rule every front end paints cell texts and
// swatch captions by, so that the window and the page choose alike.

#include "lattice/Cell.h"

namespace lattisim {

// The contrast ratio of two colours, 1 to 21, by the relative luminance of the web's
// accessibility guidelines.
double ContrastRatio(Colour a, Colour b);
// The contrast text on a fill needs to be read comfortably.
inline constexpr double ReadableContrast = 4.5;
// The preferred colour when it reads well on the fill, else black or white, whichever reads
// better.
Colour ReadableOn(Colour fill, Colour preferred);

} // namespace lattisim

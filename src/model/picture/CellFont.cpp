/*
 * Converts a text's summed font-unit advances into a pixel width at a given size and squeeze.
 */
#include "picture/CellFont.h"

namespace lattisim {

double CellTextWidth(std::string_view text, int pixelSize, int squeezePercent) {
    // Example: 2048 units at 9 pixels and squeeze 80 give 2048*9*80/(100*2048) = 7.2 pixels.
    return static_cast<double>(CellTextUnits(text)) * pixelSize * squeezePercent /
           (100.0 * CellFontUnitsPerEm);
}

} // namespace lattisim

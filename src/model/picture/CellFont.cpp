#include "picture/CellFont.h"

namespace lattisim {

double CellTextWidth(std::string_view text, int pixelSize, int squeezePercent) {
    long units = 0;
    for (const char c : text)
        units += CellFontAdvance(c);
    return static_cast<double>(units) * pixelSize * squeezePercent /
           (100.0 * CellFontUnitsPerEm);
}

} // namespace lattisim

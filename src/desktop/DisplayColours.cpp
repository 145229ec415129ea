/*
 * Bridges the model's packed colours and its readable-text rule to Qt's colours, and builds the
 * small label font.
 */
#include "desktop/DisplayColours.h"

#include "picture/ReadableColour.h"

namespace lattisim {

QColor ToQColor(Colour colour) {
    // Red is the lowest byte: 0x0000FF gives QColor(255, 0, 0) and 0xFF0000 gives blue.
    return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
}

QColor ReadableOn(const QColor& fill, const QColor& preferred) {
    const auto modelColour = [](const QColor& c) {
        return Rgb(static_cast<unsigned>(c.red()), static_cast<unsigned>(c.green()),
                   static_cast<unsigned>(c.blue()));
    };
    // The rule runs on model colours, so both QColors are packed first and the answer unpacked
    // again.
    return ToQColor(lattisim::ReadableOn(modelColour(fill), modelColour(preferred)));
}

QFont SmallFont() {
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(9);
    return font;
}

} // namespace lattisim

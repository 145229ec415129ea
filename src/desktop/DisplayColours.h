#pragma once

// The model's colours as Qt's, the readable-text rule for Qt's colours, and the small font of
// the plot's tick labels.

#include "lattice/Cell.h"

#include <QColor>
#include <QFont>

namespace lattisim {

// A colour of the model (0x00BBGGRR) as Qt's.
QColor ToQColor(Colour colour);

// The model's colour for text on a fill (picture/ReadableColour.h), for Qt's colours: the
// preferred one when it reads well, else black or white.
QColor ReadableOn(const QColor& fill, const QColor& preferred);

// The small sans-serif font of the plot's tick labels and buttons.
QFont SmallFont();

} // namespace lattisim

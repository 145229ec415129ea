#pragma once

// How a cell's texts are drawn so that they can be read: numbers fitted to the cell's width,
// and colours with enough contrast against the cell's fill.

#include "lattice/Cell.h"

#include <QColor>
#include <QFont>
#include <QString>

namespace lattisim {

// A colour of the model (0x00BBGGRR) as Qt's.
QColor ToQColor(Colour colour);

// The small sans-serif font of the cell texts and the plot's tick labels.
QFont CellFont(int pixelSize = 0);
inline constexpr int CellTextPixelSize = 9;
// Below this a number is no longer shrunk but written shorter.
inline constexpr int SmallestCellTextPixelSize = 7;
// The texts start this far right of the cell's left edge.
inline constexpr int CellTextIndent = 2;

// The ascent of the standard cell font: where the lines' baselines go, whatever size a text
// takes.
int CellTextAscent();

// A number as a cell draws it.
struct CellNumber {
    QString Text;
    int PixelSize = CellTextPixelSize;
};

// Fits a whole number into width pixels: the font shrinks from the standard size down to the
// smallest readable one; beyond that the number takes a compact form with three significant
// digits, then two ("3.01k", "624k", "1.2M"). Temperatures keep their whole degrees up to
// 9999.
CellNumber FitCellNumber(double value, bool temperature, int width);

// The compact form of a number with the given significant digits: "3.01k", "624k", "1.2M".
QString CompactNumber(double value, int significantDigits);

// The model's colour for text on a fill (picture/ReadableColour.h), for Qt's colours: the
// preferred one when it reads well, else black or white.
QColor ReadableOn(const QColor& fill, const QColor& preferred);

} // namespace lattisim

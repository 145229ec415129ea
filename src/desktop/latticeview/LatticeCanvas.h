#pragma once

// The lattice's picture (picture/LatticePicture.h) painted into an image at the screen's scale.
// The image is kept from one picture to the next: only the cells a refresh changed are painted
// again, then the marks over them. Fills and outlines are written straight into the image's
// pixels and the texts stamped from the cell font's glyphs, rendered once; a full repaint of the
// largest lattice costs less than a generation does.

#include "desktop/latticeview/CellGlyphs.h"
#include "picture/LatticePicture.h"

#include <QImage>
#include <QRegion>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace lattisim {

class LatticeCanvas {
public:
    LatticeCanvas();
    ~LatticeCanvas();

    // Paints what the picture's last refresh changed, at device pixels per logical pixel;
    // returns the changed area in logical pixels.
    QRegion Paint(const LatticePicture& picture, double scale);
    // The painted lattice, with the device pixel ratio set.
    const QImage& Image() const { return Image_; }

private:
    // A cell's square in device pixels, and how thick its outline is there; the texts stay in
    // [Left + Line, Right) x [Top + Line, Bottom).
    struct DeviceSquare {
        int Left, Top, Right, Bottom, Line;
    };
    DeviceSquare SquareOf(const CellPicture& cell) const;
    // A text's composed coverage and the device pixel its box starts at.
    struct PlacedText {
        const CellGlyphs::Glyph* Shape;
        int Left, Top;
    };
    PlacedText Place(const PictureText& text);
    // Paints a cell; where the canvas already shows it with the same square, fill and outline,
    // only the lines whose text differs.
    void PaintCell(std::size_t index, const CellPicture& cell);
    void PaintWholeCell(const CellPicture& cell);
    void PaintText(const PictureText& text, std::uint32_t fill, const DeviceSquare& square);
    void PaintMark(const PictureMark& mark);
    void FillDevice(int left, int top, int right, int bottom, std::uint32_t pixel);
    int Device(double logical) const {
        return static_cast<int>(std::floor(logical * Scale_ + 0.5));
    }
    int Device(int logical) const {
        return WholeScale_ ? logical * WholeScale_ : Device(static_cast<double>(logical));
    }
    // The shades from the fill (no coverage) to the ink (full coverage), one per coverage level.
    using ShadeRow = std::array<std::uint32_t, CellGlyphs::CoverageLevels>;
    const ShadeRow& Shades(std::uint32_t ink, std::uint32_t fill);

    QImage Image_;
    // The image's pixels, row after row, while a paint goes on.
    std::uint32_t* Pixels_ = nullptr;
    int Stride_ = 0;
    int Width_ = 0;
    int Height_ = 0;
    // The cells as the image shows them.
    std::vector<CellPicture> Painted_;
    double Scale_ = 0;
    // The scale when it is a whole number (the usual case), else 0.
    int WholeScale_ = 0;
    CellGlyphs Glyphs_;
    struct ShadeTable;
    std::vector<ShadeTable> ShadeTables_;
};

} // namespace lattisim

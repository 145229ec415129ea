/*
 * Renders a LatticePicture into a 32-bit RGB QImage that is kept across calls, writing pixels
 * directly through a raw pointer that is set only inside Paint. Paint chooses between a full
 * repaint and repainting only the picture's changed cells. Painted_ records what each cell
 * currently shows, so PaintCell can redraw just the text lines that differ. Cells draw only their
 * top and left outline, fills go through FillDevice, texts are stamped from glyph coverage through
 * cached ink-to-fill shade rows, and marks are drawn last over everything. Logical coordinates
 * become device pixels through Device, by exact multiplication when the scale is whole.
 */
#include "desktop/latticeview/LatticeCanvas.h"

#include "picture/CellFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace lattisim {

namespace {

// A model colour (0x00BBGGRR) as a pixel of the image.
std::uint32_t Pixel(Colour colour) {
    // Swaps the red and blue bytes and sets full alpha for Format_RGB32: 0x00123456 becomes
    // 0xFF563412.
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// Above this many changed cells one rectangle around them is cheaper to hand on than the cells.
constexpr std::size_t MostSeparateCells = 64;

// The colour-pair tables kept: a lattice filled by temperature shows a few hundred pairs.
constexpr std::size_t ShadeTableCount = 2048;

} // namespace

struct LatticeCanvas::ShadeTable {
    // All ones marks a slot whose shades were never computed, so the first lookup landing there
    // fills it.
    std::uint64_t Key = ~std::uint64_t{0};
    ShadeRow Shades{};
};

LatticeCanvas::LatticeCanvas() : ShadeTables_(ShadeTableCount) {}

LatticeCanvas::~LatticeCanvas() = default;

// Fills the half-open device rectangle [left, right) x [top, bottom), clipped to the image; an
// empty or fully clipped rectangle writes nothing. It needs Pixels_, so it works only during
// Paint.
void LatticeCanvas::FillDevice(int left, int top, int right, int bottom, std::uint32_t pixel) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, Width_);
    bottom = std::min(bottom, Height_);
    if (left >= right || top >= bottom)
        return;
    // One row filled, the others copied from it.
    std::uint32_t* first = Pixels_ + static_cast<std::ptrdiff_t>(top) * Stride_ + left;
    const auto width = static_cast<std::size_t>(right - left);
    std::fill_n(first, width, pixel);
    for (std::uint32_t* row = first + Stride_; row < first + (bottom - top) * Stride_; row += Stride_)
        std::memcpy(row, first, width * sizeof(std::uint32_t));
}

const LatticeCanvas::ShadeRow& LatticeCanvas::Shades(std::uint32_t ink, std::uint32_t fill) {
    // Ink goes in the high half and fill in the low half, so each pair has its own key.
    const std::uint64_t key = (std::uint64_t{ink} << 32) | fill;
    // The top 11 bits of the multiplied key pick one of the 2048 slots; a pair mapping to a slot
    // that holds another pair overwrites it, so the returned row is valid only until a later call
    // maps to the same slot.
    ShadeTable& table = ShadeTables_[(key * 0x9E3779B97F4A7C15ull) >> 53];
    if (table.Key != key) {
        table.Key = key;
        constexpr int Full = CellGlyphs::CoverageLevels - 1;
        for (int level = 0; level <= Full; ++level) {
            std::uint32_t pixel = 0xFF000000u;
            for (const int shift : {0, 8, 16}) {
                const int from = static_cast<int>((fill >> shift) & 0xFF);
                const int to = static_cast<int>((ink >> shift) & 0xFF);
                // Adding half of Full toward the sign of the difference makes the truncating
                // division round to nearest, so per channel level 0 yields exactly the fill and
                // level Full exactly the ink.
                const int mixed = from + ((to - from) * level + (to > from ? Full / 2 : -Full / 2)) / Full;
                pixel |= static_cast<std::uint32_t>(mixed) << shift;
            }
            table.Shades[static_cast<std::size_t>(level)] = pixel;
        }
    }
    return table.Shades;
}

QRegion LatticeCanvas::Paint(const LatticePicture& picture, double scale) {
    // The image covers the logical size at device scale, rounded up and at least one pixel: 301
    // logical pixels at scale 1.5 become 452.
    const QSize size(std::max(1, static_cast<int>(std::ceil(picture.Width() * scale))),
                     std::max(1, static_cast<int>(std::ceil(picture.Height() * scale))));
    // The first Paint is always whole, since the empty image's size never matches a size of at
    // least one; that also fills Painted_ before PaintCell indexes it.
    const bool whole = picture.WholeChanged() || scale != Scale_ || Image_.size() != size;
    Scale_ = scale;
    WholeScale_ = scale == std::floor(scale) ? static_cast<int>(scale) : 0;
    if (Image_.size() != size)
        Image_ = QImage(size, QImage::Format_RGB32);
    Image_.setDevicePixelRatio(scale);
    Pixels_ = reinterpret_cast<std::uint32_t*>(Image_.bits());
    // Stride counts pixels, not bytes, because the pixel pointers step by whole rows.
    Stride_ = static_cast<int>(Image_.bytesPerLine() / 4);
    Width_ = Image_.width();
    Height_ = Image_.height();

    QRegion changed;
    const auto& cells = picture.Cells();
    if (whole) {
        Image_.fill(Pixel(picture.Background()));
        // Painted_ takes every cell, so later calls compare each changed cell against what the
        // image shows.
        Painted_ = cells;
        for (const CellPicture& cell : cells)
            PaintWholeCell(cell);
        changed = QRegion(0, 0, picture.Width(), picture.Height());
    } else if (!picture.ChangedCells().empty()) {
        // Each cell's own square: its right and lower edges are its neighbours'.
        std::vector<QRect> squares;
        squares.reserve(picture.ChangedCells().size());
        for (const int i : picture.ChangedCells()) {
            const CellPicture& cell = cells[static_cast<std::size_t>(i)];
            PaintCell(static_cast<std::size_t>(i), cell);
            squares.emplace_back(cell.Left, cell.Top, cell.Size, cell.Size);
        }
        // For example, 100 scattered changed cells become one bounding rectangle, while 10 stay as
        // 10 squares.
        if (squares.size() > MostSeparateCells) {
            int left = squares[0].left(), top = squares[0].top();
            int right = squares[0].right(), bottom = squares[0].bottom();
            for (const QRect& square : squares) {
                left = std::min(left, square.left());
                top = std::min(top, square.top());
                right = std::max(right, square.right());
                bottom = std::max(bottom, square.bottom());
            }
            // QRect's right and bottom are inclusive, so the two-point constructor gives exactly
            // the bounding box of the squares.
            changed = QRegion(QRect(QPoint(left, top), QPoint(right, bottom)));
        } else {
            changed.setRects(squares.data(), static_cast<int>(squares.size()));
        }
    }
    // Marks are drawn after the cells on every call, because repainted cells may have covered
    // them.
    for (const PictureMark& mark : picture.Marks())
        PaintMark(mark);
    // The pointer is cleared so that no pixel write can happen outside Paint.
    Pixels_ = nullptr;
    return changed;
}

LatticeCanvas::DeviceSquare LatticeCanvas::SquareOf(const CellPicture& cell) const {
    const int left = Device(cell.Left);
    // The outline is as thick as one logical pixel's device width, at least 1: at scale 1.5 it is
    // 1 pixel at Left 3 (Device 5 to 6) but 2 pixels at Left 4 (6 to 8).
    return {left, Device(cell.Top), Device(cell.Left + cell.Size), Device(cell.Top + cell.Size),
            std::max(1, Device(cell.Left + 1) - left)};
}

LatticeCanvas::PlacedText LatticeCanvas::Place(const PictureText& text) {
    const CellGlyphs::Glyph& shape = Glyphs_.Text(text, Scale_);
    // The text's X is floored rather than rounded, and the glyph's own offsets move the box from
    // the pen position to its top-left corner.
    return {&shape, static_cast<int>(std::floor(text.X * Scale_)) + shape.Left,
            Device(int{text.Baseline}) + shape.Top};
}

void LatticeCanvas::PaintCell(std::size_t index, const CellPicture& cell) {
    CellPicture& painted = Painted_[index];
    const bool sameSquare = painted.Left == cell.Left && painted.Top == cell.Top &&
                            painted.Size == cell.Size && painted.Fill == cell.Fill &&
                            painted.Border == cell.Border && painted.Dashed == cell.Dashed;
    // A cell that looks the same is listed because a mark left it: it is painted anew.
    if (!sameSquare || painted == cell) {
        PaintWholeCell(cell);
        painted = cell;
        return;
    }
    // The same square: the old text is wiped out with the fill and the new one drawn.
    const DeviceSquare square = SquareOf(cell);
    const std::uint32_t fill = Pixel(cell.Fill);
    // Only lines that differ are touched; each old box is wiped inside the outline before the new
    // text is stamped over the fill.
    for (std::size_t k = 0; k < cell.Lines.size(); ++k) {
        if (painted.Lines[k] == cell.Lines[k])
            continue;
        if (painted.Lines[k].Length) {
            const PlacedText old = Place(painted.Lines[k]);
            // The old text's box is clipped to the square's inside, so the wipe never reaches the
            // outline.
            FillDevice(std::max(old.Left, square.Left + square.Line),
                       std::max(old.Top, square.Top + square.Line),
                       std::min(old.Left + old.Shape->Width, square.Right),
                       std::min(old.Top + old.Shape->Height, square.Bottom), fill);
        }
        if (cell.Lines[k].Length)
            PaintText(cell.Lines[k], fill, square);
    }
    painted = cell;
}

void LatticeCanvas::PaintWholeCell(const CellPicture& cell) {
    const DeviceSquare square = SquareOf(cell);
    const auto [left, top, right, bottom, line] = square;
    const std::uint32_t fill = Pixel(cell.Fill);
    const std::uint32_t border = Pixel(cell.Border);
    if (!cell.Dashed) {
        // The top outline band comes first: line rows across the full width of the square.
        FillDevice(left, top, right, top + line, border);
        // One row of the left outline and the fill, copied down the square.
        const int clippedLeft = std::max(left, 0);
        const int clippedRight = std::min(right, Width_);
        const int from = std::max(top + line, 0);
        const int to = std::min(bottom, Height_);
        if (clippedLeft < clippedRight && from < to) {
            std::uint32_t* first = Pixels_ + static_cast<std::ptrdiff_t>(from) * Stride_;
            // The left band takes the first line pixels of the row; clipping on both sides keeps a
            // partly visible cell within the image.
            std::fill(first + clippedLeft, first + std::min(left + line, clippedRight), border);
            std::fill(first + std::max(left + line, clippedLeft), first + clippedRight, fill);
            const auto bytes = static_cast<std::size_t>(clippedRight - clippedLeft) * 4;
            for (int y = from + 1; y < to; ++y)
                std::memcpy(Pixels_ + static_cast<std::ptrdiff_t>(y) * Stride_ + clippedLeft,
                            first + clippedLeft, bytes);
        }
    } else {
        // The dashed interior starts inside the outline, leaving the top and left bands to the
        // dash loop.
        FillDevice(left + line, top + line, right, bottom, fill);
        // Along the outline, logical pixel by logical pixel: drawn, or the fill.
        for (int along = 0; along < cell.Size; ++along) {
            const std::uint32_t pixel = DashDrawn(along) ? border : fill;
            // Each logical pixel along the edge maps to its own device span, so dashes fall on
            // whole logical pixels at any scale.
            FillDevice(Device(cell.Left + along), top, Device(cell.Left + along + 1), top + line,
                       pixel);
            FillDevice(left, Device(cell.Top + along), left + line, Device(cell.Top + along + 1),
                       pixel);
        }
    }
    for (const PictureText& text : cell.Lines)
        if (text.Length)
            PaintText(text, fill, square);
}

void LatticeCanvas::PaintText(const PictureText& text, std::uint32_t fill,
                              const DeviceSquare& square) {
    const PlacedText placed = Place(text);
    const CellGlyphs::Glyph& shape = *placed.Shape;
    // A glyph with no width draws nothing.
    if (shape.Width == 0)
        return;
    const ShadeRow& shades = Shades(Pixel(text.Ink), fill);
    const int x0 = placed.Left;
    const int y0 = placed.Top;
    // The box is clipped to the square's inside and to the image, and the coverage pointer below
    // starts at the same clipped offset within the glyph.
    const int left = std::max(x0, square.Left + square.Line);
    const int right = std::min({x0 + shape.Width, square.Right, Width_});
    const int top = std::max(y0, square.Top + square.Line);
    const int bottom = std::min({y0 + shape.Height, square.Bottom, Height_});
    if (left >= right)
        return;
    // Under the text's box lies only the cell's fill, which no coverage leaves as it is.
    const std::uint8_t* coverage = shape.Coverage.data() +
                                   static_cast<std::ptrdiff_t>(top - y0) * shape.Width +
                                   (left - x0);
    std::uint32_t* row = Pixels_ + static_cast<std::ptrdiff_t>(top) * Stride_ + left;
    const int width = right - left;
    // If clipping leaves top at or below bottom, the loop runs no rows; each coverage value
    // indexes the shade row directly, so it must stay below CoverageLevels.
    for (int y = top; y < bottom; ++y, coverage += shape.Width, row += Stride_) {
#pragma GCC unroll 4
        for (int i = 0; i < width; ++i)
            row[i] = shades[coverage[i]];
    }
}

void LatticeCanvas::PaintMark(const PictureMark& mark) {
    const int left = Device(mark.Left);
    const int top = Device(mark.Top);
    const int right = Device(mark.Right);
    const int bottom = Device(mark.Bottom);
    // The thickness follows the same rule as a cell's outline, measured from the mark's left edge.
    const int thickness = std::max(1, Device(mark.Left + mark.Thickness) - left);
    const std::uint32_t ink = Pixel(mark.Ink);
    // Four bands inside [left, right) x [top, bottom) are drawn: top, bottom, left and right. Each
    // is capped, so a mark thinner than two thicknesses comes out solid instead of running past
    // its edges.
    FillDevice(left, top, right, std::min(bottom, top + thickness), ink);
    FillDevice(left, std::max(top, bottom - thickness), right, bottom, ink);
    FillDevice(left, top, std::min(right, left + thickness), bottom, ink);
    FillDevice(std::max(left, right - thickness), top, right, bottom, ink);
}

} // namespace lattisim

#pragma once

// What the lattice view shows, as a description every front end paints: for each cell its
// square, fill, outline and two texts; the marks drawn over the cells; and which cells changed
// since the picture was last brought up to date, so that a front end repaints only those.
//
// A cell is drawn as the square [Left, Left + Size) x [Top, Top + Size): its top row and left
// column are the outline, in Border (every third and fourth pixel left out when Dashed), the
// rest is the fill, and the texts go over the fill, cut at its edges. The right and lower
// neighbours draw the other two sides. Marks come after the cells.

#include "lattice/LatticeModel.h"
#include "picture/CellText.h"
#include "picture/LatticeViewOptions.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace lattisim {

struct CellPicture {
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Size = 0;
    Colour Fill = 0;
    Colour Border = 0;
    bool Dashed = false;
    // The upper and the lower line; a line of length 0 is not drawn.
    std::array<PictureText, 2> Lines{};
    friend bool operator==(const CellPicture&, const CellPicture&) = default;
};

// Whether the pixel at a position along a dashed outline is drawn.
inline bool DashDrawn(int along) {
    return along % 4 < 2;
}

// What a mark shows.
enum class MarkKind : std::uint8_t {
    Selected,  // the outline of the cell under the pointer, in the cell's border colour
    Rectangle, // the rectangle a Shift drag will fill
    Failure,   // the cell where the run failed, until the failure is acknowledged
};

// A frame over the cells: the pixels of [Left, Right) x [Top, Bottom) within Thickness of its
// edge.
struct PictureMark {
    MarkKind Kind = MarkKind::Selected;
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;
    std::int32_t Thickness = 1;
    Colour Ink = 0;
    friend bool operator==(const PictureMark&, const PictureMark&) = default;
};

// The colours of the marks; no material's fill has them.
inline constexpr Colour FailureMarkColour = Rgb(255, 140, 0);
inline constexpr int FailureMarkThickness = 3;
inline constexpr Colour RectangleMarkColour = Rgb(255, 255, 0);
inline constexpr int RectangleMarkThickness = 2;

// Where the marks are, as the view and the run know it.
struct LatticeMarks {
    std::optional<CellPos> Selected;
    std::optional<CellPos> Failed;
    // The two corners of a rectangle being outlined.
    std::optional<CellPos> RectangleFrom;
    CellPos RectangleTo;
};

// The picture of one cell of a lattice of the pitch.
CellPicture PictureOfCell(const Cell& cell, int pitch, const LatticeViewOptions& options);

class LatticePicture {
public:
    // Brings the picture up to the model, the view's options and the marks.
    void Refresh(const LatticeModel& model, const LatticeViewOptions& options,
                 const LatticeMarks& marks);
    // The next refresh reports every cell as changed.
    void Invalidate() { Whole_ = true; }

    int RowCount() const { return Rows_; }
    int ColCount() const { return Cols_; }
    // The size of the drawn lattice, and the colour around and between the cells.
    int Width() const { return Width_; }
    int Height() const { return Height_; }
    Colour Background() const { return Background_; }

    // The cells row by row.
    const std::vector<CellPicture>& Cells() const { return Cells_; }
    const CellPicture& CellAt(int row, int col) const {
        return Cells_[static_cast<std::size_t>(row * Cols_ + col)];
    }
    const std::vector<PictureMark>& Marks() const { return Marks_; }

    // What the last refresh changed: everything (the lattice's size or the view's options, or
    // after Invalidate), or the cells listed, row-major indexes into Cells(); the marks are drawn
    // over again after them.
    bool WholeChanged() const { return WholeChanged_; }
    const std::vector<int>& ChangedCells() const { return Changed_; }

private:
    void AddCellsUnder(const PictureMark& mark);

    int Rows_ = 0;
    int Cols_ = 0;
    int Width_ = 0;
    int Height_ = 0;
    int Pitch_ = 0;
    Colour Background_ = 0;
    LatticeViewOptions Options_;
    bool Whole_ = true;
    bool WholeChanged_ = true;
    // The cells as the pictures were made from them, to skip the cells nothing happened to.
    std::vector<Cell> Sources_;
    std::vector<CellPicture> Cells_;
    std::vector<PictureMark> Marks_;
    std::vector<int> Changed_;
    std::vector<std::uint8_t> ChangedFlags_;
};

} // namespace lattisim

/*
 * Turns lattice cells into CellPictures and keeps a whole-lattice picture that a front end
 * repaints a piece at a time. PictureOfCell picks the fill, the outline and either two text lines
 * or one centred letter from the cell and the view options. Refresh compares the model's shape,
 * the background and the options with what it stored last time. It rebuilds only the cells whose
 * source or picture differs, places the selection, rectangle and failure marks, and lists the
 * changed cells. Refresh must run before CellAt, Cells or ChangedCells are read, since it sets the
 * row and column counts they index by.
 */
#include "picture/LatticePicture.h"

#include "picture/CellFont.h"
#include "picture/ReadableColour.h"
#include "picture/TemperatureRamps.h"

#include <algorithm>
#include <cmath>

namespace lattisim {

namespace {

// ReadableOn for the few pairs of fill and preferred colour a lattice shows, remembered: the
// contrast takes powers, and a picture asks for two colours per cell.
Colour CachedReadableOn(Colour fill, Colour preferred) {
    struct Entry {
        std::uint64_t Key = ~std::uint64_t{0};
        Colour Chosen = 0;
    };
    constexpr std::size_t Slots = 1024;
    // Each thread has its own table, so no locking is needed and entries are never shared across
    // threads.
    thread_local std::array<Entry, Slots> cache;
    // Fill goes in the high 32 bits and the preferred colour in the low bits, so each pair gives
    // its own key.
    const std::uint64_t key = (std::uint64_t{fill} << 32) | preferred;
    // Shifting the 64-bit product right by 54 leaves 10 bits, 0 to 1023, so the index always fits
    // Slots; two pairs that land in one slot simply replace each other.
    Entry& entry = cache[(key * 0x9E3779B97F4A7C15ull) >> 54];
    if (entry.Key != key)
        entry = {key, ReadableOn(fill, preferred)};
    return entry.Chosen;
}

} // namespace

CellPicture PictureOfCell(const Cell& cell, int pitch, const LatticeViewOptions& options) {
    // A byte beyond the materials is drawn as steam.
    const CellType kind = IsMaterial(cell.Kind) ? cell.Kind : CellType::Steam;
    CellPicture picture;
    picture.Left = cell.Corners[0].x;
    picture.Top = cell.Corners[0].y;
    picture.Size = pitch;
    // A temperature fill ignores the stored FillColor, and both text inks below are chosen against
    // whichever fill results.
    picture.Fill = options.FillByTemperature
                       ? TemperatureColour(CellColourTable(), kind, cell.Temperature)
                       : cell.FillColor;
    picture.Border = cell.BorderColor;
    picture.Dashed = cell.BorderStyle != 0;

    const int size = CellTextPixelSize(pitch);
    const int inset = CellTextInset(pitch);
    const int room = CellTextRoom(pitch);
    const int capHeight = static_cast<int>(
        std::lround(static_cast<double>(size) * CellFontCapHeight / CellFontUnitsPerEm));
    PictureText& upper = picture.Lines[0];
    PictureText& lower = picture.Lines[1];
    Colour upperPreferred = FastNumberColour;
    if (options.LettersOnly) {
        // The letter alone, in the middle of the cell.
        const MaterialLetter letter = LetterOf(kind);
        const int letterSize = LoneLetterPixelSize(pitch);
        // A kind whose letter is a space leaves Length at 0, so no text is drawn, though size, ink
        // and position are still set.
        if (letter.Letter != ' ') {
            upper.Chars[0] = letter.Letter;
            upper.Length = 1;
        }
        upper.PixelSize = static_cast<std::uint8_t>(letterSize);
        upper.Ink = CachedReadableOn(picture.Fill, letter.Preferred);
        const long width = CellTextUnits(upper.Text()) * letterSize / CellFontUnitsPerEm;
        const long letterCap =
            std::lround(static_cast<double>(letterSize) * CellFontCapHeight / CellFontUnitsPerEm);
        // Centres the letter in the pitch - 1 pixels inside the left and top outline. For pitch 21
        // and width 8, X = Left + 1 + 6 = Left + 7. With a cap height of 10 the baseline is Top +
        // 1 + 15 = Top + 16, leaving 5 rows above the cap and 5 below.
        upper.X = static_cast<std::int16_t>(picture.Left + 1 + (pitch - 1 - width) / 2);
        upper.Baseline = static_cast<std::int16_t>(picture.Top + 1 + (pitch - 1 + letterCap) / 2);
        return picture;
    }
    if (options.ShowTemperatures) {
        const MaterialLetter letter = LetterOf(kind);
        if (letter.Letter != ' ') {
            upper.Chars[0] = letter.Letter;
            upper.Length = 1;
        }
        upper.PixelSize = static_cast<std::uint8_t>(size);
        upperPreferred = letter.Preferred;
        // The letter goes on the upper line with its material's preferred colour, and the
        // temperature on the lower line.
        lower = FitCellNumber(cell.Temperature, true, room, size, options.Mark);
    } else {
        // Without temperatures the fast count is shown above the slow count.
        upper = FitCellNumber(cell.FastCount, false, room, size, options.Mark);
        lower = FitCellNumber(cell.SlowCount, false, room, size, options.Mark);
    }
    // The upper line starts from FastNumberColour unless a letter replaced it; the lower line
    // always starts from SecondLineColour.
    upper.Ink = CachedReadableOn(picture.Fill, upperPreferred);
    lower.Ink = CachedReadableOn(picture.Fill, SecondLineColour);
    upper.X = lower.X = static_cast<std::int16_t>(picture.Left + inset);
    // For pitch 30, inset 2 and cap height 8, the upper baseline is Top + 12 and the lower is Top
    // + 26.
    upper.Baseline = static_cast<std::int16_t>(picture.Top + 2 * inset + capHeight);
    lower.Baseline = static_cast<std::int16_t>(picture.Top + pitch - 2 * inset);
    return picture;
}

void LatticePicture::Refresh(const LatticeModel& model, const LatticeViewOptions& options,
                             const LatticeMarks& marks) {
    const Colour background = CellColourTable()[CellType::Empty][0];
    // Any change of shape, pitch, drawn size, background or a displayed option makes every cell
    // stale, as does Invalidate. Mark is included because it changes how the numbers are written.
    const bool whole = Whole_ || Rows_ != model.RowCount || Cols_ != model.ColCount ||
                       Pitch_ != model.Pitch || Width_ != model.Width || Height_ != model.Height ||
                       Background_ != background ||
                       Options_.ShowTemperatures != options.ShowTemperatures ||
                       Options_.FillByTemperature != options.FillByTemperature ||
                       Options_.LettersOnly != options.LettersOnly || Options_.Mark != options.Mark;
    Rows_ = model.RowCount;
    Cols_ = model.ColCount;
    Pitch_ = model.Pitch;
    Width_ = model.Width;
    Height_ = model.Height;
    Background_ = background;
    Options_ = options;
    // The Invalidate request is used up here; WholeChanged_ keeps the result for the front end
    // until the next Refresh.
    Whole_ = false;
    WholeChanged_ = whole;
    Changed_.clear();
    const std::size_t count = static_cast<std::size_t>(Rows_ * Cols_);
    if (whole) {
        // A full rebuild resets every stored source and picture, so no entry from an earlier shape
        // is ever compared.
        Sources_.assign(count, Cell{});
        Cells_.assign(count, CellPicture{});
    }
    // Flags are kept per cell, so a cell changed both by its contents and by a mark is listed
    // once, in row-major order.
    ChangedFlags_.assign(count, 0);

    for (int r = 0; r < Rows_; ++r)
        for (int c = 0; c < Cols_; ++c) {
            const std::size_t i = static_cast<std::size_t>(r * Cols_ + c);
            const Cell& cell = model.CoreLattice[r][c];
            // An unchanged source cell skips building a picture. A changed cell whose picture
            // comes out identical is still not reported.
            if (!whole && Sources_[i] == cell)
                continue;
            Sources_[i] = cell;
            CellPicture picture = PictureOfCell(cell, Pitch_, Options_);
            if (!whole && picture == Cells_[i])
                continue;
            Cells_[i] = picture;
            ChangedFlags_[i] = 1;
        }

    std::vector<PictureMark> drawn;
    const auto inLattice = [&](const CellPos& pos) {
        return pos.Row >= 0 && pos.Row < Rows_ && pos.Col >= 0 && pos.Col < Cols_;
    };
    // Marks are placed from the freshly updated Cells_, and only when their cell lies inside the
    // lattice.
    if (marks.Selected && inLattice(*marks.Selected)) {
        const CellPicture& cell = CellAt(marks.Selected->Row, marks.Selected->Col);
        // The frame spans Size + 1 pixels, so it also covers the neighbours' first row and column,
        // which draw this cell's right and lower sides.
        drawn.push_back({MarkKind::Selected, cell.Left, cell.Top, cell.Left + cell.Size + 1,
                         cell.Top + cell.Size + 1, 1, cell.Border});
    }
    if (marks.RectangleFrom && inLattice(*marks.RectangleFrom) && inLattice(marks.RectangleTo)) {
        const CellPos from = *marks.RectangleFrom;
        const CellPos to = marks.RectangleTo;
        const CellPicture& first =
            CellAt(std::min(from.Row, to.Row), std::min(from.Col, to.Col));
        const CellPicture& last = CellAt(std::max(from.Row, to.Row), std::max(from.Col, to.Col));
        // The frame starts one pixel inside the first cell's outline and ends at the last cell's
        // far edge. The min/max corners cover the same cells whichever corner the drag began from.
        drawn.push_back({MarkKind::Rectangle, first.Left + 1, first.Top + 1,
                         last.Left + last.Size, last.Top + last.Size, RectangleMarkThickness,
                         RectangleMarkColour});
    }
    if (marks.Failed && inLattice(*marks.Failed)) {
        const CellPicture& cell = CellAt(marks.Failed->Row, marks.Failed->Col);
        drawn.push_back({MarkKind::Failure, cell.Left, cell.Top, cell.Left + cell.Size + 1,
                         cell.Top + cell.Size + 1, FailureMarkThickness, FailureMarkColour});
    }
    // A mark that moves or goes leaves cells to be drawn again where it was, and the cells it
    // comes to are drawn again before it.
    if (!whole && drawn != Marks_) {
        for (const PictureMark& mark : Marks_)
            AddCellsUnder(mark);
        for (const PictureMark& mark : drawn)
            AddCellsUnder(mark);
    }
    Marks_ = std::move(drawn);

    // After a whole change Changed_ stays empty, and the front end repaints everything from
    // WholeChanged.
    if (!whole)
        for (std::size_t i = 0; i < count; ++i)
            if (ChangedFlags_[i])
                Changed_.push_back(static_cast<int>(i));
}

// Tests every cell against the mark with inclusive ends, so a cell whose square only touches the
// frame's edge is repainted too. The cost grows with the cell count for each mark.
void LatticePicture::AddCellsUnder(const PictureMark& mark) {
    // A square's outline reaches the first pixel of its right and lower neighbours.
    for (std::size_t i = 0; i < Cells_.size(); ++i) {
        const CellPicture& cell = Cells_[i];
        if (cell.Left <= mark.Right && mark.Left <= cell.Left + cell.Size &&
            cell.Top <= mark.Bottom && mark.Top <= cell.Top + cell.Size)
            ChangedFlags_[i] = 1;
    }
}

} // namespace lattisim

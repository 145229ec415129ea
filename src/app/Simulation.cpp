#include "app/Simulation.h"

namespace lattisim {

Simulation::Simulation(const std::string& historyPath)
    : Model_(StartupLattice()), History_(historyPath), Driver_(*Model_, Random_) {
    Driver_.History = &History_;
}

void Simulation::BeginGesture() {
    Model_->Drawing = true;
}

void Simulation::EndGesture() {
    Model_->Drawing = false;
}

void Simulation::PaintCell(const CellPos& pos) {
    Model_->SetCellKind(pos, Model_->PaintKind);
}

void Simulation::ChoosePaintKind(CellType kind) {
    if (kind <= ctDetector)
        Model_->PaintKind = kind;
}

std::optional<CellPos> Simulation::SelectCell(const CellPos& pos) {
    LatticeModel& model = *Model_;
    const CellPos old = model.SelectedCell;
    std::optional<CellPos> left;
    // A loaded layout may name a cell outside the size in use; its outline is cleared all
    // the same, but there is nothing on screen to redraw.
    if (old.Row >= 0 && old.Row < MaxLatticeRows && old.Col >= 0 && old.Col < MaxLatticeCols) {
        model.CoreLattice[old.Row][old.Col].BorderColor = 0;
        if (old.Row < model.RowCount && old.Col < model.ColCount)
            left = old;
    }
    model.SelectedCell = pos;
    model.CoreLattice[pos.Row][pos.Col].BorderColor = Rgb(255, 0, 0);
    return left;
}

IoResult Simulation::LoadLayout(const std::string& path) {
    return Model_->LoadLayoutFile(path);
}

void Simulation::ResizeLattice(int pitch, bool clear) {
    Model_->ResizeLattice(pitch);
    if (clear)
        Model_->ClearLattice();
}

} // namespace lattisim

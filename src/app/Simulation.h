#pragma once

#include "app/HistoryFile.h"
#include "app/SimulationDriver.h"
#include "core/LatticeModel.h"
#include "core/Random.h"

#include <memory>
#include <optional>
#include <string>

namespace lattisim {

// The one simulation the window program runs: the lattice model, the random generator, the
// history file and the driver, all built before any widget and alive as long as the window.
// Every change the user makes to the lattice's cells or size goes through the editing
// operations below, so that they can be recorded or undone in one place.
class Simulation {
public:
    // The start-up lattice, a generator still to be seeded, and the history at historyPath.
    explicit Simulation(const std::string& historyPath);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    LatticeModel& Model() { return *Model_; }
    const LatticeModel& Model() const { return *Model_; }
    RandomGenerator& Random() { return Random_; }
    HistoryFile& History() { return History_; }
    SimulationDriver& Driver() { return Driver_; }
    const SimulationDriver& Driver() const { return Driver_; }

    // A mouse gesture on the lattice: from the press of a button to its release (or to a
    // move that shows the button is no longer held). Painting happens only inside one.
    void BeginGesture();
    void EndGesture();
    bool InGesture() const { return Model_->Drawing; }
    // Puts the chosen material into a cell.
    void PaintCell(const CellPos& pos);
    // The material painting puts into cells; steam cannot be chosen.
    void ChoosePaintKind(CellType kind);
    // Moves the red outline to a cell; returns the cell it left, when that one is in use.
    std::optional<CellPos> SelectCell(const CellPos& pos);
    // Replaces lattice, editing state and physics with a layout file's; a refused file
    // changes nothing.
    IoResult LoadLayout(const std::string& path);
    // A new cell size (limited to 20..60), the cells keeping their content by row and
    // column; with clear, every cell in use becomes empty at 20 degrees.
    void ResizeLattice(int pitch, bool clear);

private:
    std::unique_ptr<LatticeModel> Model_;
    RandomGenerator Random_;
    HistoryFile History_;
    SimulationDriver Driver_;
};

} // namespace lattisim

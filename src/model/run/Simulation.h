#pragma once

#include "lattice/LatticeModel.h"
#include "lattice/LayoutFile.h"
#include "lattice/Random.h"
#include "run/HistoryFile.h"
#include "run/LatticeEdit.h"
#include "run/SimulationDriver.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lattisim {

// The one simulation the window program runs: the lattice model, the editing state (the
// material being painted, the selected cell, a gesture in progress), the random generator, the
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
    // What a saved layout keeps of the editing.
    const LayoutEditing& Editing() const { return Editing_; }
    CellType PaintKind() const { return Editing_.PaintKind; }
    CellPos SelectedCell() const { return Editing_.SelectedCell; }

    // Told of every finished step with what it changed, so that the window can keep it for
    // undo. A step is one gesture (press to release), a clear, a load, a new cell size, or a
    // run from Start, Continue or One step to the moment it stops.
    std::function<void(LatticeEdit)> EditRecorded;

    // A run is one step: everything it changes (both arrays, the clock and statistics, the
    // ratio estimator, the history), and every edit made while it goes on, is taken back at
    // once. StartRun begins the step with the reset of Start (clock 0, no neutron, 20 degrees,
    // a fresh ratio estimate, the history emptied, its records kept in the step); BeginRun
    // begins it for Continue or One step (nothing when it has begun already); EndRun reports it.
    void StartRun();
    void BeginRun();
    void EndRun();
    bool InRun() const { return Run_.has_value(); }

    // Names the layout as the user drew it: every edit, a load included (within a run too),
    // gives it a number never used before, and undo and redo give back the number of the state
    // they return to. A run alone leaves it. A front end compares it with the number it saw
    // when the layout was last saved or loaded.
    std::uint64_t LayoutVersion() const { return LayoutVersion_; }

    // A mouse gesture on the lattice: from the press of a button to its release (or to a
    // move that shows the button is no longer held). Painting happens only inside one, and
    // all it paints is one step.
    void BeginGesture();
    void EndGesture();
    bool InGesture() const { return Editing_.Drawing; }
    // A gesture's step is still being recorded: nothing may be undone meanwhile.
    bool EditInProgress() const { return Gesture_.has_value(); }
    // Puts the chosen material into a cell; outside a gesture it is a step of its own.
    void PaintCell(const CellPos& pos);
    // Puts the chosen material into every cell in use of the rectangle with the two corners,
    // in either order.
    void FillRectangle(const CellPos& corner, const CellPos& opposite);
    // The material painting puts into cells; steam cannot be chosen.
    void ChoosePaintKind(CellType kind);
    // Moves the red outline to a cell; returns the cell it left, when that one is in use.
    std::optional<CellPos> SelectCell(const CellPos& pos);
    // Replaces lattice, editing state and physics with a layout file's, and starts its run
    // afresh (clock 0, no generation counted, the history emptied); a refused file changes
    // nothing.
    IoResult LoadLayout(const std::string& path);
    // The same from a layout image; name is used in the message.
    IoResult LoadLayout(std::span<const std::uint8_t> bytes, const std::string& name);
    // The layout file image of the lattice, the editing state and the physics, and the same
    // written to a file.
    std::vector<std::uint8_t> SaveLayout() const;
    IoResult SaveLayoutFile(const std::string& path) const;
    // A new cell size (limited to 20..60), the cells keeping their content by row and
    // column; with clear, every cell in use becomes empty at 20 degrees (the red outline
    // stays).
    void ResizeLattice(int pitch, bool clear);
    // Every cell in use empty at 20 degrees; the cell size and the red outline stay.
    void ClearLattice();

    // Put the model back as a recorded step found it, or as it left it. Fails only when the
    // history file cannot be put back; everything else is then back all the same.
    IoResult Undo(const LatticeEdit& edit);
    IoResult Redo(const LatticeEdit& edit);

private:
    // A step that may move the run (a run, a load), from its beginning: the lattice, where the
    // run stood, and the history's records beyond those the step will leave in the file.
    struct WholeStep {
        LatticeSnapshot Lattice;
        RunPoint Point;
        std::size_t HistoryShared = 0;
        std::vector<HistoryRecord> HistoryBefore;
        std::uint64_t Layout = 0; // the layout's version when the step began
    };
    std::optional<WholeStep> Run_;
    std::uint64_t LayoutVersion_ = 0;
    std::uint64_t LastLayoutVersion_ = 0; // the largest number given so far

    std::unique_ptr<LatticeModel> Model_;
    LayoutEditing Editing_;
    RandomGenerator Random_;
    HistoryFile History_;
    SimulationDriver Driver_;
    std::optional<GestureRecorder> Gesture_;

    // Ends the gesture's recording and reports its step.
    void FinishGesture();
    // Every cell in use empty at 20 degrees, the red outline where it was.
    void ClearKeepingOutline();
    // Reports the step from the snapshot to the model as it is now, if anything changed.
    void Record(const LatticeSnapshot& before, bool withOutline);
    // Reports a step, unless a run goes on: the run's step takes it in.
    void Record(LatticeEdit edit);

    WholeStep BeginWholeStep() const;
    LatticeEdit FinishWholeStep(WholeStep step, StepKind kind, bool withOutline) const;
    // Empties the history file, keeping in the step the records it held when the step began.
    void EmptyHistory(WholeStep& step);
    IoResult ApplyRun(const RunChange& change, bool after);
};

} // namespace lattisim

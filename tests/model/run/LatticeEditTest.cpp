// Steps of editing the lattice as the simulation records them, and their undo and redo.

#include "run/LatticeEdit.h"
#include "TestFiles.h"
#include "run/Simulation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lattisim {
namespace {

using namespace test;

// Everything of a model that an edit may touch.
struct ModelState {
    explicit ModelState(const Simulation& simulation)
        : Core(std::make_unique<LatticeArray>(simulation.Model().CoreLattice)),
          Next(std::make_unique<LatticeArray>(simulation.Model().NextLattice)),
          Geometry(LatticeGeometry::Of(simulation.Model())), PaintKind(simulation.PaintKind()),
          TemperatureFeedback(simulation.Model().TemperatureFeedback),
          Parameters(simulation.Model().Parameters), Selected(simulation.SelectedCell()) {}
    std::unique_ptr<LatticeArray> Core;
    std::unique_ptr<LatticeArray> Next;
    LatticeGeometry Geometry;
    CellType PaintKind;
    bool TemperatureFeedback;
    PhysicsParameters Parameters;
    CellPos Selected;
};

// Where two states differ, or empty when they are the same.
std::string Difference(const ModelState& a, const ModelState& b) {
    for (int r = 0; r < MaxLatticeRows; ++r)
        for (int c = 0; c < MaxLatticeCols; ++c) {
            if (!((*a.Core)[r][c] == (*b.Core)[r][c]))
                return "cell " + std::to_string(r) + "," + std::to_string(c);
            if (!((*a.Next)[r][c] == (*b.Next)[r][c]))
                return "next cell " + std::to_string(r) + "," + std::to_string(c);
        }
    if (!(a.Geometry == b.Geometry))
        return "size";
    if (a.PaintKind != b.PaintKind || a.TemperatureFeedback != b.TemperatureFeedback)
        return "material or feedback";
    if (!(a.Parameters.Set == b.Parameters.Set) ||
        a.Parameters.EnrichmentPresets != b.Parameters.EnrichmentPresets ||
        a.Parameters.ModeratorPresets != b.Parameters.ModeratorPresets)
        return "physics";
    if (!(a.Selected == b.Selected))
        return "selected cell";
    return {};
}

// A simulation whose lattice has been run for a while: populations, heat and steam differ from
// cell to cell and from the next-state array, and a cell beyond the size in use holds uranium
// that a smaller cell size brings back into view.
struct WorkedSimulation {
    Simulation Sim{""};
    std::vector<LatticeEdit> Steps;
    TempFolder Folder{"edit"};

    WorkedSimulation() {
        LatticeModel& model = Model();
        for (int r = 3; r < 12; ++r)
            for (int c = 3; c < 14; ++c)
                model.SetCellKind({r, c},
                                  (r + c) % 3 == 0 ? CellType::Uranium : CellType::Moderator);
        model.SetCellKind({7, 8}, CellType::Source);
        model.SetCellKind({9, 12}, CellType::Detector);
        model.SetCellPopulation({6, 6}, true, 5000);
        RandomGenerator random(12345);
        RunState run;
        for (int i = 0; i < 8; ++i)
            model.GenerationStep(run, random);
        model.SetCellKind({22, 35}, CellType::Uranium);
        Sim.SelectCell({4, 5});
        Sim.EditRecorded = [this](LatticeEdit edit) { Steps.push_back(std::move(edit)); };
    }
    LatticeModel& Model() { return Sim.Model(); }

    // A layout file of another lattice: its own cell size, outline, material, feedback and
    // physics.
    std::string OtherLayout(int pitch) {
        Simulation other("");
        LatticeModel& model = other.Model();
        model.ResizeLattice(pitch);
        model.SetCellKind({1, 2}, CellType::Absorber);
        model.SetCellPopulation({1, 2}, false, 77);
        other.ChoosePaintKind(CellType::Detector);
        model.TemperatureFeedback = false;
        model.Parameters.Set.CoolingFactor *= 2;
        model.Parameters.Set.EnrichmentIndex = 2;
        other.SelectCell({2, 3});
        const std::string path = Folder.File("other" + std::to_string(pitch) + ".mnt");
        EXPECT_TRUE(other.SaveLayoutFile(path));
        return path;
    }
};

struct EditFixture : ::testing::Test, WorkedSimulation {};

// Each step of the whole layout is one recorded step; undo gives back the model exactly as it
// was, redo exactly as the step left it, as often as they alternate.
TEST(LatticeEdit, WholeLayoutStepsAreUndoneAndRedoneExactly) {
    struct Case {
        const char* Name;
        int StartPitch;
        std::function<void(WorkedSimulation&)> Step;
    };
    const Case cases[] = {
        {"clear", MinPitch, [](WorkedSimulation& f) { f.Sim.ClearLattice(); }},
        {"larger cells", MinPitch, [](WorkedSimulation& f) { f.Sim.ResizeLattice(40, false); }},
        {"smaller cells bring hidden ones into use", 40,
         [](WorkedSimulation& f) { f.Sim.ResizeLattice(MinPitch, false); }},
        {"new size and clear", 30, [](WorkedSimulation& f) { f.Sim.ResizeLattice(25, true); }},
        {"load larger cells", MinPitch,
         [](WorkedSimulation& f) { ASSERT_TRUE(f.Sim.LoadLayout(f.OtherLayout(30))); }},
        {"load smaller cells", 40,
         [](WorkedSimulation& f) { ASSERT_TRUE(f.Sim.LoadLayout(f.OtherLayout(MinPitch))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        WorkedSimulation f;
        f.Model().ResizeLattice(c.StartPitch);
        const ModelState before(f.Sim);
        c.Step(f);
        const ModelState after(f.Sim);
        ASSERT_NE(Difference(before, after), "");
        ASSERT_EQ(f.Steps.size(), 1u);
        for (int round = 0; round < 2; ++round) {
            f.Sim.Undo(f.Steps[0]);
            EXPECT_EQ(Difference(ModelState(f.Sim), before), "") << "undo " << round;
            f.Sim.Redo(f.Steps[0]);
            EXPECT_EQ(Difference(ModelState(f.Sim), after), "") << "redo " << round;
        }
    }
}

TEST_F(EditFixture, LoadTakesTheLayoutsPhysicsAndUndoTakesThemBack) {
    const PhysicsParameters before = Model().Parameters;
    ASSERT_TRUE(Sim.LoadLayout(OtherLayout(30)));
    EXPECT_EQ(Model().Parameters.Set.CoolingFactor, 2 * before.Set.CoolingFactor);
    EXPECT_FALSE(Model().TemperatureFeedback);
    Sim.Undo(Steps.at(0));
    EXPECT_EQ(Model().Parameters.Set, before.Set);
    EXPECT_TRUE(Model().TemperatureFeedback);
    EXPECT_EQ(Sim.PaintKind(), CellType::Empty);
    EXPECT_EQ(Model().Pitch, MinPitch);
    // Only the outline taken back is red.
    EXPECT_EQ(Model().CoreLattice[4][5].BorderColor, Rgb(255, 0, 0));
    EXPECT_EQ(Model().CoreLattice[2][3].BorderColor, 0u);
}

// Undoing a step takes back only what it changed: what was set since in other ways stays.
TEST_F(EditFixture, UndoLeavesWhatTheStepDidNotChange) {
    Sim.ResizeLattice(30, false);
    Model().Parameters.SetRodPosition(60);
    Model().TemperatureFeedback = false;
    Sim.ChoosePaintKind(CellType::Source);
    const PhysicsParameters withRod = Model().Parameters;
    Sim.Undo(Steps.at(0));
    EXPECT_EQ(Model().Pitch, MinPitch);
    EXPECT_EQ(Model().Parameters.Set, withRod.Set);
    EXPECT_FALSE(Model().TemperatureFeedback);
    EXPECT_EQ(Sim.PaintKind(), CellType::Source);
}

TEST_F(EditFixture, RefusedLoadAndStepsThatChangeNothingAreNoSteps) {
    WriteBytes(Folder.File("broken.mnt"), Bytes(1000, 7));
    EXPECT_FALSE(Sim.LoadLayout(Folder.File("broken.mnt")));
    Sim.ResizeLattice(MinPitch, false);
    // A right-button gesture paints nothing.
    Sim.BeginGesture();
    Sim.EndGesture();
    // Repainting a cell with the material it has changes nothing.
    Sim.ChoosePaintKind(CellType::Uranium);
    Sim.PaintCell({2, 2});
    ASSERT_EQ(Steps.size(), 1u);
    Sim.BeginGesture();
    Sim.PaintCell({2, 2});
    Sim.EndGesture();
    EXPECT_EQ(Steps.size(), 1u);
}

TEST_F(EditFixture, ClearEmptiesEveryCellInUseAtTwentyDegreesAndKeepsSizeAndOutline) {
    Model().ResizeLattice(30);
    const Cell hidden = Model().CoreLattice[22][35];
    Sim.ClearLattice();
    EXPECT_EQ(Model().Pitch, 30);
    for (int r = 0; r < Model().RowCount; ++r)
        for (int c = 0; c < Model().ColCount; ++c) {
            SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
            const Cell& cell = Model().CoreLattice[r][c];
            ASSERT_EQ(cell.Kind, CellType::Empty);
            ASSERT_EQ(cell.Temperature, CoolantTemperature);
            ASSERT_EQ(cell.FastCount + cell.SlowCount, 0);
            ASSERT_EQ(cell.SteamFraction, 0);
        }
    EXPECT_EQ(Model().CoreLattice[4][5].BorderColor, Rgb(255, 0, 0));
    EXPECT_EQ(Model().CoreLattice[22][35], hidden);
}

// A gesture's step holds the cells it painted, as they were before it first painted them and
// as it last left them; what a run changed meanwhile, and where the pointer is, stay.
TEST_F(EditFixture, GestureIsOneStepOfTheCellsItPainted) {
    const ModelState before(Sim);
    Sim.ChoosePaintKind(CellType::Absorber);
    Sim.BeginGesture();
    Sim.PaintCell({5, 5});
    Sim.SelectCell({5, 6});
    Sim.PaintCell({5, 6});
    RandomGenerator random(7);
    RunState run;
    Model().GenerationStep(run, random);
    const Cell ranOn = Model().CoreLattice[6][6];
    Sim.PaintCell({5, 5}); // again, after the run
    const Cell painted = Model().CoreLattice[5][5];
    Sim.SelectCell({8, 9});
    Sim.EndGesture();
    ASSERT_EQ(Steps.size(), 1u);
    EXPECT_EQ(Steps[0].Cells.size(), 2u);

    Sim.Undo(Steps[0]);
    for (const CellPos pos : {CellPos{5, 5}, CellPos{5, 6}}) {
        Cell expected = (*before.Core)[pos.Row][pos.Col];
        expected.BorderColor = 0; // the outline has moved on
        EXPECT_EQ(Model().CoreLattice[pos.Row][pos.Col], expected) << pos.Col;
        EXPECT_EQ(Model().NextLattice[pos.Row][pos.Col], (*before.Next)[pos.Row][pos.Col]);
    }
    EXPECT_EQ(Model().CoreLattice[6][6], ranOn);
    EXPECT_EQ(Sim.SelectedCell(), (CellPos{8, 9}));
    EXPECT_EQ(Model().CoreLattice[8][9].BorderColor, Rgb(255, 0, 0));
    Sim.Redo(Steps[0]);
    EXPECT_EQ(Model().CoreLattice[5][5], painted);
    EXPECT_EQ(Model().CellKind({5, 6}), CellType::Absorber);
}

TEST_F(EditFixture, RectangleFillPaintsTheCellsInUseBetweenTheCornersInOneStep) {
    Sim.ChoosePaintKind(CellType::Detector);
    for (const auto& [corner, opposite] :
         {std::pair{CellPos{2, 3}, CellPos{4, 6}}, std::pair{CellPos{4, 6}, CellPos{2, 3}}}) {
        const ModelState before(Sim);
        Steps.clear();
        Sim.FillRectangle(corner, opposite);
        ASSERT_EQ(Steps.size(), 1u);
        for (int r = 0; r < MaxLatticeRows; ++r)
            for (int c = 0; c < MaxLatticeCols; ++c) {
                SCOPED_TRACE(std::to_string(r) + "," + std::to_string(c));
                if (r >= 2 && r <= 4 && c >= 3 && c <= 6)
                    ASSERT_EQ(Model().CellKind({r, c}), CellType::Detector);
                else
                    ASSERT_EQ(Model().CoreLattice[r][c], (*before.Core)[r][c]);
            }
        Sim.Undo(Steps[0]);
        EXPECT_EQ(Difference(ModelState(Sim), before), "");
    }
    // Corners beyond the size in use reach only its cells.
    Sim.FillRectangle({Model().RowCount - 2, Model().ColCount - 2}, {40, 60});
    EXPECT_EQ(Model().CellKind({Model().RowCount - 1, Model().ColCount - 1}), CellType::Detector);
    EXPECT_EQ(Model().CellKind({22, 35}), CellType::Uranium);
}

} // namespace
} // namespace lattisim

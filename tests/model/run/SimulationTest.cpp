// The simulation the window runs: what it is built with, and its editing operations.

#include "run/Simulation.h"

#include <gtest/gtest.h>

namespace lattisim {
namespace {

TEST(Simulation, StartsWithTheStartupLatticeAndADriverBoundToItAndToTheHistory) {
    // A path in a folder that does not exist shows that construction only records the history
    // path: the file is neither created nor opened.
    Simulation simulation("/nonexistent/Ndata.dta");
    const LatticeModel& model = simulation.Model();
    EXPECT_EQ(model.ColCount, 28);
    EXPECT_EQ(model.RowCount, 19);
    EXPECT_TRUE(model.TemperatureFeedback);
    EXPECT_EQ(model.MaxUraniumTemperature, CoolantTemperature);
    // Comparing addresses shows the driver is bound to the simulation's own model, generator and
    // history, not to copies of them.
    EXPECT_EQ(&simulation.Driver().Model, &simulation.Model());
    EXPECT_EQ(&simulation.Driver().Random, &simulation.Random());
    EXPECT_EQ(simulation.Driver().History, &simulation.History());
    EXPECT_EQ(simulation.History().Path(), "/nonexistent/Ndata.dta");
    EXPECT_FALSE(simulation.History().IsOpen());
}

TEST(Simulation, PaintingPutsTheChosenMaterialAndSteamCannotBeChosen) {
    Simulation simulation("");
    simulation.ChoosePaintKind(CellType::Uranium);
    // Steam is refused as a paint kind, so the uranium chosen just before stays chosen.
    simulation.ChoosePaintKind(CellType::Steam);
    EXPECT_EQ(simulation.PaintKind(), CellType::Uranium);
    simulation.BeginGesture();
    EXPECT_TRUE(simulation.InGesture());
    simulation.PaintCell({3, 4});
    simulation.EndGesture();
    EXPECT_FALSE(simulation.InGesture());
    EXPECT_EQ(simulation.Model().CellKind({3, 4}), CellType::Uranium);
    // Painting writes the kind into the next-state array as well as the core lattice.
    EXPECT_EQ(simulation.Model().NextLattice[3][4].Kind, CellType::Uranium);
}

TEST(Simulation, SelectingACellMovesTheRedOutlineAndNamesTheCellToRedraw) {
    struct Case {
        const char* Name;
        CellPos Before;
        bool BeforeOnScreen;
    };
    // A layout may carry a selected cell beyond the size in use: its outline goes, but
    // there is nothing to redraw.
    for (const Case& c : {Case{"in use", {2, 3}, true}, Case{"beyond the size", {22, 35}, false}}) {
        Simulation simulation("");
        LatticeModel& model = simulation.Model();
        simulation.SelectCell(c.Before);
        ASSERT_EQ(model.CoreLattice[c.Before.Row][c.Before.Col].BorderColor, Rgb(255, 0, 0));
        // SelectCell returns the previous cell to redraw only when it lies within the size in use;
        // for {22, 35} it returns nothing, yet that cell's red outline is still cleared.
        const auto left = simulation.SelectCell({5, 6});
        EXPECT_EQ(left.has_value(), c.BeforeOnScreen) << c.Name;
        if (left) {
            EXPECT_EQ(*left, c.Before) << c.Name;
        }
        EXPECT_EQ(model.CoreLattice[c.Before.Row][c.Before.Col].BorderColor, 0u) << c.Name;
        EXPECT_EQ(model.CoreLattice[5][6].BorderColor, Rgb(255, 0, 0)) << c.Name;
        EXPECT_EQ(simulation.SelectedCell(), (CellPos{5, 6})) << c.Name;
    }
}

TEST(Simulation, ResizingKeepsTheCellsUnlessTheyAreToBeCleared) {
    // Each pass starts from a fresh simulation, so the moderator at 2,2 is kept through the change
    // to pitch 40 unless clear is true.
    for (const bool clear : {false, true}) {
        Simulation simulation("");
        simulation.Model().SetCellKind({2, 2}, CellType::Moderator);
        simulation.ResizeLattice(40, clear);
        EXPECT_EQ(simulation.Model().Pitch, 40);
        EXPECT_EQ(simulation.Model().CellKind({2, 2}),
                  clear ? CellType::Empty : CellType::Moderator)
            << clear;
    }
}

} // namespace
} // namespace lattisim

#pragma once

#include "lattice/Cell.h"
#include "lattice/GenerationWorkspace.h"
#include "lattice/NeutronFate.h"
#include "lattice/Random.h"
#include "lattice/RunState.h"
#include "physics/ParameterSet.h"

#include <array>
#include <cstdint>
#include <memory>

namespace lattisim {

class BoilingScale;

// Neutron populations up to this size are drawn neutron by neutron; larger ones advance by
// expected values.
inline constexpr double MovingThreshold = 50;
inline constexpr double CoolantTemperature = 20;
inline constexpr double MeltingLimit = 3000.0;
// The largest magnitude a neutron population, heat content or temperature may reach in a run.
// Far above anything a core computes, and far enough below the largest double that the sums of
// a generation stay finite.
inline constexpr double NumberRangeLimit = 1e300;
// What the minimum temperature extremes hold until a generation has measured them: far above
// the temperatures of a working core.
inline constexpr double UnmeasuredMinimumTemperature = 32200.0;
// Where a generation's search for the extremes starts: a lattice without uranium reports these.
inline constexpr double UraniumMinimumSearchStart = MeltingLimit + 1;
inline constexpr int MinPitch = 20;
inline constexpr int MaxPitch = 60;
// The pixel area of the main window's lattice: 28 columns and 19 rows at the smallest pitch.
inline constexpr int StartupLatticeWidth = 540;
inline constexpr int StartupLatticeHeight = 365;

// The reactor core: the two lattice arrays, the size in use, the physics parameters and the
// statistics of the last generation. What only editing or a view needs (the material being
// painted, the selected cell, the colouring shown) lives with the Simulation and the views; the
// layout file gathers it from there (LayoutFile.h). No window, no globals: a test may hold as
// many independent cores as it likes.
class LatticeModel {
public:
    // A lattice fitted to a pixel area of the given size, every cell empty at 20 degrees.
    LatticeModel(int width, int height);

    // The current state, and the buffer in which a generation builds the next one.
    LatticeArray CoreLattice{};
    LatticeArray NextLattice{};

    int NominalWidth; // the pixel area every resize starts from
    int NominalHeight;
    int Width = 0; // pixel size of the drawn lattice: (ColCount - 1) * Pitch
    int Height = 0;
    std::int32_t Pitch = MinPitch; // cell pitch in pixels
    std::int32_t RowCount = 0; // rows in use, the outer row just outside the drawn area included
    std::int32_t ColCount = 0;

    bool TemperatureFeedback = false; // temperature feedback on
    double FissionHeat = 0;           // heat released by fission in the last generation
    double MaxUraniumTemperature = 0; // uranium temperature extremes of the last generation
    double MinUraniumTemperature = UnmeasuredMinimumTemperature;
    double MaxModeratorTemperature = 0; // moderator temperature extremes
    double MinModeratorTemperature = UnmeasuredMinimumTemperature;
    double MaxSteamFraction = 0; // largest steam fraction of a moderator cell
    double FastLeak = 0;
    double SlowLeak = 0;
    double SourceEmitted = 0;
    double FastDetected = 0;
    double SlowDetected = 0;
    // The detectors' count of the generation, as the run's ratio estimate takes it.
    double DetectedTotal = 0;

    PhysicsParameters Parameters;

    // Plain reads of CoreLattice.
    CellType CellKind(const CellPos& pos) const { return At(CoreLattice, pos).Kind; }
    double CellPopulation(const CellPos& pos, bool fast) const;
    double CellEnergy(const CellPos& pos) const { return At(CoreLattice, pos).Energy; }
    double CellTemperature(const CellPos& pos) const { return At(CoreLattice, pos).Temperature; }
    double CellSteam(const CellPos& pos) const { return At(CoreLattice, pos).SteamFraction; }

    // Left, right, up, down; Row -1 where there is none. The outer row and column are never
    // named as a neighbour of an inner cell.
    std::array<CellPos, 4> Neighbours(const CellPos& pos) const;
    // Outline of the cell that holds the pixel (x, y).
    std::array<Point, 4> CellOutline(int x, int y) const;

    void InitCell(const CellPos& pos);
    void SetCellKind(const CellPos& pos, CellType kind);
    void SetCellPopulation(const CellPos& pos, bool fast, double n);
    void SetCellTemperature(const CellPos& pos, double t);
    void SetCellEnergy(const CellPos& pos, double e);
    // Stores e as the heat content and derives temperature, steam and moderator/steam.
    void DeriveState(LatticeArray& lattice, const CellPos& pos, double e) const;
    // Stores t as the temperature and derives heat content and moderator/steam; the material
    // tested is the one in CoreLattice.
    void SetTemperatureWithBoiling(LatticeArray& lattice, const CellPos& pos, double t) const;

    // One neutron generation with its thermal passes. False when a failure stopped the run
    // (found now, or left unacknowledged from before: then nothing changes). A generation
    // that melts or boils through is completed; one whose numbers leave the range
    // (FailureOutOfRange) is not: the lattice and the statistics stay as they were before it.
    bool GenerationStep(RunState& run, RandomGenerator& random);

    double NeutronTotal(bool fast) const;
    // The reset of a new run: no neutron, heat of 20 degrees, no detector count.
    void ResetForStart();

    // Sets the pitch (limited to 20..60) and fits rows and columns to the nominal area; cells
    // keep their content by row and column.
    void ResizeLattice(int pitch);
    // Makes every cell in use empty at 20 degrees.
    void ClearLattice();
    // How often the table of the cells' neighbours was built: once for every new size.
    long NeighbourTableBuilds() const { return NeighbourTableBuilds_; }

    static Cell& At(LatticeArray& lattice, const CellPos& pos) { return lattice[pos.Row][pos.Col]; }
    static const Cell& At(const LatticeArray& lattice, const CellPos& pos) {
        return lattice[pos.Row][pos.Col];
    }

    // Probability that a fast (or slow) neutron in the cell meets the outcome; a hot moderator
    // slows neutron down less while the feedback is on.
    double OutcomeProbability(const CellPos& pos, bool fast, Outcome outcome) const;
    // The expected share that leaks towards the absent neighbour d.
    double EdgeLeak(const std::array<CellPos, 4>& neighbours, int d, bool fast, double start,
                    double moving) const;

private:
    struct Probabilities {
        double Pass, Fission, Absorb, SlowDown;
    };
    // Where the neutron of one cell end up in this generation. Each population sets its own
    // moves, or clears them where it adds to them: the compiler would clear the whole at once
    // with a slow string store.
    struct CellFlow {
        double FastStay = 0;
        double SlowStay = 0;
        double Heat = 0; // fission heat
        std::array<double, 4> FastOut;
        std::array<double, 4> SlowOut;
    };

    void FitToPitch(int pitch);
    // Probabilities of the table rows, divided out: [fast][kind][outcome].
    using RowProbabilityTable = std::array<ByMaterial<ByOutcome<double>>, 2>;
    RowProbabilityTable RowProbabilities() const;
    Probabilities OutcomeProbabilities(const Cell& cell, bool fast,
                                       const RowProbabilityTable& rows) const;
    // The same for a cell given by its material, temperature and steam content.
    Probabilities OutcomeProbabilities(CellType kind, double temperature, double steam, bool fast,
                                       const RowProbabilityTable& rows) const;
    // What the neutron pass adds up over the cells.
    struct NeutronTotals {
        double FissionHeat = 0;
        double FastLeak = 0;
        double SlowLeak = 0;
        double SourceEmitted = 0;
        double FastDetected = 0;
        double SlowDetected = 0;
    };
    // Moves the neutron of every cell that holds some. Cells are flat workspace indices.
    void NeutronPass(RandomGenerator& random);
    // Draws: whether a population of the cell is drawn neutron by neutron. Without, the cell's
    // flow never leaves the function and the compiler keeps it in registers.
    template <bool Draws>
    void AdvanceCell(int cell, NeutronTotals& totals, RandomGenerator& random);
    // Fast or slow as a template argument: each is used once, and inlined with its tests of
    // the kind of population settled.
    template <bool Fast, bool Draws>
    void AdvancePopulation(int cell, CellFlow& flow, NeutronTotals& totals,
                           RandomGenerator& random);
    template <bool Fast>
    void AdvanceByExpectation(int cell, double n, CellFlow& flow, NeutronTotals& totals,
                              RandomGenerator& random);
    template <bool Fast>
    void DrawPopulation(int cell, int count, CellFlow& flow, RandomGenerator& random);
    void HeatExchangePass();
    // The workspace's conductances between plain cells, found again when the materials or the
    // parameters have changed.
    void FindPlainConductances();
    // The heat flows of a cell towards those of its four neighbours where either side holds
    // steam (a steam fraction of -0 counts), into the workspace.
    void FindMixedFlows(int cell);
    // Cools the cells, reads their heat contents, finds the extremes and the failures, and
    // writes the cells' new state into both lattices.
    void CoolingAndStatePass(RunState& run);
    // Heat capacity of a cell, mixed by steam content for the moderator family.
    double MixedCapacity(CellType kind, double steam) const;
    // Heat conductance between a cell (k, s) and its neighbour (kn, sn).
    double Conductance(CellType k, double s, CellType kn, double sn) const;
    struct DerivedState {
        double Temperature;
        double SteamFraction;
        CellType Kind;
    };
    // What a heat content makes of a cell of the given material (see DeriveState).
    DerivedState StateFromEnergy(CellType kind, double e) const;
    struct CooledState {
        bool Cooled = false; // moderator family and empty cells are cooled
        double Energy = 0;   // the heat content after cooling
        double Removed = 0;  // what cooling took away
        DerivedState State{};
    };
    // A cell of the next lattice cooled and read, the moderator family on the given scale.
    CooledState CoolAndRead(CellType kind, double e, const BoilingScale& boiling) const;

    // Before every generation: the tables when the parameters have changed, the neighbour
    // table when the size has, and the workspace loaded from the lattices.
    void PrepareGeneration();
    // Everything a generation derives from the parameters alone.
    void BuildTables();
    void BuildNeighbourTable();
    void LoadWorkspace();
    // Puts the current lattice back as it was loaded, and copies it whole into the next one.
    void UndoGeneration();

    // The parameter set the tables were built from; compared byte for byte, so that any
    // change (a NaN, the sign of a zero) rebuilds them.
    ParameterSet TablesFor_{};
    bool TablesBuilt_ = false;
    RowProbabilityTable RowProbability_{};
    // The conductance between two materials with no steam content: [neighbour kind][kind].
    ByMaterial<ByMaterial<double>> KindConductance_{};
    // Whether every flow between two equally hot cells (a difference of +0) is +0 itself, as it
    // is for conductances of at least 0: a lattice at rest then exchanges only zeros, which
    // change nothing but a heat content of -0 that receives one.
    bool EvenFlowsArePlusZero_ = false;
    // How a neutron of a material whose probabilities do not depend on the cell is drawn:
    // [fast][kind].
    std::array<ByMaterial<FateBounds>, 2> DrawBounds_{};
    std::array<ByMaterial<FateLookup>, 2> DrawLookup_{};
    // The fission yield split into its whole part and the fraction drawn for one more neutron.
    double YieldWhole_ = 0;
    double YieldFraction_ = 0;
    // Whether the whole part is at least +0, as adding the yields of a tally at once needs.
    bool YieldIsPlain_ = false;
    // Whether the yields of the largest drawn population, added to +0, stay exact.
    bool TallyYieldsFit_ = false;
    // The capacity a heat content is divided by outside the moderator family.
    ByMaterial<double> ReadingCapacity_{};
    // Cooling: the share of the heat content kept, and what is added towards 20 degrees.
    double CoolingKeep_ = 0;
    ByMaterial<double> CoolingTarget_{};

    NeighbourTable NeighbourIndex_;
    long NeighbourTableBuilds_ = 0;
    GenerationWorkspace Work_;
};

// The lattice the program starts with, in the window and in the runner alike: fitted to the
// main window's lattice area at the smallest pitch, every cell empty at the coolant
// temperature, default physics, temperature feedback on, and the temperature extremes shown
// before the first generation at the coolant temperature.
std::unique_ptr<LatticeModel> StartupLattice();

} // namespace lattisim

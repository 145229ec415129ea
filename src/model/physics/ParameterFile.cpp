/*
 * Turns a ParameterSet into its fixed 648-byte image and back, and reads and writes .prb files
 * that hold that image alone. Encode and Decode walk the offsets of ParameterFile.h field by field
 * in the same order, with the le:: helpers doing each conversion, so a set that is encoded and
 * then decoded compares equal to the one it came from. Loading refuses a file in three steps
 * (exact size, finite reals, then FindPhysicsProblem) and copies the decoded set into the target
 * only after all three pass.
 */
#include "physics/ParameterFile.h"

#include "text/LittleEndian.h"

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace lattisim::paramrecord {

namespace {

// The reals lie in one run from HeatTransferOffset up to the four 32-bit fields that end the
// image, so there are (648 - 128 - 16) / 8 = 63 of them; the assertion below ties this count to
// the layout.
constexpr std::size_t RealCount = (Size - HeatTransferOffset - 16) / 8; // 49 + 7 + 7 reals
static_assert(HeatTransferOffset + RealCount * 8 == EnrichmentIndexOffset);

// A row takes 8 bytes, one 16-bit count per outcome in the order of Outcome's values, so material
// k's row starts 8 * k bytes into its table.
void PutRow(std::uint8_t* p, const ProbRow& row) {
    for (int o = 0; o < OutcomeCount; ++o)
        le::PutU16(p + 2 * o, row[o]);
}

ProbRow GetRow(const std::uint8_t* p) {
    ProbRow row{};
    for (int o = 0; o < OutcomeCount; ++o)
        row[o] = le::GetU16(p + 2 * o);
    return row;
}

} // namespace

// out must hold at least Size bytes; the offsets tile the image without gaps, so after the
// clearing every byte is written by exactly one field.
void Encode(const ParameterSet& set, std::uint8_t* out) {
    std::memset(out, 0, Size);
    for (int k = 0; k < CellTypeCount; ++k) {
        PutRow(out + FastProbOffset + 8 * k, set.FastProb[k]);
        PutRow(out + SlowProbOffset + 8 * k, set.SlowProb[k]);
    }
    PutRow(out + RodFastProbOffset, set.RodFastProb);
    PutRow(out + RodSlowProbOffset, set.RodSlowProb);
    // Row-major, first index outer: HeatTransfer[1][2] lands at 128 + (7 + 2) * 8 = 200.
    for (int i = 0; i < CellTypeCount; ++i)
        for (int j = 0; j < CellTypeCount; ++j)
            le::PutF64(out + HeatTransferOffset + (7 * i + j) * 8, set.HeatTransfer[i][j]);
    for (int k = 0; k < CellTypeCount; ++k)
        le::PutF64(out + HeatCapacityOffset + 8 * k, set.HeatCapacity[k]);
    le::PutF64(out + FissionNeutronCountOffset, set.FissionNeutronCount);
    le::PutF64(out + FissionHeatOffset, set.FissionHeat);
    le::PutF64(out + BoilingPointOffset, set.BoilingPoint);
    le::PutF64(out + BoilingHeatOffset, set.BoilingHeat);
    le::PutF64(out + CoolingFactorOffset, set.CoolingFactor);
    le::PutF64(out + SourceNeutronCountOffset, set.SourceNeutronCount);
    le::PutF64(out + HeatScaleOffset, set.HeatScale);
    le::PutI32(out + EnrichmentIndexOffset, set.EnrichmentIndex);
    le::PutI32(out + ModeratorIndexOffset, set.ModeratorIndex);
    le::PutI32(out + RodPositionOffset, set.RodPosition);
    le::PutU32(out + PaddingOffset, set.Padding);
}

ParameterSet Decode(const std::uint8_t* in) {
    ParameterSet set;
    for (int k = 0; k < CellTypeCount; ++k) {
        set.FastProb[k] = GetRow(in + FastProbOffset + 8 * k);
        set.SlowProb[k] = GetRow(in + SlowProbOffset + 8 * k);
    }
    set.RodFastProb = GetRow(in + RodFastProbOffset);
    set.RodSlowProb = GetRow(in + RodSlowProbOffset);
    for (int i = 0; i < CellTypeCount; ++i)
        for (int j = 0; j < CellTypeCount; ++j)
            set.HeatTransfer[i][j] = le::GetF64(in + HeatTransferOffset + (7 * i + j) * 8);
    for (int k = 0; k < CellTypeCount; ++k)
        set.HeatCapacity[k] = le::GetF64(in + HeatCapacityOffset + 8 * k);
    set.FissionNeutronCount = le::GetF64(in + FissionNeutronCountOffset);
    set.FissionHeat = le::GetF64(in + FissionHeatOffset);
    set.BoilingPoint = le::GetF64(in + BoilingPointOffset);
    set.BoilingHeat = le::GetF64(in + BoilingHeatOffset);
    set.CoolingFactor = le::GetF64(in + CoolingFactorOffset);
    set.SourceNeutronCount = le::GetF64(in + SourceNeutronCountOffset);
    set.HeatScale = le::GetF64(in + HeatScaleOffset);
    set.EnrichmentIndex = le::GetI32(in + EnrichmentIndexOffset);
    set.ModeratorIndex = le::GetI32(in + ModeratorIndexOffset);
    set.RodPosition = le::GetI32(in + RodPositionOffset);
    set.Padding = le::GetU32(in + PaddingOffset);
    return set;
}

// Reads the 63 reals straight from the bytes, so LoadParameterFile can turn down such an image
// before it decodes anything.
bool RealsFinite(const std::uint8_t* in) {
    for (std::size_t i = 0; i < RealCount; ++i)
        if (!std::isfinite(le::GetF64(in + HeatTransferOffset + 8 * i)))
            return false;
    return true;
}

} // namespace lattisim::paramrecord

namespace lattisim {

IoResult LoadParameterFile(const std::string& path, ParameterSet& target) {
    std::vector<std::uint8_t> bytes;
    if (IoResult read = ReadWholeFile(path, paramrecord::Size, bytes); !read)
        return read;
    // Any other length is refused, with the length found and the length expected filled into the
    // message.
    if (bytes.size() != paramrecord::Size)
        return IoResult::Failure(ToldOfFile(
            path, Told(catalog::NotAParameterFile,
                       {std::to_string(bytes.size()), std::to_string(paramrecord::Size)})));
    // Checked before the physics rules, so a NaN or an infinity is reported as a damaged file
    // rather than as a value that breaks its rule.
    if (!paramrecord::RealsFinite(bytes.data()))
        return IoResult::Failure(ToldOfFile(path, Told(catalog::DamagedParameterFile)));
    const ParameterSet loaded = paramrecord::Decode(bytes.data());
    // The lambda keeps its own copy of the problem, so the message can be worded from whichever
    // word source it is later given.
    if (const std::optional<PhysicsProblem> problem = FindPhysicsProblem(loaded))
        return IoResult::Failure(ToldOfFile(path, [problem = *problem](const TextSource& words) {
            return PhysicsProblemText(problem, words);
        }));
    target = loaded;
    return IoResult::Success();
}

IoResult SaveParameterFile(const std::string& path, const ParameterSet& set) {
    std::array<std::uint8_t, paramrecord::Size> bytes{};
    paramrecord::Encode(set, bytes.data());
    return WriteFileAtomically(path, bytes.data(), bytes.size());
}

} // namespace lattisim

#pragma once

// The 648-byte image of a ParameterSet: the whole content of a .prb file, and a part of every
// layout file.

#include "physics/ParameterSet.h"
#include "physics/ParameterText.h"
#include "text/FileIO.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace lattisim::paramrecord {

inline constexpr std::size_t FastProbOffset = 0;  // u16 [7][4]
inline constexpr std::size_t SlowProbOffset = 56; // u16 [7][4]
inline constexpr std::size_t RodFastProbOffset = 112;
inline constexpr std::size_t RodSlowProbOffset = 120;
inline constexpr std::size_t HeatTransferOffset = 128; // f64 [7][7]
inline constexpr std::size_t HeatCapacityOffset = 520; // f64 [7]
inline constexpr std::size_t FissionNeutronCountOffset = 576;
inline constexpr std::size_t FissionHeatOffset = 584;
inline constexpr std::size_t BoilingPointOffset = 592;
inline constexpr std::size_t BoilingHeatOffset = 600;
inline constexpr std::size_t CoolingFactorOffset = 608;
inline constexpr std::size_t SourceNeutronCountOffset = 616;
inline constexpr std::size_t HeatScaleOffset = 624;
inline constexpr std::size_t EnrichmentIndexOffset = 632;
inline constexpr std::size_t ModeratorIndexOffset = 636;
inline constexpr std::size_t RodPositionOffset = 640;
inline constexpr std::size_t PaddingOffset = 644;
inline constexpr std::size_t Size = 648;
static_assert(SlowProbOffset == FastProbOffset + 7 * 4 * 2);
static_assert(HeatTransferOffset == RodSlowProbOffset + 4 * 2);
static_assert(HeatCapacityOffset == HeatTransferOffset + 7 * 7 * 8);
static_assert(FissionNeutronCountOffset == HeatCapacityOffset + 7 * 8);
static_assert(PaddingOffset + 4 == Size);

void Encode(const ParameterSet& set, std::uint8_t* out);
ParameterSet Decode(const std::uint8_t* in);
// True when every real of the image is finite.
bool RealsFinite(const std::uint8_t* in);

} // namespace lattisim::paramrecord

namespace lattisim {

// Reads a .prb file into target. A file that is not exactly 648 bytes, holds a real that is
// not finite, or a set that breaks the physics rules (FindPhysicsProblem), is refused and target
// is left unchanged.
IoResult LoadParameterFile(const std::string& path, ParameterSet& target);
IoResult SaveParameterFile(const std::string& path, const ParameterSet& set);

} // namespace lattisim

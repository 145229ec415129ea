// How a heat content reads in the moderator family. Below the boiling level Eb the moderator is
// liquid; from Eb up to Eb + Hb / HeatScale it boils at the boiling point with a growing steam
// fraction; above that the steam is superheated.

#pragma once

#include "physics/CellType.h"
#include "physics/ParameterSet.h"

namespace lattisim {

struct BoilingReading {
    double Temperature;
    double SteamFraction;
    CellType Kind;
};

// The numbers of a reading that depend on the parameters alone are found once: the same
// operations on the same numbers as each reading would repeat, so the same bits.
class BoilingScale {
public:
    explicit BoilingScale(const ParameterSet& p)
        : HeatScale_(p.HeatScale), LiquidCapacity_(p.HeatCapacity[CellType::Moderator]),
          SteamCapacity_(p.HeatCapacity[CellType::Steam]), BoilingPoint_(p.BoilingPoint),
          BoilingHeat_(p.BoilingHeat), BoilingLevel_(LiquidCapacity_ * BoilingPoint_ / HeatScale_),
          BoilingSpan_(BoilingHeat_ / HeatScale_) {}

    BoilingReading Read(double e) const {
        if (e <= BoilingLevel_)
            return {e * HeatScale_ / LiquidCapacity_, 0, CellType::Moderator};
        const double x = e - BoilingLevel_;
        if (BoilingSpan_ >= x)
            return {BoilingPoint_, x * HeatScale_ / BoilingHeat_, CellType::Steam};
        return {(x - BoilingSpan_) * HeatScale_ / SteamCapacity_ + BoilingPoint_, 1.0,
                CellType::Steam};
    }

private:
    double HeatScale_;
    double LiquidCapacity_;
    double SteamCapacity_;
    double BoilingPoint_;
    double BoilingHeat_;
    double BoilingLevel_; // Eb: the heat content of liquid moderator at the boiling point
    double BoilingSpan_;  // Hb / HeatScale: the heat content that boils it all
};

} // namespace lattisim

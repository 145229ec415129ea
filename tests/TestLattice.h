#pragma once

// Small helpers shared by the model tests.

#include "core/LatticeModel.h"

#include <memory>

namespace lattisim::test {

// The lattice of the main window (540 x 365 pixels: 19 rows, 28 columns at pitch 20) as the
// window leaves it after start-up: feedback on, temperature extremes at 20.
inline std::unique_ptr<LatticeModel> MainWindowLattice() {
    auto model = std::make_unique<LatticeModel>(540, 365);
    model->TemperatureFeedback = true;
    model->MaxUraniumTemperature = model->MinUraniumTemperature = model->MaxModeratorTemperature =
        20.0;
    return model;
}

} // namespace lattisim::test

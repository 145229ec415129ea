#pragma once

// The printable parameter set, as the editor's Print command sends it to the printer.

#include "params/ParameterSet.h"

#include <QString>

namespace lattisim {

// An HTML document of tables: the probability tables with the rod rows, the heat-transfer
// matrix, the thermal values and the neutron counts.
QString ParameterSetHtml(const ParameterSet& set);

} // namespace lattisim

#pragma once

// The printable parameter set, as the editor's Print command sends it to the printer.

#include "params/ParameterSet.h"
#include "support/Catalog.h"

#include <QString>

class QPrinter;

namespace lattisim {

// An HTML document of tables in the catalogue's words: the probability tables with the rod
// rows, the heat-transfer matrix, the thermal values and the neutron counts.
QString ParameterSetHtml(const ParameterSet& set, Catalog& texts);

// Prints the set onto a printer already set up.
void PrintParameterSet(const ParameterSet& set, Catalog& texts, QPrinter& printer);

} // namespace lattisim

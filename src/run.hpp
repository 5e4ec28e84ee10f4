// The run of one chart, after the options: the earlier scan and the input
// read whole, the chart's frame titled, and the document written by the
// writer main chose.
#pragma once

#include "write/document.hpp"

namespace voziv {

// What the writer writes before the input stays on standard output when a
// path is too long or memory runs out, as it always has; an input refused
// for what it is leaves nothing written.
void runChart(const DocumentWriter& writer);

}  // namespace voziv

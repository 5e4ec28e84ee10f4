// A document as main chooses it: what it asks of the chart, what it writes
// before the input is read, and the rest, which spells the chart once the
// input is read whole. Adding a format is adding one of these.
#pragma once

#include "model/frame.hpp"

namespace voziv {

struct DocumentWriter {
    ChartOptions (*options)();     // from the settings
    void (*begin)(const Frame&);   // before the input, or null
    void (*finish)(const Frame&);  // the chart
};

}  // namespace voziv

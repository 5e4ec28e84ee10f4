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

// The run of one chart: its frame, what the writer writes before the input,
// the input and any earlier scan read whole, and the chart written. A
// refused input leaves nothing written, except that a path too long keeps
// what came before it (the page's frame), as memory running out does.
void writeDocument(const DocumentWriter& writer);

}  // namespace voziv

// What the page carries of a series of scans, for its view over time
// (series.js): each scan's date and file, every directory any scan had
// with its size in each, which of them each of the page's nodes is, the
// change scale's fills, and the fastest growers as the model ranks them.
#pragma once

namespace voziv {

struct PageTree;

// Writes the series' data into the page, where there is a series.
void putSeriesData(const PageTree& tree);

}  // namespace voziv

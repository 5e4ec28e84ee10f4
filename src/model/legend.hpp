// The legend below the drawing that explains what the fills tell (-diff,
// -age): a heading, each step of the scale as a swatch and its text, and for
// -diff the largest entries that are gone; for a series of scans the
// directories that grew fastest, each with a small line of its sizes over
// the series; and for a scan that could not read everything, what its
// mark means. Laid out here once, in points;
// the page and the SVG document only spell it.
#pragma once

#include <string>
#include <vector>

#include "model/colour.hpp"

namespace voziv {

struct ChartOptions;
struct Frame;

// A point of a small line, in points right of where its item begins and
// above the swatch's bottom edge.
struct LinePoint {
    double x, y;
};

struct LegendItem {
    bool swatch;       // a filled, outlined box before the text
    Fill fill;         // of the swatch
    std::string text;  // bytes, names from the input as they are
    double x;          // where the item begins, points from the drawing's left edge
    double baseline;   // of its text, points below the drawing's bottom edge
    // Where not empty, a line before the text, lineWidth wide and at most
    // swatchHeight high: a directory's sizes over a series of scans.
    std::vector<LinePoint> line = {};
};

struct Legend {
    std::vector<LegendItem> items;
    // A swatch's box: its width, its height, and how far its bottom edge
    // lies below the baseline.
    double swatchWidth = 0, swatchHeight = 0, swatchDrop = 0;
    double textGap = 0;    // between a swatch, or a line, and its text
    double lineWidth = 0;  // of an item's line
};

// The height of the band below the drawing that the legend takes, from the
// settings, the font and the document's options, before the input is
// read: 0 for a scheme without a legend where nothing may be incomplete.
double legendBand(double drawingWidth, const ChartOptions& options);

// The legend of the chart once the input is read; no items where there is
// nothing to explain.
Legend chartLegend(const Frame& frame);

}  // namespace voziv

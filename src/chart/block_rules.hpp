// Which blocks a chart holds: what -min gathers, and the zooming SVG
// document's own rules, which keep the thin blocks to zoom into and leave
// out what no zoom could show.
#pragma once

#include "chart/blocks.hpp"

namespace voziv {

// Leaves out of a zooming document the blocks too thin to see when their
// parent fills the drawing: at least this many points, or -min's.
constexpr double svgMinZoomedHeight = 0.25;
// Blocks lower than this are not drawn until zoomed into, unless -min says
// otherwise.
constexpr double svgDefaultMinHeight = 1.0;
// At most this many blocks of nodes, and a gathered block for each at the
// most: beyond it the lowest are left out, so that a browser opens the
// document of any input in a couple of seconds.
constexpr long svgMaxBlocks = 25000;

// The height below which blocks are gathered: -min's, or by default none
// on the page and a point in the SVG document.
double minHeight();

// The rules for the chart of the settings in the frame.
BlockRules blockRules(const Frame& frame);

// The walk over the chart's blocks, each described for a reader.
BlockWalk chartBlocks(const Frame& frame);

}  // namespace voziv

// The blocks of the SVG document: one group each, with its tooltip, its
// rectangle and its label, all in the coordinates of the drawing area (x to
// the right, y down from its top edge).
#pragma once

namespace voziv {

struct Frame;

// Writes every block of the chart in the frame.
void putSvgBlocks(const Frame& frame);

}  // namespace voziv

// The chart as an SVG figure: the same page, drawing, blocks, colours and
// labels as the PostScript document, each block with a tooltip (its path,
// size and entries). No script: the HTML page is the view that zooms.
#pragma once

#include "write/document.hpp"

namespace voziv {

extern const DocumentWriter svgDocument;

}  // namespace voziv

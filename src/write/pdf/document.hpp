// The chart as a PDF document of one page: the page of the PostScript
// document (or the EPS figure's box), drawn with the same blocks, fills,
// labels, legend and title, in the standard fonts any viewer has.
#pragma once

#include "write/document.hpp"

namespace voziv {

extern const DocumentWriter pdfDocument;

}  // namespace voziv

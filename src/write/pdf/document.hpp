// The chart as a PDF document of one page: the page of the PostScript
// document (or the EPS figure's box), drawn with the same blocks, fills,
// labels, legend and title, in the standard fonts any viewer has.
#pragma once

namespace voziv {

// Writes the whole document for the settings, reading the input at the
// point where the title needs its path.
void writePdf();

}  // namespace voziv

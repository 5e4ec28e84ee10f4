// The chart as a PostScript page or EPS figure: a small program whose
// prolog draws the block records that follow it in the same file.
#pragma once

namespace voziv {

// Writes the whole document for the settings, reading the input at the
// point where the title needs its path.
void writePage();

}  // namespace voziv

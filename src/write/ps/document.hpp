// The chart as a PostScript page or EPS figure: a small program whose
// prolog draws the block records that follow it in the same file. Its
// frame is written before the input is read.
#pragma once

#include "write/document.hpp"

namespace voziv {

extern const DocumentWriter pageDocument;

}  // namespace voziv

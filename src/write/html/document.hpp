// The chart as an HTML page: one file that holds its own style, script and
// the whole tree, and draws the view the reader asks for.
#pragma once

#include "write/document.hpp"

namespace voziv {

extern const DocumentWriter htmlDocument;

}  // namespace voziv

// The chart as an HTML page: one file that holds its own style, script and
// the whole tree, and draws the view the reader asks for.
#pragma once

namespace voziv {

void writeHtml();

}  // namespace voziv

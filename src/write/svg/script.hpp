// The script of the SVG document, the rules (src/write/html/rules.js) followed by
// script.js beside this file: zooming into a block, and searching names. The build refuses a script
// that holds the end of the CDATA section it is written in, or "</script".
#pragma once

#include <string_view>

namespace voziv {

extern const std::string_view svgScript;

}  // namespace voziv

// The blocks a reader sees, read back from either document: the SVG
// document's groups, and the page's records that the
// prolog draws, with the label each shows.
#pragma once

#include <string>
#include <vector>

namespace voziv::testing {

struct DrawnBlock {
    long long depth = 0;
    double top = 0;     // points up from the drawing's bottom
    double height = 0;  // points
    std::string label;  // as shown, the ellipsis as U+2026; "-" for none
};

std::vector<DrawnBlock> svgBlocks(const std::string& document);

// The page's records in a column; the label is shown when the record is
// taller than the font size, as the prolog decides.
std::vector<DrawnBlock> pageBlocks(const std::string& document, long long ncols, double fontsize);

}  // namespace voziv::testing

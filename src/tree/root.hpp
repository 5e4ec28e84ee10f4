#pragma once

#include <string>

#include "tree/node.hpp"

namespace voziv {

// Moves the tree reference from the top node down to the chart root: the
// directory du was run on, as far as the input tells, found by the sizes
// the lines gave: the walk passes nodes of size 0 or named by no line that
// have one child. Returns the path the title shows: the names from the top
// node's child down to the chart root, joined with "/", or nothing when
// the top node stays the root.
std::string chooseRoot(UsageTree& tree);

}  // namespace voziv

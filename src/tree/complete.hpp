#pragma once

#include <string>

#include "tree/node.hpp"
#include "tree/sort_tree.hpp"

namespace voziv {

// Completes the tree once the input is read: chooses the chart root by the
// sizes the input gave, settles every size and orders every sibling list
// (see settleAndSort) as fix says, and gives a chart root that the input named with 0
// the sum of its children. Returns the title path.
std::string completeTree(UsageTree& tree, SizeFix fix = {});

}  // namespace voziv

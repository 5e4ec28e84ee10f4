// Reading a scan: du's lines or an export, told apart by their first bytes,
// into a tree through the sink.
#pragma once

#include <cstdint>
#include <string>

#include "read/input.hpp"
#include "tree/node.hpp"

namespace voziv {

// Reads all of from into tree, orders every sibling list, chooses the chart
// root and returns the path the title shows. unit is bytes per plain count
// (-unit), 0 where nothing says. Input that is not a scan, or not mostly,
// raises a Failure (status 65) before anything is written.
std::string readScan(Input& from, UsageTree& tree, std::int64_t unit);

// The chart's scan: standard input into usageTree, with -unit.
std::string readDuOutput();

}  // namespace voziv

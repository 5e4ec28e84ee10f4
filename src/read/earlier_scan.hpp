// The earlier scan that -diff compares with, read from its file by the same
// reader as standard input, into a tree value of its own, before any output.
#pragma once

#include <string>

namespace voziv {

// Reads the file into earlierScan (tree/comparison.hpp). A file that cannot
// be opened or read raises a Failure that names it (status 1); one that is
// no scan, or an empty one, is refused as standard input would be (65).
// Standard input and the usage tree are left as they are.
void readEarlierScan(const std::string& file);

}  // namespace voziv

// The earlier scans that -diff compares with, read from their files by the
// same reader as standard input, each into a tree value of its own, before
// any output.
#pragma once

#include <string>
#include <vector>

namespace voziv {

// Reads the file into earlierScan (tree/comparison.hpp). A file that cannot
// be opened or read raises a Failure that names it (status 1); one that is
// no scan, or an empty one, is refused as standard input would be (65).
// Standard input and the usage tree are left as they are.
void readEarlierScan(const std::string& file);

// Every -diff given: a directory stands for every regular file in it. One
// scan is read as readEarlierScan reads it; more make a series
// (tree/series.hpp), each read into an arena of its own, matched in and
// released before the next. Failures as readEarlierScan's, each naming its
// file.
void readEarlierScans(const std::vector<std::string>& given);

}  // namespace voziv

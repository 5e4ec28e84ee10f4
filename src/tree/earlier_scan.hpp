// The earlier scan that -diff compares with: read from its file by the same
// readers as standard input, into a tree of its own, before any output;
// then matched with today's tree path by path.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

namespace voziv {

struct Node;

struct EarlierScan {
    std::string file;
    Node* root = nullptr;  // its chart root
    std::string path;      // of its chart root, as a title shows it
    std::time_t when = 0;  // when it was made: the file's modification time
};

extern EarlierScan earlierScan;

// Reads the file into the earlier scan. A file that cannot be opened or
// read, or holds no du line, raises a Failure that names it (status 1).
// Standard input and the usage tree are left as they were.
void readEarlierScan(const std::string& file);

// How many gone entries are kept for each directory, and for the chart.
constexpr std::size_t goneListed = 3;

// Gives each node of today's tree, from the chart root whose title path is
// todayPath, its count in the earlier scan, where the earlier scan has the
// same path; and notes under each directory the largest entries the earlier
// scan had there and today's lacks. False when the two have no path in
// common: then every node is new.
bool matchEarlierScan(const std::string& todayPath);

// The node's count in the earlier scan; false when it is new since then.
bool earlierSizeOf(const Node* node, std::int64_t& size);

// after less before, stopped at the 64-bit limits rather than wrapping round.
std::int64_t changeSince(std::int64_t before, std::int64_t after);

// The largest entries of the earlier scan directly under node that are
// gone, largest first; and the largest gone anywhere. Each is a node of the
// earlier tree: its name and its count there.
std::span<const Node* const> goneBelow(const Node* node);
std::span<const Node* const> largestGone();

}  // namespace voziv

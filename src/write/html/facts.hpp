// What the page tells of each node beyond its size and fill, where the
// chart knows it: with -diff its count in the earlier scan and the largest
// entries gone from it, with -age its newest modification time, and
// whether the scan could read all of it. The page's script only shows
// these; what they are is decided here, as for the other documents.
#pragma once

#include <cstdint>
#include <string>

namespace voziv {

struct Block;

// Collected node by node as the page's numbers are written, and put after
// them as members of the same object:
//   "before": per node, its earlier count, null when new (or no node), or
//     [change, "count", "+change"] where a double does not hold them;
//   "gone": by node index, [name, count] of the largest entries gone;
//   "newest": per node, seconds since the epoch or null;
//   "unreadable": the indexes of directories the scan could not read.
struct NodeFacts {
    bool diff = false;
    bool age = false;
    std::string before;
    std::string gone;
    std::string newest;
    std::string unreadable;
};

NodeFacts startFacts();

// What a block's facts add to the page, near enough.
std::int64_t factsCost(const Block& block);

void noteFacts(NodeFacts& facts, std::int64_t index, const Block& block);

void putFacts(const NodeFacts& facts);

}  // namespace voziv

// The path of each block as a viewer tells it, from the chart root's path
// as the title gives it, followed along the walk: a block's path is its
// parent's and its name, so each costs its name's bytes alone.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace voziv {

struct Block;
struct Frame;

struct BlockPath {
    std::vector<std::size_t> ends;  // of each part, from the chart root's
    std::string text;               // of the block last followed, its bytes as read
};

// Moves the path to block, the next block of a walk over the chart.
void followPath(BlockPath& path, const Frame& frame, const Block& block);

}  // namespace voziv

/*
 * Rebuilds each block's path during a depth-first walk: it trims the text back to the parent's
 * end, then appends the block's name.
 */
#include "model/block_path.hpp"

#include <string_view>

#include "model/blocks.hpp"
#include "model/frame.hpp"

namespace voziv {

void followPath(BlockPath& path, const Frame& frame, const Block& block) {
    const auto depth = static_cast<std::size_t>(block.depth);
    path.ends.resize(depth);
    path.text.resize(depth == 0 ? 0 : path.ends.back());
    if (depth > 0) path.text += '/';
    // The chart root takes the frame's path when one is given.
    const bool root = depth == 0 && !frame.path.empty();
    path.text += root ? std::string_view(frame.path) : block.name;
    path.ends.push_back(path.text.size());
}

}  // namespace voziv

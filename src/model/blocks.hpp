// The chart's blocks in the order the documents draw them: depth first over
// the sorted tree from the chart root, a node before its children, each
// with its height and top edge, its fill and its label as shown. Every
// writer draws from this one stream.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "model/colour.hpp"
#include "model/labels.hpp"

namespace voziv {

struct Frame;
struct Node;

struct Block {
    const Node* node;       // null for gathered siblings
    std::int64_t depth;     // 0 for the chart root
    std::string_view name;  // of the node; "N more" for gathered siblings
    std::int64_t size;      // the node's count, or the gathered siblings' sum
    std::int64_t gathered;  // 0 for a node, else how many siblings the block stands for
    double height;          // points
    double top;             // the top edge, points above the drawing's bottom
    std::int64_t ordinal;   // place among its list's drawn siblings
    std::int64_t leftOut;   // children that are not drawn
    bool incomplete;        // a directory the scan could not read all of
    // With -diff, for a node: whether the earlier scan had it, its size then
    // and the change since.
    bool compared;
    bool known;
    std::int64_t before;
    std::int64_t change;
    // Where the scan gives times (du --time, an export's mtime): whether it
    // gives one for the node, and the newest modification below it, in
    // seconds since the epoch.
    bool dated;
    std::int64_t newest;
    // What a reader sees of it:
    bool drawn;  // in a column
    Fill fill;
    Label label;
};

// Which blocks the stream holds. By default every block down to any depth,
// as the plain chart draws them.
struct BlockRules {
    double drawHeight = 0;
    // A block lower than this is not drawn, nor anything below it; the
    // siblings of one list left out so are one gathered block after the
    // others, if that is not lower itself.
    double minHeight = 0;
    // Leave out entirely, gathered nowhere, a block lower than this.
    double budgetHeight = 0;
    std::int64_t maxDepth = std::numeric_limits<std::int64_t>::max();
};

// What is left to draw of one sibling list: its next node, the size that
// the heights are shares of, and where the next block's top edge is.
struct SiblingList {
    const Node* node;
    double whole;  // the parent's size, or the list's sum where that is larger
    std::int64_t depth;
    double top;
    double parentHeight;
    std::int64_t ordinal = 0;  // of the next drawn sibling
    // The siblings left out of the drawing: they are gathered into one
    // block that begins at gatheredTop, where the drawn ones end.
    std::int64_t gatheredCount = 0;
    std::int64_t gatheredSize = 0;
    double gatheredHeight = 0;
    double gatheredTop = 0;
};

// A walk in progress, with an explicit stack: no recursion at any depth.
struct BlockWalk {
    BlockRules rules;
    const Frame* frame;  // with a frame, each block is described for a reader
    std::vector<SiblingList> lists;
    bool rootDone = false;
    ColourContext colours;
};

// The walk over the chart's blocks, each described for a reader.
BlockWalk chartBlocks(const Frame& frame);

// A walk with rules of the caller's own; with a frame, each block is
// described for a reader.
BlockWalk blocksWith(const BlockRules& rules, const Frame* frame);

// The next block into block; false once the walk is over. The block's
// label may point into the block itself: it is read where it is written.
bool nextBlock(BlockWalk& walk, Block& block);

}  // namespace voziv

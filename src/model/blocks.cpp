#include "model/blocks.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/saturate.hpp"
#include "model/frame.hpp"
#include "model/numbers.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "tree/sort_tree.hpp"

namespace voziv {

namespace {

// size's share of the list's whole times height, bounded, so that heights
// below a count far larger than its parent's cannot grow to infinity and
// make 0 times infinity.
double shareOf(const Node* node, double whole, double height) {
    return std::clamp(static_cast<double>(node->size) * height / whole, -largestReal, largestReal);
}

// Each rule holds only when it is set: without them every block is drawn,
// even one of a negative count.
bool isDrawn(const BlockRules& rules, double height) {
    return !(rules.budgetHeight > 0 && height < rules.budgetHeight) &&
           !(rules.minHeight > 0 && height < rules.minHeight);
}

bool hasRules(const BlockRules& rules) {
    return rules.minHeight > 0 || rules.budgetHeight > 0;
}

// Goes over a new list once to find where the drawn siblings end and what
// is gathered after them.
void planList(const BlockRules& rules, SiblingList& list) {
    double drawnHeight = 0;
    for (const Node* node = list.node; node != nullptr; node = node->next) {
        const double height = shareOf(node, list.whole, list.parentHeight);
        if (isDrawn(rules, height)) {
            drawnHeight += height;
        } else {
            ++list.gatheredCount;
            list.gatheredSize = saturatingAdd(list.gatheredSize, node->size);
            list.gatheredHeight += height;
        }
    }
    list.gatheredTop = list.top - drawnHeight;
}

// What the heights of a list are shares of: the parent's size, or the sum
// of the list's sizes where that is larger. Sizes rounded up, as du -h and
// -BM write them, can add up to more than their parent's: the list then
// fills its parent exactly, and no block lies below the parent's bottom.
double wholeOf(const Node* parent) {
    if (!parent->childrenExceed) return static_cast<double>(parent->size);
    return static_cast<double>(std::max(sumOfChildren(parent), parent->size));
}

// Starts the list of node's children, below its block, and tells the block
// how many of them are not drawn. A parent of size 0 gets no blocks below it.
void pushChildren(BlockWalk& walk, const Node* node, Block& block) {
    if (node->child == nullptr || node->size == 0 || block.depth + 1 >= walk.rules.maxDepth) {
        return;
    }
    SiblingList list{node->child, wholeOf(node), block.depth + 1, block.top, block.height};
    if (hasRules(walk.rules)) planList(walk.rules, list);
    block.leftOut = list.gatheredCount;
    walk.lists.push_back(list);
}

void place(Block& block, std::int64_t depth, double height, double top) {
    block.depth = depth;
    block.height = height;
    block.top = top;
    block.leftOut = 0;
}

// The gathered block at the end of a list, if it has one to draw. Its name
// says how many siblings it stands for.
bool gatheredBlock(const BlockRules& rules, const SiblingList& list, Block& block) {
    if (list.gatheredCount == 0 || list.gatheredHeight < rules.minHeight) return false;
    place(block, list.depth, list.gatheredHeight, list.gatheredTop);
    block.node = nullptr;
    block.size = list.gatheredSize;
    block.gathered = list.gatheredCount;
    block.ordinal = 0;
    char* room = block.label.room;
    char* end = std::to_chars(room, room + 24, list.gatheredCount).ptr;
    constexpr std::string_view more = " more";
    end = std::copy(more.begin(), more.end(), end);
    block.name = {room, static_cast<std::size_t>(end - room)};
    return true;
}

// The next node of the list as a block, or false when it is left out.
bool siblingBlock(const BlockRules& rules, SiblingList& list, const Node* node, Block& block) {
    const double height = shareOf(node, list.whole, list.parentHeight);
    if (!isDrawn(rules, height)) return false;
    place(block, list.depth, height, list.top);
    block.node = node;
    block.name = nodeName(node);
    block.size = node->size;
    block.gathered = 0;
    block.ordinal = list.ordinal++;
    list.top -= height;
    return true;
}

void noteNewest(Block& block) {
    const auto& newest = usageTree.newest;
    const auto found =
        newest.empty() || block.node == nullptr ? newest.end() : newest.find(block.node);
    block.dated = found != newest.end();
    block.newest = block.dated ? found->second : 0;
}

// What a reader sees of the block, once its children are counted.
void describe(BlockWalk& walk, Block& block) {
    const auto& unreadable = usageTree.unreadable;
    block.incomplete = !unreadable.empty() && unreadable.contains(block.node);
    block.compared = comparingScans() && block.node != nullptr;
    block.before = 0;
    block.known = block.compared && earlierSizeOf(block.node, block.before);
    block.change = block.known ? changeSince(block.before, block.size) : 0;
    noteNewest(block);
    if (walk.frame == nullptr) return;
    block.drawn = block.depth < settings.ncols;
    block.fill = fillOf(walk.colours, block);
    labelBlock(*walk.frame, block);
}

BlockWalk startBlocks(const BlockRules& rules, const Frame* frame) {
    return {rules, frame, {}, false, frame == nullptr ? ColourContext{} : colourContext()};
}

}  // namespace

bool nextBlock(BlockWalk& walk, Block& block) {
    if (!walk.rootDone) {
        // The root fills the drawing.
        walk.rootDone = true;
        const Node* root = usageTree.root;
        place(block, 0, walk.rules.drawHeight, walk.rules.drawHeight);
        block.node = root;
        block.name = nodeName(root);
        block.size = root->size;
        block.gathered = 0;
        block.ordinal = 0;
        pushChildren(walk, root, block);
        describe(walk, block);
        return true;
    }
    while (!walk.lists.empty()) {
        SiblingList& list = walk.lists.back();
        const Node* node = list.node;
        if (node == nullptr) {
            const bool found = gatheredBlock(walk.rules, list, block);
            walk.lists.pop_back();
            if (!found) continue;
            describe(walk, block);
            return true;
        }
        list.node = node->next;
        if (siblingBlock(walk.rules, list, node, block)) {
            pushChildren(walk, node, block);  // list is not used after this
            describe(walk, block);
            return true;
        }
    }
    return false;
}

namespace {

// The rules for the chart of the settings in the frame. Records deeper than
// the columns are not drawn; once the chart leaves out what it does not
// draw, they are not written either.
BlockRules blockRules(const Frame& frame) {
    BlockRules rules;
    rules.drawHeight = frame.area.height;
    rules.minHeight = frame.options.minHeight;
    if (rules.minHeight > 0) rules.maxDepth = settings.ncols;
    return rules;
}

}  // namespace

BlockWalk chartBlocks(const Frame& frame) {
    return startBlocks(blockRules(frame), &frame);
}

BlockWalk blocksWith(const BlockRules& rules, const Frame* frame) {
    return startBlocks(rules, frame);
}

}  // namespace voziv

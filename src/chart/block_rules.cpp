#include "chart/block_rules.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "chart/frame.hpp"
#include "chart/output.hpp"
#include "settings/settings.hpp"

namespace voziv {

namespace {

// The height below which blocks are left out so that no more than
// svgMaxBlocks blocks of nodes remain: a browser opens such a document in
// seconds, whatever the input.
double budgetHeight(const BlockRules& rules) {
    std::vector<double> heights;
    BlockWalk walk = startBlocks(rules, nullptr);
    Block block;
    while (nextBlock(walk, block)) {
        if (block.gathered == 0) heights.push_back(block.height);
    }
    if (heights.size() <= static_cast<std::size_t>(svgMaxBlocks)) return 0;
    auto last = heights.begin() + (svgMaxBlocks - 1);
    std::nth_element(heights.begin(), last, heights.end(), std::greater<>());
    // Blocks as low as the last one kept may be many: then it goes too.
    const auto asLow = std::count(heights.begin(), heights.end(), *last);
    return asLow > 1 ? std::nextafter(*last, largestReal) : *last;
}

}  // namespace

double minHeight() {
    const bool zooms = settings.format == OutputFormat::svg;
    return zooms && !settings.minHeightGiven ? svgDefaultMinHeight : settings.minHeight;
}

BlockRules blockRules(const Frame& frame) {
    BlockRules rules;
    rules.drawHeight = frame.area.height;
    rules.minHeight = minHeight();
    if (settings.format == OutputFormat::svg) {
        rules.keepThin = true;
        rules.minZoomedHeight = std::max(rules.minHeight, svgMinZoomedHeight);
        rules.budgetHeight = budgetHeight(rules);
    } else if (rules.minHeight > 0) {
        // Records deeper than the columns are not drawn; once the chart
        // leaves out what it does not draw, they are not written either.
        rules.maxDepth = settings.ncols;
    }
    return rules;
}

BlockWalk chartBlocks(const Frame& frame) {
    return startBlocks(blockRules(frame), &frame);
}

}  // namespace voziv

/*
 * Decides which blocks the HTML page carries and writes their names, sizes and numbers.
 * planPageTree walks the blocks once, summing each block's estimated cost; past pageDataBudget it
 * sets a height cutoff with budgetHeight and walks again to count the nodes that gathered entries
 * replace. Each put function walks the blocks again under the plan's rules, and putPageNumbers
 * also collects a palette of distinct fills and the node facts that follow the nodes.
 */
#include "write/html/data.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/frame.hpp"
#include "model/labels.hpp"
#include "model/page_palette.hpp"
#include "tree/node.hpp"
#include "write/html/facts.hpp"
#include "write/output.hpp"
#include "write/svg/text.hpp"

namespace voziv {

namespace {

// What a node costs the page, near enough: its name and size text with
// their line ends, its three numbers with their commas, and its facts.
std::int64_t costOf(const Block& block) {
    // The size's digits count twice, once in the sizes text and once among the numbers: name "ab",
    // depth 3, size 120 and no facts cost 2 + 6 + 1 + 2 × 3 = 15.
    return static_cast<std::int64_t>(block.name.size()) + 6 + digitsOf(block.depth) +
           2 * digitsOf(block.size) + factsCost(block);
}

// Only drawHeight is set, from the frame's area; every other rule keeps its default.
BlockRules wholeTree(const Frame& frame) {
    BlockRules rules;
    rules.drawHeight = frame.area.height;
    return rules;
}

// The height below which blocks are left out so that the rest costs at
// most the budget: the largest are kept.
double budgetHeight(const BlockRules& rules, std::int64_t total) {
    std::vector<std::pair<double, std::int64_t>> costs;
    costs.reserve(static_cast<std::size_t>(total));
    BlockWalk walk = blocksWith(rules, nullptr);
    Block block;
    while (nextBlock(walk, block))
        costs.emplace_back(block.height, costOf(block));
    // Pairs sort by height and then by cost, largest first.
    std::sort(costs.begin(), costs.end(), std::greater<>());
    std::int64_t spent = 0;
    for (const auto& [height, cost] : costs) {
        spent += cost;
        // Blocks as low as the first one beyond the budget go with it.
        if (spent > pageDataBudget) return std::nextafter(height, largestReal);
    }
    return 0;
}

// Fills as indexes into the palette, the same fill as the block before
// found without a look-up.
struct Palette {
    std::vector<Fill> fills;
    std::unordered_map<std::string, std::int64_t> index;
    Fill last{-1, -1, -1};
    std::int64_t lastIndex = 0;
    std::string colour;
};

std::int64_t paletteIndex(Palette& palette, const Fill& fill) {
    // A fill equal to the previous one skips formatting the colour and the map look-up.
    if (fill.hue == palette.last.hue && fill.saturation == palette.last.saturation &&
        fill.brightness == palette.last.brightness) {
        return palette.lastIndex;
    }
    palette.colour.clear();
    appendColour(palette.colour, fill);
    // The map is keyed by colour text, so fills that spell the same colour share an index; new
    // ones get the next index, 0, 1, 2 in order of first use.
    auto [at, added] =
        palette.index.try_emplace(palette.colour, static_cast<std::int64_t>(palette.fills.size()));
    if (added) palette.fills.push_back(fill);
    palette.last = fill;
    palette.lastIndex = at->second;
    return at->second;
}

// The fills as the page shows them in a scheme, legible under its text.
void putPalette(const char* name, const Palette& palette, PageScheme scheme) {
    std::string out = ",\"";
    out += name;
    out += "\":[";
    for (std::size_t k = 0; k < palette.fills.size(); ++k) {
        if (k > 0) out += ',';
        out += '"';
        appendColour(out, pageFill(palette.fills[k], scheme));
        out += '"';
    }
    out += ']';
    putBytes(out);
}

}  // namespace

void appendPageName(std::string& out, std::string_view name) {
    std::string shown;
    appendDisplayText(shown, name);
    for (char c : shown) {
        // '\' is doubled before '<' becomes "\l", so a name's own "\l" becomes "\\l" and stays
        // apart from an escaped '<'.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '<') {
            out += "\\l";
        } else {
            out += c;
        }
    }
}

bool needsExactText(std::int64_t size) {
    constexpr std::int64_t exactLimit = std::int64_t{1} << 53;
    // A double holds 2^53 itself exactly, so only magnitudes beyond it need text.
    return size > exactLimit || size < -exactLimit;
}

std::int64_t digitsOf(std::int64_t value) {
    // The sign counts as a character: -120 starts at 2 and the loop adds 2, giving 4; 0 gives 1.
    std::int64_t count = value < 0 ? 2 : 1;
    for (; value >= 10 || value <= -10; value /= 10)
        ++count;
    return count;
}

PageTree planPageTree(const Frame& frame) {
    PageTree tree;
    tree.rules = wholeTree(frame);
    std::int64_t total = 0;
    BlockWalk walk = blocksWith(tree.rules, nullptr);
    Block block;
    while (nextBlock(walk, block)) {
        ++tree.nodes;
        total += costOf(block);
    }
    if (total <= pageDataBudget) return tree;
    tree.rules.budgetHeight = budgetHeight(tree.rules, tree.nodes);
    std::int64_t kept = 0;
    walk = blocksWith(tree.rules, nullptr);
    while (nextBlock(walk, block))
        kept += block.gathered == 0 ? 1 : 0;
    tree.leftOut = tree.nodes - kept;
    // The cutoff as a share of the chart's height.
    tree.leftOutShare = tree.rules.budgetHeight / frame.area.height;
    return tree;
}

void putPageNames(const PageTree& tree) {
    std::string line;
    BlockWalk walk = blocksWith(tree.rules, nullptr);
    Block block;
    while (nextBlock(walk, block)) {
        line.clear();
        appendPageName(line, block.name);
        line += '\n';
        putBytes(line);
    }
}

void putPageSizes(const PageTree& tree) {
    std::string line;
    BlockWalk walk = blocksWith(tree.rules, nullptr);
    Block block;
    while (nextBlock(walk, block)) {
        line = sizeText(block.size);
        line += '\n';
        putBytes(line);
    }
}

void putPageNumbers(const Frame& frame, const PageTree& tree) {
    Palette palette;
    NodeFacts facts = startFacts();
    putBytes("{\"nodes\":[");
    BlockWalk walk = blocksWith(tree.rules, &frame);
    Block block;
    for (std::int64_t index = 0; nextBlock(walk, block); ++index) {
        if (index > 0) putChar(',');
        putInt(block.depth);
        putChar(',');
        putInt(block.size);
        putChar(',');
        // Gathered entries get -1 and add nothing to the palette.
        putInt(block.gathered != 0 ? -1 : paletteIndex(palette, block.fill));
        noteFacts(facts, index, block);
    }
    putChar(']');
    // Both arrays follow the same indexes, shown once for the light scheme and once for the dark
    // one.
    putPalette("palette", palette, PageScheme::light);
    putPalette("darkPalette", palette, PageScheme::dark);
    putFacts(facts);
    putChar('}');
}

void appendJsonString(std::string& out, std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20 || c == '<' || c == '>' || c == '&') {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 15];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace voziv

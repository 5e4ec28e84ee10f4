#include "model/colour.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

// Shrunk from large to small, unchanged, grown from small to large, new:
// the order of the legend.
constexpr ScaleStep changeScale[] = {
    {{0.58, 0.60, 1}, "shrunk 10% or more"},  {{0.58, 0.35, 1}, "shrunk 1% to 10%"},
    {{0.58, 0.15, 1}, "shrunk less than 1%"}, {white, "unchanged"},
    {{0.07, 0.18, 1}, "grown less than 1%"},  {{0.07, 0.40, 1}, "grown 1% to 10%"},
    {{0.07, 0.65, 1}, "grown 10% or more"},   {{0.87, 0.35, 1}, "new"},
};
constexpr int unchangedStep = 3, newStep = 7;

// Light steps of a yellow-green-blue scale, each lighter than the next, and
// the upper bounds of their ages.
constexpr ScaleStep ageScale[] = {
    {{0.146, 0.373, 1.000}, "this week"},
    {{0.274, 0.227, 0.914}, "this month"},
    {{0.462, 0.380, 0.804}, "this year"},
    {{0.518, 0.668, 0.769}, "1 to 3 years ago"},
    {{0.548, 0.849, 0.753}, "more than 3 years ago"},
    {white, "no time"},
};
constexpr std::int64_t day = 24 * 60 * 60;
constexpr std::int64_t ageBounds[] = {7 * day, 31 * day, 366 * day, 3 * 366 * day};

// Deeper blocks of a branch are paler, down to a faint tint.
constexpr double branchSaturation = 0.5, branchFading = 0.07, faintest = 0.12;

// The chart root's children get their hues in name order: a name takes its
// own slot, or when a sibling has it already, the next free one; only when
// every slot is taken do two share one.
std::unordered_map<const Node*, int> branchSlots(const Node* root) {
    std::vector<const Node*> children;
    for (const Node* child = root->child; child != nullptr; child = child->next)
        children.push_back(child);
    std::sort(children.begin(), children.end(), [](const Node* a, const Node* b) {
        return std::string_view(nodeName(a)) < std::string_view(nodeName(b));
    });
    std::unordered_map<const Node*, int> slots;
    bool taken[branchHues] = {};
    int free = branchHues;
    for (const Node* child : children) {
        int slot = branchSlotOf(nodeName(child));
        for (int tried = 0; free > 0 && taken[slot] && tried < branchHues; ++tried)
            slot = (slot + 1) % branchHues;
        if (!taken[slot]) --free;
        taken[slot] = true;
        slots.emplace(child, slot);
    }
    return slots;
}

Fill diffFill(const ColourContext& context, const Block& block) {
    return changeFill(block.known, block.before, block.size, context.whole);
}

Fill ageFillOf(const ColourContext& context, const Block& block) {
    return ageFill(block.dated, static_cast<std::int64_t>(context.now) - block.newest);
}

}  // namespace

ColourContext colourContext() {
    ColourContext context;
    const Node* root = usageTree.root;
    // Ages are counted from the scan: an export says when it was made.
    context.now = usageTree.hasScanTime ? usageTree.scanTime : std::time(nullptr);
    if (settings.colours == ColourScheme::branch) context.branchSlots = branchSlots(root);
    std::int64_t before = 0;
    context.whole = root->size;
    if (earlierSizeOf(root, before)) context.whole = std::max(root->size, before);
    return context;
}

int branchSlotOf(const char* name) {
    // FNV-1a: a fixed hash, unlike the keyed one of the child index.
    std::uint64_t hash = 14695981039346656037u;
    for (const char* c = name; *c != '\0'; ++c)
        hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211u;
    return static_cast<int>(hash % branchHues);
}

Fill branchFill(int slot, std::int64_t depth) {
    const double fading = branchFading * static_cast<double>(std::max<std::int64_t>(depth - 1, 0));
    return {static_cast<double>(slot) / branchHues,
            std::max(branchSaturation - std::min(fading, 1.0), faintest), 1};
}

Fill changeFill(bool known, std::int64_t before, std::int64_t after, std::int64_t whole) {
    if (!known) return changeScale[newStep].fill;
    // In doubles, as the page holds the sizes: beyond 2^53 a change too
    // small for them is none, here as there, rather than one the wrong way.
    const double change = static_cast<double>(after) - static_cast<double>(before);
    if (change == 0) return changeScale[unchangedStep].fill;
    const double share = whole == 0 ? 1 : std::abs(change) / std::abs(static_cast<double>(whole));
    const int strength = share >= largeChange ? 3 : share >= mediumChange ? 2 : 1;
    return changeScale[unchangedStep + (change > 0 ? strength : -strength)].fill;
}

Fill ageFill(bool known, std::int64_t seconds) {
    if (!known) return std::end(ageScale)[-1].fill;
    const auto step = std::upper_bound(std::begin(ageBounds), std::end(ageBounds), seconds);
    return ageScale[step - std::begin(ageBounds)].fill;
}

std::span<const ScaleStep> schemeScale() {
    switch (settings.colours) {
        case ColourScheme::diff:
            return changeScale;
        case ColourScheme::age:
            return ageScale;
        default:
            return {};
    }
}

Fill fillOf(ColourContext& context, const Block& block) {
    if (block.gathered != 0) return gatheredFill;
    if (block.depth == 0 && settings.colours != ColourScheme::diff &&
        settings.colours != ColourScheme::age) {
        return white;
    }
    switch (settings.colours) {
        case ColourScheme::white:
            return white;
        case ColourScheme::siblingHues: {
            // The hues wrap round the circle.
            const std::int64_t hue = (block.ordinal * settings.colorStep) & (hueSteps - 1);
            return {static_cast<double>(hue) / hueSteps, 1, 1};
        }
        case ColourScheme::diff:
            return diffFill(context, block);
        case ColourScheme::age:
            return ageFillOf(context, block);
        case ColourScheme::branch:
            break;
    }
    if (block.depth == 1) context.branch = context.branchSlots[block.node];
    return branchFill(context.branch, block.depth);
}

}  // namespace voziv

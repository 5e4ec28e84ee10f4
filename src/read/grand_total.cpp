#include "read/grand_total.hpp"

#include <algorithm>
#include <limits>
#include <vector>

#include "read/du_size.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

struct Arguments {
    __int128 sum = 0;
    std::int64_t largest = std::numeric_limits<std::int64_t>::min();
};

// The sizes of the highest named nodes below the top, but for last.
Arguments argumentsBefore(const Node* last) {
    Arguments arguments;
    std::vector<const Node*> pending;
    for (const Node* node = last->next; node != nullptr; node = node->next)
        pending.push_back(node);
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node->size != unnamedSize) {
            arguments.sum += node->size;
            arguments.largest = std::max(arguments.largest, node->size);
            continue;
        }
        for (const Node* child = node->child; child != nullptr; child = child->next)
            pending.push_back(child);
    }
    return arguments;
}

// Each size with a suffix is rounded up, the total from the exact sum: it
// is at least the largest argument, and above their sum by at most a tenth
// (du -h's one decimal) and one unit of the largest suffix.
bool isTotalOf(std::int64_t total, const Arguments& arguments, const SizeEvidence& evidence) {
    if (!evidence.suffixed) return total == arguments.sum;
    const auto unit = static_cast<__int128>(powerOf(1024, evidence.largestPower));
    return total >= arguments.largest && total <= arguments.sum + arguments.sum / 10 + unit;
}

}  // namespace

void dropGrandTotal(UsageTree& tree, Node* last, const SizeEvidence& evidence) {
    Node* top = tree.root;
    if (top->child != last || top->nchild < 2 || last->child != nullptr) return;
    if (!isTotalOf(last->size, argumentsBefore(last), evidence)) return;
    top->child = last->next;
    --top->nchild;
    tree.newest.erase(last);
}

}  // namespace voziv

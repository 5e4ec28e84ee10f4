#include "tree/sort_tree.hpp"

#include <algorithm>
#include <cstring>
#include <vector>

#include "common/saturate.hpp"
#include "settings/settings.hpp"
#include "tree/node.hpp"

namespace voziv {

int compareBySize(const Node* a, const Node* b) {
    // Compared, not subtracted: a difference of two 64-bit counts can overflow.
    return a->size > b->size ? -1 : a->size < b->size ? 1 : 0;
}

int compareByName(const Node* a, const Node* b) {
    return std::strcmp(nodeName(a), nodeName(b));
}

namespace {

// The order the settings ask for.
bool before(const Node* a, const Node* b) {
    return (settings.order == SiblingOrder::byName ? compareByName : compareBySize)(a, b) < 0;
}

// Sorts a list and relinks it in the new order; scratch, which holds its
// nodes meanwhile, is reused from list to list.
void sortList(Node*& head, std::vector<Node*>& scratch) {
    scratch.clear();
    for (Node* node = head; node != nullptr; node = node->next)
        scratch.push_back(node);
    if (scratch.size() <= 16) {
        // Most lists are short: an insertion sort, stable and with no buffer.
        for (auto node = scratch.begin(); node != scratch.end(); ++node)
            std::rotate(std::upper_bound(scratch.begin(), node, *node, before), node, node + 1);
    } else {
        std::stable_sort(scratch.begin(), scratch.end(), before);
    }
    head = scratch.front();
    for (std::size_t i = 0; i + 1 < scratch.size(); ++i)
        scratch[i]->next = scratch[i + 1];
    scratch.back()->next = nullptr;
}

// A node whose children are all settled, their sizes adding up to
// children: its own size, whether its children's exceed it, then its list.
void settle(Node* node, __int128 children, SizeFix fix, std::vector<Node*>& scratch) {
    if (node->size == unnamedSize) {
        node->size = clampToInt64(children);
    } else if (fix.decimalReading) {
        node->size = asDecimalReading(node->size);
    } else if (fix.unit != 1) {
        node->size = std::max(saturatingMul(node->size, fix.unit), unnamedSize + 1);
    }
    node->childrenExceed = node->child != nullptr && children > node->size;
    if (node->nchild > 1) sortList(node->child, scratch);
}

}  // namespace

std::int64_t sumOfChildren(const Node* node) {
    __int128 sum = 0;
    for (const Node* child = node->child; child != nullptr; child = child->next)
        sum += child->size;
    return clampToInt64(sum);
}

void settleAndSort(Node* top, SizeFix fix) {
    // A stack of the directories being walked, each with the child to go
    // on with and the sizes of its children settled so far: as deep as the
    // tree, never as wide. A list is relinked only when its owner is
    // settled, after the walk has left it.
    struct Open {
        Node* node;
        Node* next;
        __int128 children;
    };
    std::vector<Node*> scratch;
    std::vector<Open> open{{top, top->child, 0}};
    while (!open.empty()) {
        Open& last = open.back();
        Node* child = last.next;
        if (child == nullptr) {
            Node* done = last.node;
            settle(done, last.children, fix, scratch);
            open.pop_back();
            if (!open.empty()) open.back().children += done->size;
            continue;
        }
        last.next = child->next;
        if (child->child != nullptr) {
            open.push_back({child, child->child, 0});
        } else {
            settle(child, 0, fix, scratch);
            last.children += child->size;
        }
    }
}

}  // namespace voziv

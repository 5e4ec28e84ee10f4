#include "tree/complete.hpp"

#include "tree/node.hpp"
#include "tree/sort_tree.hpp"

namespace voziv {

namespace {

// Moves the tree reference from the top node down to the chart root: the
// directory du was run on, as far as the input tells, found by the sizes
// the lines gave: the walk passes nodes of size 0 or named by no line that
// have one child. Returns the path the title shows: the names from the top
// node's child down to the chart root, joined with "/", or nothing when
// the top node stays the root.
std::string chooseRoot(UsageTree& tree) {
    Node* top = tree.root;
    if (top->nchild != 1) return {};
    std::string title;
    Node* node = top->child;
    for (;;) {
        if (node != top->child) title += '/';
        title += nodeName(node);
        if (node->size != 0 && node->size != unnamedSize) break;
        if (node->nchild != 1) break;
        node = node->child;
    }
    tree.root = node;
    return title;
}

}  // namespace

std::string completeTree(UsageTree& tree, SizeFix fix) {
    Node* top = tree.root;
    std::string title = chooseRoot(tree);
    settleAndSort(top, fix);
    Node* root = tree.root;
    if (root->size == 0 && root->nchild > 1) {
        root->size = sumOfChildren(root);
        root->childrenExceed = false;
    }
    return title;
}

}  // namespace voziv

/*
 * Chooses the chart root by walking down from the top node's only child through single-child
 * chains, and joins the names passed into the title.
 */
#include "tree/root.hpp"

#include "tree/node.hpp"

namespace voziv {

std::string chooseRoot(UsageTree& tree) {
    Node* top = tree.root;
    if (top->nchild != 1) return {};
    std::string title;
    Node* node = top->child;
    for (;;) {
        // The first name gets no slash before it, so the title starts with the top node's child.
        if (node != top->child) title += '/';
        title += nodeName(node);
        if (node->size != 0 && node->size != unnamedSize) break;
        if (node->nchild != 1) break;
        node = node->child;
    }
    tree.root = node;
    return title;
}

}  // namespace voziv

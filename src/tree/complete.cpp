#include "tree/complete.hpp"

#include "tree/node.hpp"
#include "tree/root.hpp"
#include "tree/sort_tree.hpp"

namespace voziv {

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

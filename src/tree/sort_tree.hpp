#pragma once

#include <cstdint>

namespace voziv {

struct Node;

// What becomes of every size a line gave, once the whole input is known.
struct SizeFix {
    bool decimalReading = false;  // read again as powers of 1000 (see asDecimalReading)
    std::int64_t unit = 1;        // bytes per count (-unit); products stop at the 64-bit limits
};

// The orderings of a sibling list, as a sort's comparison gives them: the
// larger size first, or names in ascending byte order, as strcmp orders them.
int compareBySize(const Node* a, const Node* b);
int compareByName(const Node* a, const Node* b);

// Walks the tree below top, children before their parent: fixes the size
// of every node a line named, gives every other node the sum of its
// children's sizes, and orders every sibling list with the ordering in the
// settings. Siblings that compare equal keep their order.
void settleAndSort(Node* top, SizeFix fix);

// The children's sizes added up; a sum beyond the 64-bit range stops at its
// limit rather than wrapping round to the other sign.
std::int64_t sumOfChildren(const Node* node);

}  // namespace voziv

#pragma once

#include <cstdint>

namespace voziv {

struct Node;

// Walks the tree below top, children before their parent, and gives every
// node that no line named the sum of its children's sizes, reads named
// sizes again as powers of 1000 when decimalReading (see
// asDecimalReading), and orders every sibling list with the ordering in
// the settings. Siblings that compare equal keep their order.
void settleAndSort(Node* top, bool decimalReading);

// The children's sizes added up; a sum beyond the 64-bit range stops at its
// limit rather than wrapping round to the other sign.
std::int64_t sumOfChildren(const Node* node);

}  // namespace voziv

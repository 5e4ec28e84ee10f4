#pragma once

#include <cstdint>

namespace voziv {

struct Node;

// Orders the list that starts at head, count nodes long, and every list
// below it, with the ordering in the settings. Siblings that compare equal
// keep their order. Notes on each parent whether its children's sizes add up
// to more than its own (the list at head has no parent at hand: its sum is
// the root choice's).
void sortTree(Node*& head, std::int32_t count);

}  // namespace voziv

// The orderings of siblings that the settings can ask for.
#pragma once

#include "settings/settings.hpp"

namespace voziv {

struct Node;

// An ordering of siblings: negative, zero or positive, as a sort's comparison.
using NodeOrdering = int (*)(const Node* a, const Node* b);

// The larger size first.
int compareBySize(const Node* a, const Node* b);

// Names in ascending byte order, as strcmp orders them.
int compareByName(const Node* a, const Node* b);

// The comparison that puts siblings in the order asked for.
NodeOrdering orderingFor(SiblingOrder order);

}  // namespace voziv

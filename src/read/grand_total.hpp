// du -c ends its output with a grand total: a line of one name ("total",
// in the user's language, so the word itself tells nothing) whose size is
// the sum of the arguments' sizes. It is no directory.
#pragma once

namespace voziv {

struct Node;
struct SizeEvidence;
struct UsageTree;

// Takes last, the node that the input's last line made at the top, out of
// the tree when its size is the sum of the arguments' sizes before it:
// exactly for plain counts, within du's rounding up for sizes with a
// suffix. The arguments are the highest nodes that a line named.
void dropGrandTotal(UsageTree& tree, Node* last, const SizeEvidence& evidence);

}  // namespace voziv

// The newest modification time at or below each node, where the input
// gives times (du --time): a side table, filled as the lines are read.
#pragma once

#include <cstdint>

namespace voziv {

struct Node;

// Keeps when as the node's time if it is newer than the one it has.
void noteNewestTime(const Node* node, std::int64_t when);

// The node's newest time, in seconds since the epoch; false where the input
// gave it none.
bool newestTimeOf(const Node* node, std::int64_t& when);

// Forgets every time (tests, which build many trees in one process).
void forgetNewestTimes();

}  // namespace voziv

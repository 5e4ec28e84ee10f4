// -diff: today's tree compared with an earlier scan's, a tree value of its
// own, directory by directory along their paths: entries pair by name,
// whatever order either scan listed them in.
#pragma once

#include <cstdint>
#include <ctime>
#include <span>
#include <string>

#include "tree/node.hpp"

namespace voziv {

struct EarlierScan {
    std::string file;
    UsageTree tree;        // its root the earlier scan's chart root
    std::string path;      // of that root, as a title shows it
    std::time_t when = 0;  // when it was made
};

extern EarlierScan earlierScan;

// How many gone entries are kept for each directory, and for the chart.
constexpr std::size_t goneListed = 3;

// Gives each node of today's tree (usageTree, whose chart root's title path
// is todayPath) its size in the earlier scan, where that has the same path,
// and notes under each directory the largest entries the earlier scan had
// there and today's lacks. Sizes are compared in bytes, each scan's by its
// own form, and come out in today's numbers; sizes that either scan writes
// alike are no change. Called once, after both are read. A scan of another
// tree is refused (status 65).
void matchEarlierScan(const std::string& todayPath);

// The node's size in the earlier scan, in today's numbers; false when it
// is new since then.
bool earlierSizeOf(const Node* node, std::int64_t& size);

// What a scan's numbers are: bytes per number (1 where they are bytes;
// plain counts are taken as KiB, as du -k writes them), and how finely the
// scan tells a size.
struct ScanNumbers {
    std::int64_t unit = 1;
    bool rounded = false;  // to two or three digits, as du -h and --si write them
    SizeForm form;
};

ScanNumbers numbersOf(const UsageTree& scan);

// Whole units, rounded up as du rounds.
std::int64_t ceilDiv(std::int64_t bytes, std::int64_t unit);

// A size in one scan's numbers in another's.
std::int64_t inOtherNumbers(std::int64_t size, const ScanNumbers& from, const ScanNumbers& to);

// An earlier size in today's numbers: today's where either scan writes
// the two alike, for a difference finer than a scan tells is no change.
std::int64_t inTodaysNumbers(std::int64_t today, std::int64_t earlier, const ScanNumbers& todays,
                             const ScanNumbers& earliers);

// after less before, stopped at the 64-bit limits rather than wrapping round.
std::int64_t changeSince(std::int64_t before, std::int64_t after);

// The largest entries of the earlier scan directly under node that are
// gone, largest first; and the largest gone anywhere. Each is a node of the
// earlier tree: its name, and its size there in today's numbers.
std::span<const Node* const> goneBelow(const Node* node);
std::span<const Node* const> largestGone();

}  // namespace voziv

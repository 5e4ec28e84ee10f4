// -diff given more than one scan: a disk over time. Every directory any
// scan had is one entry, with its size in each scan, oldest first and
// today's last; one tree of names (today's, and for what today's lacks a
// copy of the earlier names) and a row of sizes per entry. An earlier scan
// is matched in by path once read and can then be released: the series
// holds one scan's tree at a time besides its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <span>
#include <string>
#include <vector>

#include "tree/comparison.hpp"
#include "tree/node.hpp"

namespace voziv {

// A size in a scan that lacks the directory.
constexpr std::int64_t absentSize = INT64_MIN;

struct SeriesScan {
    std::string file;  // as given, or found in a directory given
    std::string path;  // of its chart root, as a title shows it
    std::time_t when = 0;
    ScanNumbers numbers;
};

struct Series {
    // Oldest first once today's is matched in, today's last; until then
    // the earlier scans as they were read.
    std::vector<SeriesScan> scans;
    std::size_t width = 0;  // scans, today's included
    // width sizes per entry: each scan's numbers until today's is matched
    // in, today's numbers after; absentSize where a scan lacks the entry.
    std::vector<std::int64_t> sizes;
    // Per entry: today's node, or the series' own where today has none;
    // and the entry of its parent. Entry 0 is none; a node's side is its
    // entry.
    std::vector<Node*> nodes;
    std::vector<std::uint32_t> parents;
    Node* root = nullptr;  // of the series' own tree of names
};

extern Series series;

// More than one earlier scan is being compared.
bool inSeries();

// Begins a series of earlier scans and today's.
void startSeries(std::size_t earlierScans);

// Matches an earlier scan into the series by path, directory by directory;
// its tree is not needed afterwards. A scan of another tree than the first
// one added is refused (status 65), both named.
void addToSeries(const EarlierScan& scan);

// Matches today's tree (usageTree, whose chart root's title path is
// todayPath) into the series, brings every size to today's numbers and
// orders the scans by their time (ties by file name), today's last. A scan
// of another tree is refused (status 65), both named.
void matchTodayIntoSeries(const std::string& todayPath);

// The node's sizes over the series, oldest first; empty for a node that
// is not in it.
std::span<const std::int64_t> sizesOverSeries(const Node* node);

// The path of a node of the series below the chart root ("" for the root
// itself), names joined by "/".
std::string pathInSeries(const Node* node);

// A directory's change from one scan to a later one; absent counts as 0.
enum class Presence { kept, added, gone, absent };
struct Growth {
    std::int64_t before = 0, after = 0, change = 0;
    Presence presence = Presence::absent;
    // change as a share of before, in per cent; for an added directory,
    // or one that had nothing, there is none.
    bool hasPercent = false;
    double percent = 0;
};

Growth growthBetween(std::span<const std::int64_t> sizes, std::size_t from, std::size_t to);

// Over the whole series, or its last step (the scan before today's to today's).
enum class Stretch { whole, lastStep };
Growth growthOver(const Node* node, Stretch stretch);

// The directories that changed most over a stretch, by bytes or per cent,
// growth first: at most count of the largest changes either way. Each is
// the directory where its change is: one whose change lies for the most
// part (half or more) in one subdirectory gives way to it, and a directory
// added or gone with its parent is the parent's change.
enum class Measure { size, percent };
struct Grower {
    const Node* node;
    Growth growth;
};
std::vector<Grower> fastestGrowers(Stretch stretch, Measure measure, std::size_t count);

}  // namespace voziv

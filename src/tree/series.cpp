/*
 * Builds and queries the -diff series kept in the global series, whose nodes, parents and sizes
 * are parallel arrays indexed by entry, with each node's side holding its entry. startSeries must
 * come first, then addToSeries once per earlier scan: it walks that scan's tree beside the series'
 * own tree of names, pairs children by sorted name, copies names the series lacks and fills the
 * scan's column. matchTodayIntoSeries comes last: today's nodes take over the matched entries,
 * today-only directories get new entries, earlier sizes are brought to today's numbers and the
 * columns are reordered by time. The growth queries then read an entry's row through a node's
 * side.
 */
#include "tree/series.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <numeric>
#include <utility>

#include "common/failure.hpp"
#include "common/notice.hpp"
#include "common/saturate.hpp"

namespace voziv {

// The width stays 0 until startSeries sets it, and inSeries tests exactly that.
Series series;

namespace {

// An entry's sizes, one per scan.
std::int64_t* rowOf(std::uint32_t entry) {
    // Rows lie back to back, width sizes each: with width 3, entry 2's row starts at offset 6.
    return series.sizes.data() + std::size_t{entry} * series.width;
}

std::span<const std::int64_t> constRowOf(std::uint32_t entry) {
    return {rowOf(entry), series.width};
}

// Appends an entry under the parent's entry, stores it in node->side and gives it a row of
// absentSize, so a scan that never writes a column reads as lacking the directory there.
std::uint32_t newEntry(Node* node, std::uint32_t parent) {
    const std::size_t entry = series.nodes.size();
    // A node keeps its entry in 31 bits: far more directories than memory holds.
    if (entry >= (std::size_t{1} << 31)) throw std::bad_alloc();
    node->side = static_cast<std::uint32_t>(entry);
    series.nodes.push_back(node);
    series.parents.push_back(parent);
    series.sizes.resize(series.sizes.size() + series.width, absentSize);
    return static_cast<std::uint32_t>(entry);
}

// A strict byte order by name; both lists must be sorted by it for the merge to pair equal names.
bool nameBefore(const Node* a, const Node* b) {
    return std::strcmp(nodeName(a), nodeName(b)) < 0;
}

// The children of two directories, each list sorted by name, to be merged.
struct Scratch {
    std::vector<Node*> a, b;
};

void childrenByName(const Node* parent, std::vector<Node*>& into) {
    into.clear();
    for (Node* child = parent->child; child != nullptr; child = child->next)
        into.push_back(child);
    std::sort(into.begin(), into.end(), nameBefore);
}

// Walks the children of a and b in name order: both(x, y) where both have
// the name, onlyA(x) and onlyB(y) where one has it. A directory of a
// million entries costs no more than sorting them.
template <typename Both, typename OnlyA, typename OnlyB>
void mergeChildren(const Node* a, const Node* b, Scratch& scratch, Both both, OnlyA onlyA,
                   OnlyB onlyB) {
    childrenByName(a, scratch.a);
    childrenByName(b, scratch.b);
    auto x = scratch.a.begin();
    auto y = scratch.b.begin();
    // Equal names advance both sides; an unmatched name advances only its own side, so each child
    // is visited exactly once.
    while (x != scratch.a.end() || y != scratch.b.end()) {
        if (y == scratch.b.end() || (x != scratch.a.end() && nameBefore(*x, *y))) {
            onlyA(*x++);
        } else if (x == scratch.a.end() || nameBefore(*y, *x)) {
            onlyB(*y++);
        } else {
            both(*x++, *y++);
        }
    }
}

// A copy of an earlier scan's directory's name in the series' own tree.
Node* copyUnder(Node* parent, const Node* original) {
    // The copy goes unsorted at the head of the parent's list; every merge sorts its own copy of
    // each list, so the tree's order does not matter here.
    Node* copy = newNode(nodeName(original));
    copy->next = parent->child;
    parent->child = copy;
    ++parent->nchild;
    newEntry(copy, parent->side);
    return copy;
}

[[noreturn]] void failOtherTree(const std::string& file, const std::string& path,
                                const std::string& other) {
    fail("-diff " + file + " is a scan of another tree (" + path + ") than " + other + "\n",
         exitBadInput);
}

// Today's directories that no earlier scan had, with all below them.
void addTodaysOnly(Node* top, std::uint32_t parent, std::size_t today) {
    // A stack of (node, parent entry) pairs, walked without recursion; each node popped gets a new
    // entry and today's size in today's column.
    std::vector<std::pair<Node*, std::uint32_t>> pending{{top, parent}};
    while (!pending.empty()) {
        auto [node, above] = pending.back();
        pending.pop_back();
        // newEntry sets node->side before the children are pushed, so they read the new entry as
        // their parent.
        rowOf(newEntry(node, above))[today] = node->size;
        for (Node* child = node->child; child != nullptr; child = child->next)
            pending.emplace_back(child, std::uint32_t{node->side});
    }
}

// Plain counts say no unit: where today's are bytes and an earlier scan's
// are not, or the other way round, they are taken as KiB, and the user is
// told so once.
void noteUnits(const ScanNumbers& todays) {
    std::size_t differ = 0;
    const SeriesScan* first = nullptr;
    // s + 1 < width leaves out today's column, which matchTodayIntoSeries appended before this
    // runs.
    for (std::size_t s = 0; s + 1 < series.width; ++s) {
        if (series.scans[s].numbers.unit == todays.unit) continue;
        if (first == nullptr) first = &series.scans[s];
        ++differ;
    }
    if (first == nullptr) return;
    // The scans are still in read order here, so first is the earliest-read scan that differs; for
    // example, two differing scans with today's in bytes give "a's (and 1 more)".
    std::string which = todays.unit == 1 ? first->file + "'s" : std::string("today's input's");
    if (todays.unit == 1 && differ > 1) which += " (and " + std::to_string(differ - 1) + " more)";
    notice("voziv: -diff: " + which + " plain counts are taken as KiB, as du -k writes them\n");
}

// Every earlier size in today's numbers, as -diff compares two scans.
void bringToTodaysNumbers(const ScanNumbers& todays) {
    const std::size_t today = series.width - 1;
    // Entry 0 is the none entry and is skipped. Where today also has the entry, today's size goes
    // along with the earlier one; otherwise only the earlier size is converted.
    for (std::uint32_t entry = 1; entry < series.nodes.size(); ++entry) {
        std::int64_t* row = rowOf(entry);
        for (std::size_t s = 0; s < today; ++s) {
            if (row[s] == absentSize) continue;
            const ScanNumbers& earliers = series.scans[s].numbers;
            row[s] = row[today] == absentSize
                         ? inOtherNumbers(row[s], earliers, todays)
                         : inTodaysNumbers(row[today], row[s], todays, earliers);
        }
    }
}

// The earlier scans by their own time, then by file name, whatever order
// they were given or read in; today's stays last.
void orderByTime() {
    const std::size_t today = series.width - 1;
    // order[s] is the old column that goes to position s. Scans whose times are 30, 10 and 20,
    // with today's last, give {1, 2, 0, 3}; today's index is outside the sorted range.
    std::vector<std::size_t> order(series.width);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(today),
                     [](std::size_t a, std::size_t b) {
                         const SeriesScan &x = series.scans[a], &y = series.scans[b];
                         return x.when != y.when ? x.when < y.when : x.file < y.file;
                     });
    // An identity order means the columns are already in place, and nothing is moved.
    if (std::is_sorted(order.begin(), order.end())) return;
    std::vector<SeriesScan> scans;
    for (const std::size_t s : order)
        scans.push_back(std::move(series.scans[s]));
    series.scans = std::move(scans);
    // Each row is permuted through row, because writing in place would overwrite columns not yet
    // read.
    std::vector<std::int64_t> row(series.width);
    for (std::uint32_t entry = 1; entry < series.nodes.size(); ++entry) {
        std::int64_t* sizes = rowOf(entry);
        for (std::size_t s = 0; s < series.width; ++s)
            row[s] = sizes[order[s]];
        std::copy(row.begin(), row.end(), sizes);
    }
}

}  // namespace

bool inSeries() {
    return series.width > 0;
}

void startSeries(std::size_t earlierScans) {
    series = Series{};
    series.width = earlierScans + 1;
    // Entry 0 means none: a parent of 0 ends the climb in pathInSeries, and a side of 0 marks a
    // node without a row.
    series.nodes.push_back(nullptr);  // entry 0: none
    series.parents.push_back(0);
    series.sizes.assign(series.width, absentSize);
}

void addToSeries(const EarlierScan& scan) {
    // Columns follow the order of the calls until orderByTime rearranges them.
    const std::size_t column = series.scans.size();
    // Each scan is checked against the first one's path, so the first scan added fixes the tree
    // for the whole series.
    if (column > 0 && scan.path != series.scans[0].path) {
        failOtherTree(scan.file, scan.path,
                      series.scans[0].file + "'s (" + series.scans[0].path + ")");
    }
    series.scans.push_back({scan.file, scan.path, scan.when, numbersOf(scan.tree)});
    // Only the first scan creates the series' root, which becomes entry 1; later scans pair their
    // root with it.
    if (series.root == nullptr) {
        series.root = newNode(nodeName(scan.tree.root));
        newEntry(series.root, 0);
    }
    std::vector<std::pair<Node*, const Node*>> pairs{{series.root, scan.tree.root}};
    Scratch scratch;
    while (!pairs.empty()) {
        // Plain names, not a structured binding: lambdas below capture mine.
        Node* const mine = pairs.back().first;
        const Node* const theirs = pairs.back().second;
        pairs.pop_back();
        // Series directories that this scan lacks are never reached, so they keep absentSize in
        // this column.
        rowOf(mine->side)[column] = theirs->size;
        if (theirs->child == nullptr) continue;
        // Here a is the series' node and b is the scan's node. Names only the scan has are copied
        // into the series and pushed with their originals, so their subtrees are copied as well.
        mergeChildren(
            mine, theirs, scratch, [&](Node* m, Node* t) { pairs.emplace_back(m, t); },
            [](Node*) {}, [&](Node* t) { pairs.emplace_back(copyUnder(mine, t), t); });
    }
}

void matchTodayIntoSeries(const std::string& todayPath) {
    const SeriesScan& first = series.scans[0];
    if (todayPath != first.path)
        failOtherTree(first.file, first.path, "today's (" + todayPath + ")");
    const ScanNumbers todays = numbersOf(usageTree);
    series.scans.push_back({"", todayPath, 0, todays});
    const std::size_t today = series.width - 1;
    // From here on mine is today's node and theirs is the series' node. Today's node takes over
    // the entry, so queries on today's tree find the rows, and nodes[entry] points to it instead
    // of the copy.
    std::vector<std::pair<Node*, Node*>> pairs{{usageTree.root, series.root}};
    Scratch scratch;
    while (!pairs.empty()) {
        Node* const mine = pairs.back().first;
        Node* const theirs = pairs.back().second;
        pairs.pop_back();
        mine->side = theirs->side;
        series.nodes[theirs->side] = mine;
        rowOf(theirs->side)[today] = mine->size;
        // Today-only subtrees get fresh entries under the matched parent. Entries only earlier
        // scans had keep the series' copy and an absent today column.
        mergeChildren(
            mine, theirs, scratch, [&](Node* m, Node* t) { pairs.emplace_back(m, t); },
            [&](Node* m) { addTodaysOnly(m, mine->side, today); }, [](Node*) {});
    }
    noteUnits(todays);
    bringToTodaysNumbers(todays);
    orderByTime();
}

std::span<const std::int64_t> sizesOverSeries(const Node* node) {
    // A side of 0, or one past the last entry, has no row here.
    if (!inSeries() || node == nullptr || node->side == 0 || node->side >= series.nodes.size()) {
        return {};
    }
    return constRowOf(node->side);
}

// Climbs from the node's entry and stops at the entry whose parent is 0, so the series root's own
// name is left out and the root yields "". Names gathered leaf first are joined in reverse, for
// example "usr/lib".
std::string pathInSeries(const Node* node) {
    std::vector<const char*> names;
    for (std::uint32_t entry = node->side; series.parents[entry] != 0;
         entry = series.parents[entry])
        names.push_back(nodeName(series.nodes[entry]));
    std::string path;
    for (auto name = names.rbegin(); name != names.rend(); ++name)
        path += (path.empty() ? "" : "/") + std::string(*name);
    return path;
}

Growth growthBetween(std::span<const std::int64_t> sizes, std::size_t from, std::size_t to) {
    Growth growth;
    // An absent size counts as 0. An absent before with an after of 500 gives added, change 500
    // and no percent; 200 before and 50 after give kept, change -150 and percent -75.
    const bool was = sizes[from] != absentSize, is = sizes[to] != absentSize;
    growth.before = was ? sizes[from] : 0;
    growth.after = is ? sizes[to] : 0;
    growth.change = saturatingSub(growth.after, growth.before);
    growth.presence = was && is ? Presence::kept
                      : is      ? Presence::added
                      : was     ? Presence::gone
                                : Presence::absent;
    // A before of 0, whether absent or empty, gives no percent, so nothing is divided by zero.
    growth.hasPercent = growth.before > 0;
    if (growth.hasPercent) {
        growth.percent =
            static_cast<double>(growth.change) * 100 / static_cast<double>(growth.before);
    }
    return growth;
}

namespace {

std::size_t stretchStart(Stretch stretch) {
    // With width 4, whole spans columns 0 to 3 and lastStep spans 2 to 3; a width below 2 falls
    // back to 0.
    return stretch == Stretch::whole || series.width < 2 ? 0 : series.width - 2;
}

}  // namespace

Growth growthOver(const Node* node, Stretch stretch) {
    const std::span<const std::int64_t> sizes = sizesOverSeries(node);
    if (sizes.empty()) return {};
    return growthBetween(sizes, stretchStart(stretch), series.width - 1);
}

namespace {

// In 128 bits, negating INT64_MIN and the doubling in standingEntries fit.
__int128 magnitude(std::int64_t change) {
    return change < 0 ? -static_cast<__int128>(change) : change;
}

// Which entries stand for their change: not one added or gone with its
// parent, not one whose change lies half or more in one subdirectory.
std::vector<bool> standingEntries(const std::vector<Growth>& growth) {
    // First, every entry that changed, was added or is gone stands. Then a parent +100 with a
    // child +60 gives way to that child, since 120 ≥ 100, while a child +40 leaves the parent
    // standing.
    std::vector<bool> stands(growth.size(), false);
    for (std::uint32_t entry = 1; entry < growth.size(); ++entry)
        stands[entry] = growth[entry].change != 0 || growth[entry].presence == Presence::added ||
                        growth[entry].presence == Presence::gone;
    // Starts at 2 because entry 1, the root made by the first addToSeries, has parent 0 and no
    // growth to compare.
    for (std::uint32_t entry = 2; entry < growth.size(); ++entry) {
        const std::uint32_t parent = series.parents[entry];
        const Growth &g = growth[entry], &p = growth[parent];
        const bool withParent = g.presence == p.presence &&
                                (g.presence == Presence::added || g.presence == Presence::gone);
        if (withParent) {
            stands[entry] = false;
        } else if ((g.change > 0) == (p.change > 0) && g.change != 0 && p.change != 0 &&
                   2 * magnitude(g.change) >= magnitude(p.change)) {
            stands[parent] = false;
        }
    }
    return stands;
}

// The per cent a ranking by share orders by: an added directory, or one
// that had nothing, grew without bound.
double percentKey(const Growth& g) {
    // Without a percent, growth sorts as infinite and anything else sorts as 0.
    if (g.hasPercent) return g.percent;
    return g.change > 0 ? std::numeric_limits<double>::infinity() : 0;
}

}  // namespace

std::vector<Grower> fastestGrowers(Stretch stretch, Measure measure, std::size_t count) {
    std::vector<Grower> growers;
    if (!inSeries()) return growers;
    const std::size_t from = stretchStart(stretch), to = series.width - 1;
    std::vector<Growth> growth(series.nodes.size());
    for (std::uint32_t entry = 1; entry < growth.size(); ++entry)
        growth[entry] = growthBetween(constRowOf(entry), from, to);
    // Growers are only the standing entries, so a directory that gave way to a child, or was added
    // or gone with its parent, is never listed.
    const std::vector<bool> stands = standingEntries(growth);
    for (std::uint32_t entry = 1; entry < growth.size(); ++entry) {
        if (stands[entry]) growers.push_back({series.nodes[entry], growth[entry]});
    }
    auto key = [measure](const Grower& g) {
        return measure == Measure::size ? static_cast<double>(g.growth.change)
                                        : percentKey(g.growth);
    };
    // The largest changes either way; equal ones by name and path, so that
    // the order the scans were read in changes nothing.
    auto larger = [&key](const Grower& a, const Grower& b) {
        // Ties fall to the signed change, then the name, then the path, so equal keys come out the
        // same whatever the reading order.
        const double x = std::abs(key(a)), y = std::abs(key(b));
        if (x != y) return x > y;
        if (a.growth.change != b.growth.change) return a.growth.change > b.growth.change;
        const int byName = std::strcmp(nodeName(a.node), nodeName(b.node));
        return byName != 0 ? byName < 0 : pathInSeries(a.node) < pathInSeries(b.node);
    };
    // nth_element puts the count largest magnitudes first, in no set order, and the rest are
    // dropped.
    if (growers.size() > count) {
        std::nth_element(growers.begin(), growers.begin() + static_cast<std::ptrdiff_t>(count),
                         growers.end(), larger);
        growers.resize(count);
    }
    // The signed key in descending order puts growth before shrinkage: kept keys +50 and -80 come
    // out as +50 then -80.
    std::sort(growers.begin(), growers.end(), [&](const Grower& a, const Grower& b) {
        return key(a) != key(b) ? key(a) > key(b) : larger(a, b);
    });
    return growers;
}

}  // namespace voziv

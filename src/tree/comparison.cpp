#include "tree/comparison.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/failure.hpp"
#include "common/notice.hpp"
#include "common/saturate.hpp"
#include "tree/series.hpp"

namespace voziv {

EarlierScan earlierScan;

namespace {

// The largest gone entries of one directory, largest first; null where
// there are fewer.
using GoneList = std::array<const Node*, goneListed>;

// What the match found. Today's nodes point into sizes by their side
// index; entry 0 stands for "not in the earlier scan". Nothing is allocated
// before a match, so that a run without -diff pays nothing.
struct Match {
    std::vector<std::int64_t> sizes;
    std::unordered_map<const Node*, GoneList> gone;  // by today's directory
    GoneList largest{};
    ScanNumbers today, earlier;  // what each scan's numbers are
};

Match match;

// Puts entry into the list if it is among its largest.
void keepLargest(GoneList& list, const Node* entry) {
    const Node* carried = entry;
    for (const Node*& kept : list) {
        if (kept == nullptr || carried->size > kept->size) std::swap(kept, carried);
        if (carried == nullptr) return;
    }
}

// The entries a list holds, without the nulls after them.
std::span<const Node* const> listed(const GoneList& list) {
    return {list.data(),
            static_cast<std::size_t>(std::find(list.begin(), list.end(), nullptr) - list.begin())};
}

void noteGone(const Node* directory, const Node* entry) {
    keepLargest(match.gone[directory], entry);
    keepLargest(match.largest, entry);
}

void noteSize(Node* node, std::int64_t size) {
    node->side = static_cast<std::uint32_t>(match.sizes.size());
    match.sizes.push_back(size);
}

bool nameBefore(const Node* a, const Node* b) {
    return std::strcmp(nodeName(a), nodeName(b)) < 0;
}

struct Scratch {
    std::vector<Node*> today;
    std::vector<Node*> earlier;
};

// Pairs the children of today's directory with the earlier one's by name:
// both lists sorted by name and merged, so that a directory of a million
// entries costs no more than sorting them. Pairs go onto the stack; the
// earlier children without a partner are gone.
void pairChildren(Node* today, const Node* earlier, Scratch& scratch,
                  std::vector<std::pair<Node*, Node*>>& pairs) {
    scratch.today.clear();
    scratch.earlier.clear();
    for (Node* child = today->child; child != nullptr; child = child->next)
        scratch.today.push_back(child);
    for (Node* child = earlier->child; child != nullptr; child = child->next)
        scratch.earlier.push_back(child);
    std::sort(scratch.today.begin(), scratch.today.end(), nameBefore);
    std::sort(scratch.earlier.begin(), scratch.earlier.end(), nameBefore);
    auto t = scratch.today.begin();
    for (Node* e : scratch.earlier) {
        while (t != scratch.today.end() && nameBefore(*t, e))
            ++t;
        if (t != scratch.today.end() && !nameBefore(e, *t)) {
            pairs.emplace_back(*t++, e);
        } else {
            e->size = inOtherNumbers(e->size, match.earlier, match.today);
            noteGone(today, e);
        }
    }
}

// The node that the path's components name below node, or null.
template <typename N>
N* descend(N* node, std::string_view path) {
    while (node != nullptr && !path.empty()) {
        const std::size_t end = std::min(path.find('/'), path.size());
        const std::string_view name = path.substr(0, end);
        path.remove_prefix(std::min(end + 1, path.size()));
        if (name.empty()) continue;
        N* child = node->child;
        while (child != nullptr && name != nodeName(child))
            child = child->next;
        node = child;
    }
    return node;
}

// The rest of path below base when base is path or one of its ancestors
// (or the top, ""); false otherwise.
bool below(std::string_view path, std::string_view base, std::string_view& rest) {
    if (base.empty()) {
        rest = path;
        return true;
    }
    if (!path.starts_with(base) || (path.size() > base.size() && path[base.size()] != '/')) {
        return false;
    }
    rest = path.substr(base.size());
    return true;
}

// The two nodes where the scans meet: the chart root of one and the node
// of the same path in the other.
std::pair<Node*, Node*> meetingPoint(const std::string& todayPath) {
    std::string_view rest;
    if (below(todayPath, earlierScan.path, rest)) {
        return {usageTree.root, descend<Node>(earlierScan.tree.root, rest)};
    }
    if (below(earlierScan.path, todayPath, rest)) {
        return {descend<Node>(usageTree.root, rest), earlierScan.tree.root};
    }
    return {nullptr, nullptr};
}

// A size in bytes as precisely as a scan knows it: as du -h or --si
// writes it, or in whole units of the scan's numbers (or of its -B unit).
std::string asKnownBy(std::int64_t bytes, const ScanNumbers& scan) {
    char text[widestSizeText];
    if (scan.rounded) return std::string(text, formatDuSize(text, bytes, scan.form));
    const std::int64_t unit = scan.form.style == SizeStyle::unit ? scan.form.unit : scan.unit;
    return std::string(text, std::to_chars(text, text + sizeof text, ceilDiv(bytes, unit)).ptr);
}

// Plain counts say no unit: where the other scan's are bytes, they are
// taken as du's default, KiB, and the user is told so.
void settleUnits() {
    match.today = numbersOf(usageTree);
    match.earlier = numbersOf(earlierScan.tree);
    if (match.today.unit == match.earlier.unit) return;
    const std::string which =
        usageTree.inBytes ? earlierScan.file + "'s" : std::string("today's input's");
    notice("voziv: -diff: " + which + " plain counts are taken as KiB, as du -k writes them\n");
}

}  // namespace

namespace {

// A series is charted as the change over all of it: since its oldest scan,
// whose sizes and gone directories stand for the earlier scan's.
void matchSeries(const std::string& todayPath) {
    matchTodayIntoSeries(todayPath);
    const SeriesScan& oldest = series.scans.front();
    earlierScan.file = oldest.file;
    earlierScan.path = oldest.path;
    earlierScan.when = oldest.when;
    match.sizes.resize(series.nodes.size(), absentSize);
    for (std::uint32_t entry = 1; entry < series.nodes.size(); ++entry) {
        Node* node = series.nodes[entry];
        const std::span<const std::int64_t> sizes = sizesOverSeries(node);
        match.sizes[entry] = sizes.front();
        const std::uint32_t parent = series.parents[entry];
        const bool parentToday =
            parent != 0 && sizesOverSeries(series.nodes[parent]).back() != absentSize;
        if (sizes.front() != absentSize && sizes.back() == absentSize && parentToday) {
            node->size = sizes.front();
            noteGone(series.nodes[parent], node);
        }
    }
}

}  // namespace

void matchEarlierScan(const std::string& todayPath) {
    match = Match{};
    if (inSeries()) return matchSeries(todayPath);
    match.sizes.push_back(0);
    auto [today, earlier] = meetingPoint(todayPath);
    if (today == nullptr || earlier == nullptr) {
        fail("-diff " + earlierScan.file + " is a scan of another tree (" + earlierScan.path +
                 ") than today's (" + todayPath + ")\n",
             exitBadInput);
    }
    settleUnits();
    std::vector<std::pair<Node*, Node*>> pairs{{today, earlier}};
    Scratch scratch;
    while (!pairs.empty()) {
        auto [t, e] = pairs.back();
        pairs.pop_back();
        noteSize(t, inTodaysNumbers(t->size, e->size, match.today, match.earlier));
        if (e->child != nullptr) pairChildren(t, e, scratch, pairs);
    }
}

bool earlierSizeOf(const Node* node, std::int64_t& size) {
    if (node->side == 0 || node->side >= match.sizes.size()) return false;
    size = match.sizes[node->side];
    return size != absentSize;  // a series' oldest scan lacks it
}

std::int64_t ceilDiv(std::int64_t bytes, std::int64_t unit) {
    return bytes > 0 ? bytes / unit + (bytes % unit != 0) : bytes / unit;
}

ScanNumbers numbersOf(const UsageTree& scan) {
    constexpr std::int64_t kibibyte = 1024;
    return {scan.inBytes ? 1 : kibibyte, scan.rounded, scan.form};
}

std::int64_t inOtherNumbers(std::int64_t size, const ScanNumbers& from, const ScanNumbers& to) {
    return ceilDiv(saturatingMul(size, from.unit), to.unit);
}

std::int64_t inTodaysNumbers(std::int64_t today, std::int64_t earlier, const ScanNumbers& todays,
                             const ScanNumbers& earliers) {
    const bool exact = !earliers.rounded && !todays.rounded;
    if (todays.unit == earliers.unit && (exact || today == earlier)) return earlier;
    const std::int64_t t = saturatingMul(today, todays.unit);
    const std::int64_t e = saturatingMul(earlier, earliers.unit);
    if (asKnownBy(t, todays) == asKnownBy(e, todays) ||
        asKnownBy(t, earliers) == asKnownBy(e, earliers)) {
        return today;
    }
    return ceilDiv(e, todays.unit);
}

std::int64_t changeSince(std::int64_t before, std::int64_t after) {
    return saturatingSub(after, before);
}

std::span<const Node* const> goneBelow(const Node* node) {
    const auto found = match.gone.find(node);
    return found == match.gone.end() ? std::span<const Node* const>{} : listed(found->second);
}

std::span<const Node* const> largestGone() {
    return listed(match.largest);
}

}  // namespace voziv

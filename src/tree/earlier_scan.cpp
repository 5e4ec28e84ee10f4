#include "tree/earlier_scan.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/failure.hpp"
#include "tree/input.hpp"
#include "tree/node.hpp"
#include "tree/reader.hpp"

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
    std::vector<const Node*> earlier;
};

// Pairs the children of today's directory with the earlier one's by name:
// both lists sorted by name and merged, so that a directory of a million
// entries costs no more than sorting them. Pairs go onto the stack; the
// earlier children without a partner are gone.
void pairChildren(Node* today, const Node* earlier, Scratch& scratch,
                  std::vector<std::pair<Node*, const Node*>>& pairs) {
    scratch.today.clear();
    scratch.earlier.clear();
    for (Node* child = today->child; child != nullptr; child = child->next)
        scratch.today.push_back(child);
    for (const Node* child = earlier->child; child != nullptr; child = child->next)
        scratch.earlier.push_back(child);
    std::sort(scratch.today.begin(), scratch.today.end(), nameBefore);
    std::sort(scratch.earlier.begin(), scratch.earlier.end(), nameBefore);
    auto t = scratch.today.begin();
    for (const Node* e : scratch.earlier) {
        while (t != scratch.today.end() && nameBefore(*t, e))
            ++t;
        if (t != scratch.today.end() && !nameBefore(e, *t)) {
            pairs.emplace_back(*t++, e);
        } else {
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
std::pair<Node*, const Node*> meetingPoint(const std::string& todayPath) {
    std::string_view rest;
    if (below(todayPath, earlierScan.path, rest)) {
        return {usageTree.root, descend<const Node>(earlierScan.root, rest)};
    }
    if (below(earlierScan.path, todayPath, rest)) {
        return {descend<Node>(usageTree.root, rest), earlierScan.root};
    }
    return {nullptr, nullptr};
}

// Reads the file as standard input would be read.
std::string readTreeOf(int fd) {
    const Input input = in;
    const UsageTree today = usageTree;
    readFromFd(fd);
    try {
        std::string path = readDuOutput();
        earlierScan.root = usageTree.root;
        if (usageTree.hasScanTime) earlierScan.when = usageTree.scanTime;  // an export's own date
        in = input;
        usageTree = today;
        return path;
    } catch (const Failure& failure) {
        in = input;
        usageTree = today;
        const bool readError = failure.status == exitIoError;
        fail("-diff " + earlierScan.file + ": " + failure.message,
             readError ? exitBadArgument : failure.status);
    }
}

}  // namespace

void readEarlierScan(const std::string& file) {
    earlierScan = EarlierScan{file, nullptr, {}, 0};
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail("-diff " + file + ": " + std::strerror(errno) + "\n", exitBadArgument);
    struct stat status {};
    if (::fstat(fd, &status) == 0) earlierScan.when = status.st_mtime;
    try {
        earlierScan.path = readTreeOf(fd);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
    const Node* root = earlierScan.root;
    if (earlierScan.path.empty() && root->child == nullptr && root->size == 0) {
        fail("-diff " + file + ": no du output in it\n", exitBadArgument);
    }
}

bool matchEarlierScan(const std::string& todayPath) {
    match = Match{};
    match.sizes.push_back(0);
    auto [today, earlier] = meetingPoint(todayPath);
    if (today == nullptr || earlier == nullptr) return false;
    std::vector<std::pair<Node*, const Node*>> pairs{{today, earlier}};
    Scratch scratch;
    while (!pairs.empty()) {
        auto [t, e] = pairs.back();
        pairs.pop_back();
        noteSize(t, e->size);
        if (e->child != nullptr) pairChildren(t, e, scratch, pairs);
    }
    return true;
}

bool earlierSizeOf(const Node* node, std::int64_t& size) {
    if (node->side == 0 || node->side >= match.sizes.size()) return false;
    size = match.sizes[node->side];
    return true;
}

std::int64_t changeSince(std::int64_t before, std::int64_t after) {
    std::int64_t change = 0;
    if (!__builtin_sub_overflow(after, before, &change)) return change;
    return after > before ? std::numeric_limits<std::int64_t>::max()
                          : std::numeric_limits<std::int64_t>::min();
}

std::span<const Node* const> goneBelow(const Node* node) {
    const auto found = match.gone.find(node);
    if (found == match.gone.end()) return {};
    const GoneList& list = found->second;
    return {list.data(),
            static_cast<std::size_t>(std::count_if(list.begin(), list.end(),
                                                   [](const Node* n) { return n != nullptr; }))};
}

std::span<const Node* const> largestGone() {
    const GoneList& list = match.largest;
    return {list.data(),
            static_cast<std::size_t>(std::count_if(list.begin(), list.end(),
                                                   [](const Node* n) { return n != nullptr; }))};
}

}  // namespace voziv

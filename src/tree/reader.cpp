#include "tree/reader.hpp"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "common/failure.hpp"
#include "settings/settings.hpp"
#include "tree/child_index.hpp"
#include "tree/complete.hpp"
#include "tree/du_line.hpp"
#include "tree/export_reader.hpp"
#include "tree/grand_total.hpp"
#include "tree/input_kind.hpp"
#include "tree/line_reader.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

// du writes a directory's lines next to each other, so consecutive paths
// share most of their components. The previous path and the nodes of its
// components are kept, and a new path looks up only what differs.
struct PathCache {
    std::string previous;
    std::string current;
    std::vector<std::size_t> ends;  // of previous's components: the offset past each
    std::vector<Node*> nodes;       // of previous's components
};

// Writes into path the path as it is entered: an absolute path gets a "."
// in front.
void normalise(std::string_view raw, std::string& path) {
    path.clear();
    if (raw.front() == '/') {
        if (raw.size() > maxAbsolutePath) fail("too long path\n", exitPathTooLong);
        path += '.';
    }
    path += raw;
}

// The length of the longest common prefix of a and b, compared eight
// bytes at a time: consecutive paths share most of their bytes.
std::size_t commonPrefix(std::string_view a, std::string_view b) {
    const std::size_t n = std::min(a.size(), b.size());
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t x, y;
        std::memcpy(&x, a.data() + i, 8);
        std::memcpy(&y, b.data() + i, 8);
        if (x != y) break;
    }
    while (i < n && a[i] == b[i])
        ++i;
    return i;
}

// How many leading components of the previous path the current one shares:
// those that end before the first differing byte, and one that ends right
// at it if both paths end or continue with "/" there.
std::size_t sharedComponents(const PathCache& cache) {
    const std::string& a = cache.previous;
    const std::string& b = cache.current;
    const std::size_t common = commonPrefix(a, b);
    std::size_t shared = static_cast<std::size_t>(
        std::lower_bound(cache.ends.begin(), cache.ends.end(), common) - cache.ends.begin());
    auto endsAt = [common](const std::string& path) {
        return common == path.size() || path[common] == '/';
    };
    if (shared < cache.ends.size() && cache.ends[shared] == common && endsAt(a) && endsAt(b)) {
        ++shared;
    }
    return shared;
}

// Enters the current path and gives its last node the size; returns that
// node.
Node* enterPath(PathCache& cache, ChildIndex& index, std::int64_t size) {
    const std::size_t shared = sharedComponents(cache);
    cache.ends.resize(shared);
    cache.nodes.resize(shared);
    const std::string& path = cache.current;
    std::size_t begin = shared == 0 ? 0 : cache.ends.back() + 1;
    Node* parent = shared == 0 ? usageTree.root : cache.nodes.back();
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        // No directory has an empty name: "//" or a trailing "/" (as tab
        // completion leaves it in du -k /etc/) adds none, and ./ is ".".
        if (end > begin) {
            const std::string_view name = std::string_view(path).substr(begin, end - begin);
            parent = findOrAddChild(index, parent, name);
            cache.ends.push_back(end);
            cache.nodes.push_back(parent);
        }
        begin = end + 1;
    }
    Node* node = cache.nodes.back();
    node->size = size == unnamedSize ? size + 1 : size;
    cache.previous.swap(cache.current);
    return node;
}

// What the reading of du's lines gathers beyond the tree.
struct LinesRead {
    SizeEvidence evidence;
    TimeColumn times = TimeColumn::unknown;
    // The last line, which du -c makes its grand total: its node, and
    // whether that line made it, one relative name at the top.
    Node* last = nullptr;
    bool lastIsNewName = false;
};

// Bytes per count: -unit's for plain counts. Sizes du wrote with a suffix
// are bytes already, and -unit does not apply to them.
std::int64_t unitOf(const SizeEvidence& evidence) {
    if (settings.unit == 0) return 1;
    if (!evidence.suffixed) return settings.unit;
    note("voziv: -unit ignored: sizes du wrote with a unit (-h, --si, -B) are bytes already\n");
    return 1;
}

void noteTime(const Node* node, const DuLine& entry) {
    auto [at, added] = usageTree.newest.try_emplace(node, entry.time);
    if (!added && entry.time > at->second) at->second = entry.time;
}

// Enters every line of the input below the top node. A line that does not
// scan (no size, or nothing after it) changes nothing.
void readLines(ChildIndex& index, LinesRead& read) {
    LineReader reader;
    PathCache cache;
    std::string_view line;
    while (nextLine(reader, line)) {
        DuLine entry;
        if (!scanDuLine(line, settings.decimalSizes, read.times, entry)) continue;
        if (read.times == TimeColumn::unknown) {
            read.times = entry.hasTime ? TimeColumn::present : TimeColumn::absent;
        }
        noteSize(read.evidence, entry.size);
        const std::int64_t size = entry.size.value;
        normalise(entry.path, cache.current);
        const bool oneName = cache.current.find('/') == std::string::npos;
        const std::int32_t nodesBefore = usageTree.root->nchild;
        read.last = enterPath(cache, index, size);
        read.lastIsNewName =
            oneName && usageTree.root->nchild > nodesBefore && usageTree.root->child == read.last;
        if (entry.hasTime) noteTime(read.last, entry);
    }
}

}  // namespace

std::string readDuOutput() {
    usageTree.root = newNode("..");
    ChildIndex index;
    if (inputKindOf(in) == InputKind::jsonExport) {
        readExport(index);
        return completeTree();
    }
    LinesRead read;
    readLines(index, read);
    usageTree.form = settleForm(read.evidence, settings.decimalSizes);
    usageTree.inBytes = settings.unit != 0 || read.evidence.suffixed;
    const std::int64_t unit = unitOf(read.evidence);
    if (settings.unit != 0 && !read.evidence.suffixed) {
        usageTree.form = SizeForm{SizeStyle::binary, 1, {}, '.'};  // -unit 1: bytes
    }
    if (read.lastIsNewName) dropGrandTotal(read.last, read.evidence);
    return completeTree({needsDecimalReading(read.evidence, settings.decimalSizes), unit});
}

}  // namespace voziv

#include "read/sink.hpp"

#include <algorithm>
#include <cstring>

#include "common/failure.hpp"
#include "common/notice.hpp"
#include "common/saturate.hpp"
#include "settings/settings.hpp"
#include "tree/complete.hpp"

namespace voziv {

namespace {

// Only absolute paths are measured: a relative one is as long as the
// directory it was written from allows.
void checkLength(bool absolute, std::size_t length) {
    if (absolute && length > maxAbsolutePath) fail("too long path\n", exitPathTooLong);
}

// Writes into path the path as it is entered: an absolute path gets a "."
// in front.
void normalise(std::string_view raw, std::string& path) {
    path.clear();
    if (raw.starts_with('/')) {
        checkLength(true, raw.size());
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

// The child of parent named name, made if need be; the tree notes names
// that are not ASCII, which a document must know before it sees them.
Node* child(Sink& sink, Node* parent, std::string_view name) {
    for (const char c : name) {
        if (static_cast<unsigned char>(c) >= 0x80) sink.tree->nonAscii = true;
    }
    return findOrAddChild(sink.index, parent, name);
}

}  // namespace

void startSink(Sink& sink, UsageTree& tree, std::int64_t unit) {
    tree = UsageTree{};
    tree.root = newNode("..");
    sink.tree = &tree;
    sink.unit = unit;
}

Node* sinkPath(Sink& sink, std::string_view raw) {
    PathCache& cache = sink.cache;
    normalise(raw, cache.current);
    const std::size_t shared = sharedComponents(cache);
    cache.ends.resize(shared);
    cache.nodes.resize(shared);
    const std::string& path = cache.current;
    std::size_t begin = shared == 0 ? 0 : cache.ends.back() + 1;
    Node* parent = shared == 0 ? sink.tree->root : cache.nodes.back();
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        // No directory has an empty name: "//" or a trailing "/" (as tab
        // completion leaves it in du -k /etc/) adds none, and ./ is ".".
        if (end > begin) {
            parent = child(sink, parent, std::string_view(path).substr(begin, end - begin));
            cache.ends.push_back(end);
            cache.nodes.push_back(parent);
        }
        begin = end + 1;
    }
    cache.previous.swap(cache.current);
    return cache.nodes.empty() ? sink.tree->root : cache.nodes.back();  // an export's root ""
}

void nameSize(Sink& sink, Node* node, const SizeText& size) {
    noteSize(sink.evidence, size);
    node->size = size.value == unnamedSize ? size.value + 1 : size.value;
}

Node* enterDirectory(Sink& sink, std::string_view name) {
    Node* node;
    if (sink.open.empty()) {
        sink.cache = PathCache{};
        node = sinkPath(sink, name);
        sink.absolute = name.starts_with('/');
        sink.lengths.push_back(name.size());
    } else {
        node = addItem(sink, name);
        sink.lengths.push_back(sink.lengths.back() + 1 + name.size());
    }
    sink.open.push_back(node);
    return node;
}

Node* addItem(Sink& sink, std::string_view name) {
    checkLength(sink.absolute, sink.lengths.back() + 1 + name.size());
    return child(sink, sink.open.back(), name);
}

void leaveDirectory(Sink& sink) {
    sink.open.pop_back();
    sink.lengths.pop_back();
}

void addSize(Node* node, std::int64_t bytes) {
    node->size = node->size == unnamedSize ? bytes : saturatingAdd(node->size, bytes);
}

void noteTime(Sink& sink, const Node* node, std::int64_t time) {
    auto [at, added] = sink.tree->newest.try_emplace(node, time);
    if (!added && time > at->second) at->second = time;
}

std::string finishSink(Sink& sink) {
    UsageTree& tree = *sink.tree;
    const SizeEvidence& evidence = sink.evidence;
    const bool bytes = sink.bytes || evidence.suffixed;
    if (sink.unit != 0 && bytes) {
        notice(
            "voziv: -unit ignored: the input's sizes are bytes already (du -h, --si, -B with "
            "a unit, an export)\n");
    }
    tree.inBytes = bytes || sink.unit != 0;
    tree.form = settleForm(evidence, settings.decimalSizes);
    tree.rounded = tree.form.style == SizeStyle::binary || tree.form.style == SizeStyle::decimal;
    if (tree.inBytes && tree.form.style == SizeStyle::counts) {
        tree.form = SizeForm{SizeStyle::binary, 1, {}, '.'};
    }
    const SizeFix fix{needsDecimalReading(evidence, settings.decimalSizes),
                      bytes || sink.unit == 0 ? 1 : sink.unit};
    return completeTree(tree, fix);
}

}  // namespace voziv

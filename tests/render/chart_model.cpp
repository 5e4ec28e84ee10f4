/*
 * Builds a tree from du output and checks a chart's block records against it. modelOfDuOutput
 * turns each "count, tab, path" line into a node under a node named "..", creating the directories
 * on the way; chooseModelRoot then picks the node the chart starts from and sets the title.
 * expectRecordsMatch walks the records in order, keeping one open sibling list per depth, and
 * checks each record's label, height, top, order and colour against its model node. It then counts
 * the records that the tree calls for. Names are matched as pageForm shows them on the page.
 */
#include "chart_model.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "page_text.hpp"

namespace voziv::testing {

namespace {

// The written heights and tops have two decimals.
constexpr double rounding = 0.005 + 1e-9;

// Splits a path at each '/'. A leading '/' becomes "./" and "./" becomes ".", so "/a/b" gives ".",
// "a", "b" and "." gives just "."; a trailing slash leaves an empty last part.
std::vector<std::string> componentsOf(std::string path) {
    if (path.starts_with("/")) path = "." + path;
    if (path == "./") path = ".";
    std::vector<std::string> parts;
    std::size_t begin = 0;
    for (;;) {
        std::size_t slash = path.find('/', begin);
        parts.push_back(path.substr(begin, slash - begin));
        if (slash == std::string::npos) return parts;
        begin = slash + 1;
    }
}

// A sibling list whose records are being read.
struct OpenList {
    std::size_t node = 0;    // the parent in the model
    double height = 0;       // the parent's exact height
    double nextTop = 0;      // where the next child's top should be
    long long hueSteps = 0;  // the next child's place in the list
    // Points at the previous sibling's name as stored in the model, for the order check; it is
    // null before the first child.
    const std::string* previousName = nullptr;
    long long previousSize = 0;
    // Shown names already met in this list, so a second record for the same name fails.
    std::set<std::string> seen;
};

OpenList openList(std::size_t node, double height, double top) {
    OpenList list;
    list.node = node;
    list.height = height;
    list.nextTop = top;
    return list;
}

// Shows printable ASCII as it is and every other byte, the backslash included, as \xNN, so a UTF-8
// é reads \xc3\xa9 in a failure message.
std::string hexOf(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c >= 0x21 && c < 0x7f && c != '\\') {
            out += static_cast<char>(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02x", c);
            out += code;
        }
    }
    return out;
}

// The child that a record of this name, as the page shows names, stands
// for; siblings differ as the page shows them. Most names show as they are.
auto shownChild(const ModelNode& parent, const std::string& shown) {
    // The exact name is tried first; only when its page form differs is every child compared, and
    // end() comes back when no child shows as the record's name.
    auto found = parent.children.find(shown);
    if (found != parent.children.end() && pageForm(found->first) == shown) return found;
    for (found = parent.children.begin(); found != parent.children.end(); ++found) {
        if (pageForm(found->first) == shown) break;
    }
    return found;
}

}  // namespace

// Returns the index of the named child, appending a node of size 0 when there is none. push_back
// can move every node, so nodes[parent] is looked up again after it, and no caller may hold a
// ModelNode reference across this call.
std::size_t ChartModel::childOf(std::size_t parent, const std::string& name) {
    auto found = nodes[parent].children.find(name);
    if (found != nodes[parent].children.end()) return found->second;
    nodes.push_back({name, 0, parent, {}});
    nodes[parent].children[name] = nodes.size() - 1;
    return nodes.size() - 1;
}

// Each line runs to the terminator, and the last line may lack it; the path is whatever follows
// the first tab, so "200\t./a\n" gives "./a". A line with no tab before its end throws.
std::vector<std::string> pathsOfDuOutput(const std::string& output, char terminator) {
    std::vector<std::string> paths;
    std::size_t start = 0;
    while (start < output.size()) {
        std::size_t end = output.find(terminator, start);
        if (end == std::string::npos) end = output.size();
        std::size_t tab = output.find('\t', start);
        if (tab == std::string::npos || tab > end)
            throw std::runtime_error("du line without a tab");
        paths.push_back(output.substr(tab + 1, end - tab - 1));
        start = end + 1;
    }
    return paths;
}

ChartModel modelOfDuOutput(const std::string& output, char terminator) {
    ChartModel model;
    // Node 0, named "..", is the parent of the first part of every path.
    model.nodes.push_back({"..", 0, 0, {}});
    std::size_t start = 0;
    for (const std::string& path : pathsOfDuOutput(output, terminator)) {
        // start is the beginning of the line this path came from; atoll reads its leading count
        // and stops at the tab.
        long long count = std::atoll(output.c_str() + start);
        std::size_t node = 0;
        for (const std::string& part : componentsOf(path))
            node = model.childOf(node, part);
        // Directories on the way are created with size 0 and keep it unless a line of their own
        // comes; a repeated path takes the later count.
        model.nodes[node].size = count;
        start = output.find(terminator, start) + 1;
    }
    return model;
}

void chooseModelRoot(ChartModel& model, const std::string& rootPath, const std::string& title) {
    std::size_t node = 0;
    // An empty root path keeps node 0 as the root.
    if (!rootPath.empty()) {
        for (const std::string& part : componentsOf(rootPath))
            node = model.childOf(node, part);
    }
    ModelNode& root = model.nodes[node];
    // A root with no count of its own, such as node 0, takes the sum of its children's counts:
    // ".." over a "." of 600 blocks gets 600.
    if (root.size == 0) {
        for (const auto& [name, child] : root.children)
            root.size += model.nodes[child].size;
    }
    model.root = node;
    model.title = title;
}

int expectRecordsMatch(const ChartDocument& chart, const ChartModel& model,
                       const RecordRules& rules) {
    int failures = 0;
    // Every failure is counted, but only the first 20 are reported.
    auto fail = [&](std::size_t index, const std::string& what) {
        ++failures;
        if (failures <= 20) ADD_FAILURE() << "record " << index << ": " << what;
    };
    if (chart.records.empty()) {
        ADD_FAILURE() << "no records";
        return 1;
    }
    const ModelNode& root = model.nodes[model.root];
    const Record& first = chart.records[0];
    const std::string rootLabel = labelFor(pageForm(root.name), root.size);
    // The root record must be at depth 0, carry the root's label, fill the whole height from the
    // top and be white (hue 0, saturation 0, brightness 1).
    if (first.depth != 0 || first.label != rootLabel)
        fail(0, "root record is " + hexOf(first.label) + ", expected " + hexOf(rootLabel));
    if (std::abs(first.height - chart.height) > rounding ||
        std::abs(first.top - chart.height) > rounding)
        fail(0, "root does not fill the drawing's height");
    if (first.hue != 0 || first.saturation != 0 || first.brightness != 1)
        fail(0, "root is not white");

    // lists[d-1] is the sibling list that records of depth d belong to; lists[0] holds the root's
    // children.
    std::vector<OpenList> lists;
    lists.push_back(openList(model.root, chart.height, chart.height));
    for (std::size_t i = 1; i < chart.records.size(); ++i) {
        const Record& r = chart.records[i];
        // Depth may rise by at most one from record to record, so a larger depth means the parent
        // record is missing; the walk stops because later records cannot be placed.
        if (r.depth < 1 || static_cast<std::size_t>(r.depth) > lists.size()) {
            fail(i, "depth " + std::to_string(r.depth) + " does not follow its parent");
            return failures;
        }
        // Closing the deeper lists makes lists.back() the list of this record's parent.
        lists.resize(static_cast<std::size_t>(r.depth));
        OpenList& list = lists.back();
        const ModelNode& parent = model.nodes[list.node];
        std::string name;
        long long size = 0;
        if (!splitLabel(r.label, name, size)) {
            fail(i, "label without a count: " + hexOf(r.label));
            return failures;
        }
        auto child = shownChild(parent, name);
        if (child == parent.children.end()) {
            fail(i, "no node " + hexOf(name) + " under " + hexOf(parent.name));
            return failures;
        }
        const ModelNode& node = model.nodes[child->second];
        // Duplicates are judged by the shown name.
        if (!list.seen.insert(name).second) fail(i, "second record for " + hexOf(name));
        if (parent.size == 0) fail(i, "a record below a node of size 0");
        if (size != node.size)
            fail(i, hexOf(name) + " shows " + std::to_string(size) + " blocks, has " +
                        std::to_string(node.size));
        // Each child gets its share of the parent's exact height rather than the rounded height
        // that was written: 200 blocks of an 800-high parent with 600 blocks gives 266.67. The
        // tolerance is the two-decimal rounding plus a relative 1e-9.
        double height =
            static_cast<double>(node.size) * list.height / static_cast<double>(parent.size);
        if (std::abs(r.height - height) > rounding + 1e-9 * height)
            fail(i, hexOf(name) + " is " + std::to_string(r.height) + " high, expected " +
                        std::to_string(height));
        if (std::abs(r.top - list.nextTop) > rounding + 1e-9 * chart.height)
            fail(i, hexOf(name) + " has its top at " + std::to_string(r.top) + ", expected " +
                        std::to_string(list.nextTop));
        // With byName, the model names must rise strictly from sibling to sibling; otherwise,
        // sizes must not grow.
        if (list.previousName != nullptr) {
            bool ordered =
                rules.byName ? *list.previousName < child->first : list.previousSize >= node.size;
            if (!ordered)
                fail(i, hexOf(name) + " is out of order after " + hexOf(*list.previousName));
        }
        // The hue advances by colorStep for each sibling, wrapped to 15 bits. With a colorStep of
        // 5000, the third child has 10000/32768, about 0.305, and the eighth has 35000 & 32767 =
        // 2232, about 0.068. A colorStep of 0 asks for white blocks.
        double hue = rules.colorStep == 0
                         ? 0
                         : static_cast<double>((list.hueSteps * rules.colorStep) & 32767) / 32768.0;
        double lit = rules.colorStep == 0 ? 0 : 1;
        if (std::abs(r.hue - hue) > 5e-7 || r.saturation != lit || r.brightness != 1)
            fail(i, hexOf(name) + " has colour " + std::to_string(r.hue) + " " +
                        std::to_string(r.saturation) + " " + std::to_string(r.brightness) +
                        ", expected hue " + std::to_string(hue));
        list.previousName = &child->first;
        list.previousSize = node.size;
        // Siblings stack downward: this child's own list starts at its top, and the next sibling
        // starts where this one ends.
        double top = list.nextTop;
        list.nextTop -= height;
        ++list.hueSteps;
        lists.push_back(openList(child->second, height, top));
    }
    // Every node whose ancestors from the root all have blocks has a record.
    std::size_t expected = 1;
    std::vector<std::size_t> pending{model.root};
    while (!pending.empty()) {
        const ModelNode& node = model.nodes[pending.back()];
        pending.pop_back();
        // A node of size 0 adds no records for its children, so its whole subtree is skipped.
        if (node.size == 0) continue;
        for (const auto& [name, child] : node.children) {
            ++expected;
            pending.push_back(child);
        }
    }
    if (chart.records.size() != expected) {
        ++failures;
        ADD_FAILURE() << chart.records.size() << " records, expected " << expected;
    }
    return failures;
}

}  // namespace voziv::testing

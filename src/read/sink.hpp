// The one builder every reader feeds. du's lines hand it whole paths; an
// export hands it a stream of events (enter a directory, an item of it,
// leave it). Either way the sink alone splits paths, puts "." in front of
// an absolute one and holds it to the path limit, notes the sizes' form and
// the times, and completes the tree: so the chart's scan and -diff's
// earlier one are read alike, each into a UsageTree value of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "read/du_size.hpp"
#include "tree/child_index.hpp"
#include "tree/node.hpp"

namespace voziv {

// The longest absolute path accepted, in bytes, before "." is put in front.
constexpr std::size_t maxAbsolutePath = 4096;

// du writes a directory's lines next to each other, so consecutive paths
// share most of their components. The previous path and the nodes of its
// components are kept, and a new path looks up only what differs.
struct PathCache {
    std::string previous;
    std::string current;
    std::vector<std::size_t> ends;  // of previous's components: the offset past each
    std::vector<Node*> nodes;       // of previous's components
};

struct Sink {
    UsageTree* tree = nullptr;
    ChildIndex index;
    PathCache cache;
    // An export's directories entered and not left, innermost last, with
    // the length of each one's path as the scan wrote it.
    std::vector<Node*> open;
    std::vector<std::size_t> lengths;
    bool absolute = false;  // the export's root is an absolute path
    SizeEvidence evidence;  // what du's sizes looked like
    bool bytes = false;     // the sizes are bytes: an export's
    std::int64_t unit = 0;  // bytes per plain count (-unit); 0 where nothing says
};

// Begins tree, with only its top node; unit as in Sink.
void startSink(Sink& sink, UsageTree& tree, std::int64_t unit);

// du's lines: the node of a line's path, with every directory above it.
Node* sinkPath(Sink& sink, std::string_view path);

// A line gives its node this size; a later line with the same path
// replaces it.
void nameSize(Sink& sink, Node* node, const SizeText& size);

// An export: the first directory entered is the scan's root, a path; the
// others, and the items, are entries of the innermost directory entered.
Node* enterDirectory(Sink& sink, std::string_view name);
Node* addItem(Sink& sink, std::string_view name);
void leaveDirectory(Sink& sink);

// An export's size for node, in bytes: entries of the same name add up.
void addSize(Node* node, std::int64_t bytes);

// The newest of the times noted for node is kept.
void noteTime(Sink& sink, const Node* node, std::int64_t time);

// Once all is read: settles the sizes and their form, orders every list,
// chooses the chart root; returns the path the title shows.
std::string finishSink(Sink& sink);

}  // namespace voziv

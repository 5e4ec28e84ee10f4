// One directory (or file) of the usage tree. A node and its name are one
// allocation: the fields below are followed directly by the name's bytes and
// a terminating NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "tree/size_form.hpp"

namespace voziv {

struct Node {
    Node* next;           // next sibling, or null
    Node* child;          // head of this node's child list, or null
    std::int32_t nchild;  // length of the child list
    // Where a chart option keeps more of this node, in a side table of its
    // own (-diff: the earlier scan's count); 0 for nothing. It and the flag
    // after it fill bytes that alignment would leave unused.
    std::uint32_t side : 31;
    // The children's sizes add up to more than size, as sizes rounded up
    // (du -h) can: known once the sizes are settled.
    std::uint32_t childrenExceed : 1;
    std::int64_t size;  // from the last line naming this node; see unnamedSize
};

static_assert(sizeof(Node) == 32, "a node with a short name fits a cache line's half");

// The size of a node that no line has named, while the input is read: the
// completed tree gives such a directory the sum of its children's sizes.
// A line cannot give it: the reader enters that count one higher.
constexpr std::int64_t unnamedSize = INT64_MIN;

inline const char* nodeName(const Node* node) {
    return reinterpret_cast<const char*>(node + 1);
}

// A node named name (which holds no NUL byte), with no siblings or children,
// not named by any line yet, from the arena in use. The process's own
// arena lives until the process ends.
Node* newNode(std::string_view name);

// Where nodes come from: large chunks, taken one after another and given
// back all at once. A scan read only to be compared is read into an arena
// of its own and released once compared, so that a series of scans needs
// one of them in memory at a time.
struct NodeArena {
    void* last = nullptr;  // the chunk taken last
    char* next = nullptr;  // the free bytes of the last chunk
    std::size_t left = 0;
};

// Makes arena the one new nodes come from; returns the one used before.
// null is the process's own.
NodeArena* useArena(NodeArena* arena);

// Gives back every chunk of arena, which must not be in use.
void releaseArena(NodeArena& arena);

// Releases every node of the process's own arena at once. A run builds one
// tree and exits; only tests and fuzz targets, which build many trees in
// one process, need this.
void releaseNodes();

// One scan's tree: the top node ".." while the input is read, the chart
// root once the root has been chosen. The chart's tree is usageTree; -diff
// reads its earlier scan into a second one.
struct UsageTree {
    Node* root = nullptr;
    bool inBytes = false;  // sizes are bytes: du -h, --si, -B with a suffix, an export, -unit
    SizeForm form;         // how a label writes a size: as the input wrote its sizes
    bool rounded = false;  // sizes as du -h and --si write them: to two or three digits
    // What the input tells beyond sizes; empty when it tells nothing:
    // the newest modification time of each node (du --time; an export's
    // mtime, of the entry and everything below it), in seconds since the
    // epoch;
    std::unordered_map<const Node*, std::int64_t> newest;
    // the directories an export could not read completely: those it could
    // not read (read_error) and every directory above one, whose size may
    // be larger too; with -files, a file it could not read;
    std::unordered_set<const Node*> unreadable;
    // when an export was written (its timestamp), in seconds since the epoch.
    bool hasScanTime = false;
    std::int64_t scanTime = 0;
    bool nonAscii = false;  // some name holds a byte of 0x80 or above
};

extern UsageTree usageTree;

}  // namespace voziv

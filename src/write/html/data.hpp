// The whole usage tree as the HTML page carries it, so that the page can
// zoom into any directory and search every name: the nodes depth first,
// each with its depth, size and fill, and their names apart. A tree too
// large for a page that opens in seconds keeps its largest blocks; what
// is left out of each list is one entry that stands for it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/blocks.hpp"

namespace voziv {

struct Frame;

// The page's data at most this large, so that the page stays under 40 MB.
constexpr std::int64_t pageDataBudget = 38'000'000;

struct PageTree {
    BlockRules rules;          // which blocks the page carries
    std::int64_t nodes = 0;    // of the tree
    std::int64_t leftOut = 0;  // nodes left out to stay within the budget
    double leftOutShare = 0;   // each of them is below this share of the root
};

// Decides which nodes the page carries.
PageTree planPageTree(const Frame& frame);

// The names, one a line, as the page shows them: markup is data here,
// so a backslash is written "\\" and "<" as "\l".
void putPageNames(const PageTree& tree);

// Appends a name as putPageNames writes it.
void appendPageName(std::string& out, std::string_view name);

// The nodes' sizes as every document writes them, one a line.
void putPageSizes(const PageTree& tree);

// A JSON object: "nodes", depth, size and fill of each node in turn (the
// fill an index into "palette", or -1 for an entry standing for nodes left
// out), and the nodes' facts (facts.hpp).
void putPageNumbers(const Frame& frame, const PageTree& tree);

// A count beyond 2^53 is not held exactly by the page's numbers: the page
// carries its text.
bool needsExactText(std::int64_t size);

// The characters of value written as a decimal integer.
std::int64_t digitsOf(std::int64_t value);

// Appends text as a JSON string that may stand inside an HTML script.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace voziv

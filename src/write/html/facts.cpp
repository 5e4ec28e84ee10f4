/*
 * Builds the facts that follow the nodes in the page's numbers object. startFacts decides from
 * comparingScans and the age scheme which lists apply. noteFacts, called once per block with its
 * index in walk order, appends to the NodeFacts strings, and putFacts writes them at the end.
 * factsCost estimates the same text so that the page budget can count it.
 */
#include "write/html/facts.hpp"

#include <string_view>

#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "settings/settings.hpp"
#include "tree/comparison.hpp"
#include "tree/node.hpp"
#include "write/html/data.hpp"
#include "write/output.hpp"
#include "write/svg/text.hpp"

namespace voziv {

namespace {

void appendInt(std::string& out, std::int64_t value) {
    char text[24];
    out.append(text, formatInt(text, value));
}

// A count as the labels write it, a change with its sign, as a JSON string.
void appendSizeText(std::string& out, std::int64_t size, bool change) {
    // Only a positive change gets "+"; a zero change and plain counts do not.
    out += change && size > 0 ? "\"+" : "\"";
    out += sizeText(size);
    out += '"';
}

// A count as a number, or as its text where a double would round it.
void appendCount(std::string& out, std::int64_t size) {
    if (needsExactText(size)) {
        appendSizeText(out, size, false);
    } else {
        appendInt(out, size);
    }
}

void noteBefore(std::string& out, const Block& block) {
    const std::int64_t before = block.before, change = block.change;
    if (!block.known) {
        out += "null";
        return;
    }
    // Where all three fit a double, only the earlier count is written; otherwise the entry is an
    // array of the change as a number, then the earlier count and the signed change as text.
    if (!needsExactText(block.size) && !needsExactText(before) && !needsExactText(change)) {
        appendInt(out, before);
        return;
    }
    out += '[';
    appendInt(out, change);
    out += ',';
    appendSizeText(out, before, false);
    out += ',';
    appendSizeText(out, change, true);
    out += ']';
}

void noteGone(std::string& out, std::int64_t index, const Block& block) {
    if (block.node == nullptr || goneBelow(block.node).empty()) return;
    // gone is one object shared across all nodes, so only its first member goes without a leading
    // comma.
    out += out.empty() ? "\"" : ",\"";
    appendInt(out, index);
    out += "\":[";
    const char* separator = "[";
    std::string name;
    for (const Node* gone : goneBelow(block.node)) {
        out += separator;
        name.clear();
        appendDisplayText(name, nodeName(gone));
        appendJsonString(out, name);
        out += ',';
        appendCount(out, gone->size);
        out += ']';
        separator = ",[";
    }
    out += ']';
}

void noteNewest(std::string& out, const Block& block) {
    if (block.dated) {
        appendInt(out, block.newest);
    } else {
        out += "null";
    }
}

}  // namespace

NodeFacts startFacts() {
    NodeFacts facts;
    facts.diff = comparingScans();
    facts.age = settings.colours == ColourScheme::age;
    return facts;
}

std::int64_t factsCost(const Block& block) {
    std::int64_t cost = 0;
    if (block.compared) {
        // A known count costs its digits and a comma, an unknown one five for "null,"; each gone
        // entry costs its name plus 30.
        cost += block.known ? digitsOf(block.before) + 1 : 5;
        for (const Node* gone : goneBelow(block.node))
            cost += static_cast<std::int64_t>(std::string_view(nodeName(gone)).size()) + 30;
    }
    // Each node adds 12 for its newest time.
    if (settings.colours == ColourScheme::age) cost += 12;
    return cost;
}

void noteFacts(NodeFacts& facts, std::int64_t index, const Block& block) {
    if (facts.diff) {
        // before and newest get one entry per index, so they stay parallel to the nodes;
        // unreadable lists only the indexes it names.
        if (index > 0) facts.before += ',';
        noteBefore(facts.before, block);
        noteGone(facts.gone, index, block);
    }
    if (facts.age) {
        if (index > 0) facts.newest += ',';
        noteNewest(facts.newest, block);
    }
    if (block.node != nullptr && usageTree.unreadable.contains(block.node)) {
        if (!facts.unreadable.empty()) facts.unreadable += ',';
        appendInt(facts.unreadable, index);
    }
}

void putFacts(const NodeFacts& facts) {
    if (facts.diff) {
        putBytes(",\"before\":[");
        putBytes(facts.before);
        putBytes("],\"gone\":{");
        putBytes(facts.gone);
        putChar('}');
    }
    if (facts.age) {
        putBytes(",\"newest\":[");
        putBytes(facts.newest);
        putChar(']');
    }
    // Always written, as an empty array when nothing was unreadable.
    putBytes(",\"unreadable\":[");
    putBytes(facts.unreadable);
    putChar(']');
}

}  // namespace voziv

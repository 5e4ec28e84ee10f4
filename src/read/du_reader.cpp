#include "read/du_reader.hpp"

#include <algorithm>
#include <string_view>

#include "common/blank.hpp"
#include "common/failure.hpp"
#include "common/notice.hpp"
#include "read/du_line.hpp"
#include "read/export_reader.hpp"
#include "read/grand_total.hpp"
#include "read/input_kind.hpp"
#include "read/line_reader.hpp"
#include "read/sink.hpp"
#include "settings/settings.hpp"

namespace voziv {

namespace {

// What the reading of du's lines gathers beyond the tree.
struct LinesRead {
    TimeColumn times = TimeColumn::unknown;
    // The last line, which du -c makes its grand total: its node, and
    // whether that line made it, one relative name at the top.
    Node* last = nullptr;
    bool lastIsNewName = false;
    // Lines that are not blank, and those of them that are no du line.
    std::size_t lines = 0, filled = 0, passedOver = 0, firstPassed = 0;
    std::string firstText;
};

// The line as a message quotes it: short, without control bytes.
std::string quoted(std::string_view line) {
    std::string text;
    for (const char c : line.substr(0, 40))
        text += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    return "\"" + text + (line.size() > 40 ? "...\"" : "\"");
}

void passOver(LinesRead& read, std::string_view line) {
    if (read.passedOver++ == 0) {
        read.firstPassed = read.lines;
        read.firstText = quoted(line);
    }
}

// Enters every du line of the input; a line that does not scan (no size,
// or nothing after it) is passed over and counted.
void readLines(Sink& sink, Input& from, LinesRead& read) {
    LineReader reader;
    reader.source = &from;
    std::string_view line;
    while (nextLine(reader, line)) {
        ++read.lines;
        if (std::ranges::all_of(line, isBlank)) continue;
        ++read.filled;
        DuLine entry;
        const bool human = sink.evidence.suffixed;
        if (!scanDuLine(line, settings.decimalSizes, human, read.times, entry)) {
            passOver(read, line);
            continue;
        }
        if (read.times == TimeColumn::unknown) {
            read.times = entry.hasTime ? TimeColumn::present : TimeColumn::absent;
        }
        const Node* top = sink.tree->root;
        const std::int32_t namesBefore = top->nchild;
        read.last = sinkPath(sink, entry.path);
        nameSize(sink, read.last, entry.size);
        read.lastIsNewName = entry.path.find('/') == std::string_view::npos &&
                             top->nchild > namesBefore && top->child == read.last;
        if (entry.hasTime) noteTime(sink, read.last, entry.time);
    }
}

// Input that is mostly not du's lines (a README, ls -l, a program) is no
// scan: charting its few number-led lines would be a wrong chart.
void judgeLines(const LinesRead& read) {
    if (read.passedOver == 0) return;
    const std::string first = "line " + std::to_string(read.firstPassed);
    if (2 * read.passedOver > read.filled) {
        fail("not du output: " + first + " is not a du line: " + read.firstText + "\n",
             exitBadInput);
    }
    const std::string count = std::to_string(read.passedOver);
    notice("voziv: passed over " +
           (read.passedOver == 1 ? "1 line that is not a du line: "
                                 : count + " lines that are not du lines, the first at ") +
           first + "\n");
}

}  // namespace

std::string readScan(Input& from, UsageTree& tree, std::int64_t unit) {
    Sink sink;
    startSink(sink, tree, unit);
    if (inputKindOf(from) == InputKind::jsonExport) {
        readExport(sink, from);
        return finishSink(sink);
    }
    LinesRead read;
    readLines(sink, from, read);
    judgeLines(read);
    if (read.lastIsNewName) dropGrandTotal(tree, read.last, sink.evidence);
    return finishSink(sink);
}

std::string readDuOutput() {
    std::string path = readScan(in, usageTree, settings.unit);
    if (usageTree.root->child == nullptr && path.empty()) {
        notice("voziv: the input is empty: nothing was read\n");
    }
    return path;
}

}  // namespace voziv

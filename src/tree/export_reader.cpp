/*
 * Reads a version-1 JSON export into usageTree: a header with the major and minor version and a
 * metadata object, then nested arrays in which each directory is written as its information object
 * followed by its items. A stack of open frames tracks the innermost directory being read. Each
 * file adds its own size to that frame; closing a directory writes the frame's total to its node,
 * records its newest time and unreadable flag, and passes all three up to the parent. Hard-linked
 * inodes are counted once, by device and inode, and the resulting sizes are bytes labelled the way
 * du -h labels them.
 */
#include "tree/export_reader.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "common/failure.hpp"
#include "settings/settings.hpp"
#include "tree/child_index.hpp"
#include "tree/json_stream.hpp"
#include "tree/node.hpp"

namespace voziv {

namespace {

// One entry's information object, as far as the chart needs it.
struct Entry {
    std::string name;
    std::int64_t asize = 0, dsize = 0;
    std::int64_t dev = 0, ino = 0, nlink = 0, mtime = 0;
    bool hasDev = false, hasIno = false, hlnkc = false, hasMtime = false;
    bool readError = false, excluded = false;
    bool totals = false;  // a newer gdu's directory: sizes of all below it, with "items"
};

// A directory being read: its node, and what its entries add up to.
struct Frame {
    Node* node;
    // Kept at 128 bits so that adding many 64-bit sizes cannot wrap; it is clamped only when the
    // directory closes.
    __int128 total;
    std::int64_t dev;
    // The newest mtime of the directory's own entry and of everything below it; it is meaningful
    // only when hasNewest is set.
    std::int64_t newest;
    bool hasNewest;
    bool incomplete;  // the scan could not read it, or something below it
};

struct Inode {
    std::int64_t dev, ino;
    bool operator==(const Inode&) const = default;
};

struct InodeHash {
    std::size_t operator()(const Inode& inode) const {
        // Both the device and the inode go into the hash, so the same inode number on two devices
        // usually hashes apart.
        return std::hash<std::int64_t>()(inode.ino) ^
               (std::hash<std::int64_t>()(inode.dev) * 0x9e3779b97f4a7c15u);
    }
};

struct ExportReader {
    JsonStream stream;
    ChildIndex* index;
    std::vector<Frame> open;
    // Hard-linked inodes seen, by device and inode: each is counted once.
    std::unordered_set<Inode, InodeHash> linksSeen;
    // A buffer reused for every object key, so reading a field does not need a fresh string each
    // time.
    std::string key;
};

void readField(ExportReader& r, Entry& entry) {
    JsonStream& s = r.stream;
    readJsonString(s, r.key);
    expectJson(s, ':');
    const std::string& key = r.key;
    if (key == "name") {
        readJsonString(s, entry.name);
        // Nodes store their names NUL-terminated, so a name that contains a NUL could not be kept
        // whole.
        if (entry.name.find('\0') != std::string::npos) badJson(s, "a name without NUL");
    } else if (key == "asize") {
        entry.asize = readJsonInteger(s);
    } else if (key == "dsize") {
        entry.dsize = readJsonInteger(s);
    } else if (key == "dev") {
        entry.dev = readJsonInteger(s), entry.hasDev = true;
    } else if (key == "ino") {
        entry.ino = readJsonInteger(s), entry.hasIno = true;
    } else if (key == "nlink") {
        entry.nlink = readJsonInteger(s);
    } else if (key == "mtime") {
        entry.mtime = readJsonInteger(s), entry.hasMtime = true;
    } else if (key == "hlnkc") {
        entry.hlnkc = readJsonBoolean(s);
    } else if (key == "read_error") {
        entry.readError = readJsonBoolean(s);
    } else if (key == "excluded") {
        // The key's presence alone marks the entry excluded, whatever its value.
        entry.excluded = true;
        skipJsonValue(s);
    } else if (key == "items") {
        // The key's presence marks a directory whose sizes already cover everything below it.
        entry.totals = true;
        skipJsonValue(s);
    } else {
        skipJsonValue(s);
    }
}

void readEntry(ExportReader& r, Entry& entry) {
    JsonStream& s = r.stream;
    std::string name = std::move(entry.name);  // its room is used again
    name.clear();
    // Every flag is reset, so nothing carries over from the previous entry.
    entry = Entry{};
    entry.name = std::move(name);
    expectJson(s, '{');
    if (peekJson(s) == '}') {
        ++s.at;
        return;
    }
    for (;;) {
        readField(r, entry);
        if (peekJson(s) == '}') {
            ++s.at;
            return;
        }
        expectJson(s, ',');
    }
}

std::int64_t clamp(__int128 value) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    return value > largest ? largest : static_cast<std::int64_t>(value);
}

// The entry's own size as du counts it: a hard-linked inode only where it
// is met first, a newer gdu's directory totals not at all (its entries
// bring them).
std::int64_t ownSize(ExportReader& r, const Entry& entry, std::int64_t dev) {
    if (entry.totals) return 0;
    // Only entries with an inode that are marked as hard links (hlnkc, or nlink above 1) are
    // checked. A repeated device and inode pair counts 0.
    if (entry.hasIno && (entry.hlnkc || entry.nlink > 1)) {
        if (!r.linksSeen.insert({dev, entry.ino}).second) return 0;
    }
    // A negative size counts as 0.
    return std::max<std::int64_t>(0, settings.apparent ? entry.asize : entry.dsize);
}

void noteTime(Frame& frame, bool has, std::int64_t time) {
    if (!has) return;
    if (!frame.hasNewest || time > frame.newest) frame.newest = time;
    frame.hasNewest = true;
}

// The scan's root, entered as du would write its path: below ".", at the
// end of the chain of its components.
Node* rootNode(ExportReader& r, const std::string& name) {
    // "/home/a" becomes "./home/a" and enters the nodes ".", "home" and "a" in a chain below the
    // top. Empty components, such as those from "a//b" or a trailing slash, are skipped. Testing
    // begin <= size also handles the last component.
    std::string path = name.starts_with('/') ? "." + name : name;
    Node* node = usageTree.root;
    std::size_t begin = 0;
    while (begin <= path.size()) {
        const std::size_t end = std::min(path.find('/', begin), path.size());
        if (end > begin) node = findOrAddChild(*r.index, node, path.substr(begin, end - begin));
        begin = end + 1;
    }
    return node;
}

void openDirectory(ExportReader& r, const Entry& entry) {
    // The first directory is the scan's root; every later one is a child of the innermost open
    // directory.
    Node* node = r.open.empty() ? rootNode(r, entry.name)
                                : findOrAddChild(*r.index, r.open.back().node, entry.name);
    // An entry without a device inherits its parent's, while the root keeps its own, which is 0
    // when the export gives none.
    const std::int64_t dev = entry.hasDev || r.open.empty() ? entry.dev : r.open.back().dev;
    Frame frame{node, ownSize(r, entry, dev), dev, 0, false, entry.readError};
    noteTime(frame, entry.hasMtime, entry.mtime);
    r.open.push_back(frame);
}

void closeDirectory(ExportReader& r) {
    const Frame frame = r.open.back();
    r.open.pop_back();
    // At this point total holds the directory's own size plus every file and subdirectory read
    // below it.
    frame.node->size = clamp(frame.total);
    if (frame.hasNewest) usageTree.newest[frame.node] = frame.newest;
    if (frame.incomplete) usageTree.unreadable.insert(frame.node);
    if (r.open.empty()) return;
    // The child's total, its incomplete flag and its newest time all pass up to the enclosing
    // directory.
    r.open.back().total += frame.total;
    r.open.back().incomplete |= frame.incomplete;
    noteTime(r.open.back(), frame.hasNewest, frame.newest);
}

void addFile(ExportReader& r, const Entry& entry) {
    Frame& parent = r.open.back();
    const std::int64_t dev = entry.hasDev ? entry.dev : parent.dev;
    const std::int64_t size = ownSize(r, entry, dev);
    parent.total += size;
    noteTime(parent, entry.hasMtime, entry.mtime);
    parent.incomplete |= entry.readError;
    // Without -files, a file still counts toward its parent's size but gets no node of its own.
    if (!settings.files) return;
    Node* node = findOrAddChild(*r.index, parent.node, entry.name);
    node->size = size;
    if (entry.hasMtime) usageTree.newest[node] = entry.mtime;
    if (entry.readError) usageTree.unreadable.insert(node);
}

// The next entry of the innermost open directory: a file, a directory
// (opened), or the directory's end (closed).
void readItem(ExportReader& r, Entry& entry) {
    JsonStream& s = r.stream;
    // A ']' ends the innermost directory.
    if (peekJson(s) == ']') {
        ++s.at;
        closeDirectory(r);
        return;
    }
    // Each item after a directory's information object is preceded by a comma.
    expectJson(s, ',');
    const char c = peekJson(s);
    if (c == '{') {
        readEntry(r, entry);
        if (!entry.excluded) addFile(r, entry);
        return;
    }
    expectJson(s, '[');
    readEntry(r, entry);
    // An excluded directory opens no frame, so nothing inside it is counted.
    if (entry.excluded) {
        skipJsonRest(s);
        return;
    }
    openDirectory(r, entry);
}

void readMetadata(JsonStream& s, std::string& key) {
    if (peekJson(s) != '{') {
        skipJsonValue(s);
        return;
    }
    ++s.at;
    while (peekJson(s) != '}') {
        readJsonString(s, key);
        expectJson(s, ':');
        // Only a numeric timestamp is taken; a string timestamp is skipped.
        if (key == "timestamp" && peekJson(s) != '"') {
            usageTree.scanTime = readJsonInteger(s);
            usageTree.hasScanTime = true;
        } else {
            skipJsonValue(s);
        }
        // A comma is required between members but not after the last one.
        if (peekJson(s) != '}') expectJson(s, ',');
    }
    ++s.at;
}

// [major, minor, metadata, ...: the version and the scan's date.
void readHeader(ExportReader& r) {
    JsonStream& s = r.stream;
    expectJson(s, '[');
    const std::int64_t major = readJsonInteger(s);
    if (major != 1) {
        fail("the export's format version " + std::to_string(major) + " is not known (1 is)\n",
             exitBadInput);
    }
    expectJson(s, ',');
    // The minor version is read and ignored.
    readJsonInteger(s);
    expectJson(s, ',');
    readMetadata(s, r.key);
    expectJson(s, ',');
}

}  // namespace

void readExport(ChildIndex& index) {
    if (settings.unit != 0) note("voziv: -unit ignored: an export's sizes are bytes already\n");
    ExportReader r;
    r.index = &index;
    readHeader(r);
    Entry entry;
    expectJson(r.stream, '[');
    readEntry(r, entry);
    // The first item after the header is the root directory's information object.
    openDirectory(r, entry);
    // The loop ends once the root directory has closed.
    while (!r.open.empty())
        readItem(r, entry);
    while (peekJson(r.stream) == ',') {  // what later versions may add
        ++r.stream.at;
        skipJsonValue(r.stream);
    }
    expectJson(r.stream, ']');
    // Anything after the final ']' is an error.
    if (peekJson(r.stream) != 0) badJson(r.stream, "the end of the input");
    usageTree.inBytes = true;
    // Sizes are bytes, and labels write them in powers of 1024 as du -h does.
    usageTree.form = SizeForm{SizeStyle::binary, 1, {}, '.'};
}

}  // namespace voziv

#include "read/export_reader.hpp"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "common/failure.hpp"
#include "common/saturate.hpp"
#include "read/json_stream.hpp"
#include "read/sink.hpp"
#include "settings/settings.hpp"

namespace voziv {

namespace {

// One entry's information object, as far as the chart needs it.
struct Entry {
    std::string name;
    std::int64_t asize = 0, dsize = 0, nlink = 0;
    std::optional<std::int64_t> dev, ino, mtime;
    bool hlnkc = false, readError = false, excluded = false;
};

// A directory being read: its node, and what its entries add up to.
struct Frame {
    Node* node;
    __int128 total;
    std::int64_t dev;
    std::optional<std::int64_t> newest;  // of its entries' times (an absent one is least)
    bool incomplete;                     // the scan could not read it, or something below it
    std::int64_t declared;               // its size as the export gives it, where that is its total
};

struct Inode {
    std::int64_t dev, ino;
    bool operator==(const Inode&) const = default;
};

struct InodeHash {
    std::size_t operator()(const Inode& inode) const {
        return std::hash<std::int64_t>()(inode.ino) ^
               (std::hash<std::int64_t>()(inode.dev) * 0x9e3779b97f4a7c15u);
    }
};

struct ExportReader {
    JsonStream stream;
    Sink* sink;
    // gdu from 5.37 gives each directory the total of everything below it.
    bool totals = false;
    std::vector<Frame> open;
    // Hard-linked inodes seen, by device and inode: each is counted once.
    std::unordered_set<Inode, InodeHash> linksSeen;
    std::string key;
};

// true or a text (why: "pattern", "otherfs") excludes; false and null do
// not.
bool readExcluded(JsonStream& s) {
    const char c = peekJson(s);
    if (c == '"' || c == 't') {
        skipJsonValue(s);
        return true;
    }
    if (c != 'f' && c != 'n') badJson(s, "true, false, null or a text");
    readJsonBoolean(s);
    return false;
}

// The value of the member named key.
void readField(ExportReader& r, Entry& entry, const std::string& key) {
    JsonStream& s = r.stream;
    if (key == "name") {
        readJsonString(s, entry.name);
        if (entry.name.find('\0') != std::string::npos) badJson(s, "a name without NUL");
    } else if (key == "asize") {
        entry.asize = readJsonInteger(s);
    } else if (key == "dsize") {
        entry.dsize = readJsonInteger(s);
    } else if (key == "dev") {
        entry.dev = readJsonInteger(s);
    } else if (key == "ino") {
        entry.ino = readJsonInteger(s);
    } else if (key == "nlink") {
        entry.nlink = readJsonInteger(s);
    } else if (key == "mtime") {
        entry.mtime = readJsonInteger(s);
    } else if (key == "hlnkc") {
        entry.hlnkc = readJsonBoolean(s);
    } else if (key == "read_error") {
        entry.readError = readJsonBoolean(s);
    } else if (key == "excluded") {
        entry.excluded = readExcluded(s);
    } else {
        skipJsonValue(s);
    }
}

void readEntry(ExportReader& r, Entry& entry) {
    std::string name = std::move(entry.name);  // its room is used again
    name.clear();
    entry = Entry{};
    entry.name = std::move(name);
    readJsonObject(r.stream, r.key, [&r, &entry] { readField(r, entry, r.key); });
}

// The entry's own size as du counts it: a hard-linked inode only where it
// is met first.
std::int64_t ownSize(ExportReader& r, const Entry& entry, std::int64_t dev) {
    if (entry.ino && (entry.hlnkc || entry.nlink > 1)) {
        if (!r.linksSeen.insert({dev, *entry.ino}).second) return 0;
    }
    return std::max<std::int64_t>(0, settings.apparent ? entry.asize : entry.dsize);
}

void openDirectory(ExportReader& r, const Entry& entry) {
    Node* node = enterDirectory(*r.sink, entry.name);
    const std::int64_t dev = entry.dev.value_or(r.open.empty() ? 0 : r.open.back().dev);
    // A total's own share is what its entries leave of it, known at its end.
    const std::int64_t own = r.totals ? 0 : ownSize(r, entry, dev);
    const std::int64_t declared = r.totals ? ownSize(r, entry, dev) : 0;
    r.open.push_back({node, own, dev, entry.mtime, entry.readError, declared});
}

void closeDirectory(ExportReader& r) {
    const Frame frame = r.open.back();
    r.open.pop_back();
    leaveDirectory(*r.sink);
    const std::int64_t size = std::max(clampToInt64(frame.total), frame.declared);
    addSize(frame.node, size);
    if (frame.newest) noteTime(*r.sink, frame.node, *frame.newest);
    if (frame.incomplete) r.sink->tree->unreadable.insert(frame.node);
    if (r.open.empty()) return;
    r.open.back().total += size;
    r.open.back().incomplete |= frame.incomplete;
    r.open.back().newest = std::max(r.open.back().newest, frame.newest);
}

void addFile(ExportReader& r, const Entry& entry) {
    Frame& parent = r.open.back();
    const std::int64_t dev = entry.dev.value_or(parent.dev);
    const std::int64_t size = ownSize(r, entry, dev);
    parent.total += size;
    parent.newest = std::max(parent.newest, entry.mtime);
    parent.incomplete |= entry.readError;
    if (!settings.files) return;
    Node* node = addItem(*r.sink, entry.name);
    addSize(node, size);
    if (entry.mtime) noteTime(*r.sink, node, *entry.mtime);
    if (entry.readError) r.sink->tree->unreadable.insert(node);
}

// The next entry of the innermost open directory: a file, a directory
// (opened), or the directory's end (closed).
void readItem(ExportReader& r, Entry& entry) {
    JsonStream& s = r.stream;
    if (peekJson(s) == ']') {
        ++s.at;
        closeDirectory(r);
        return;
    }
    expectJson(s, ',');
    const char c = peekJson(s);
    if (c == '{') {
        readEntry(r, entry);
        if (!entry.excluded) addFile(r, entry);
        return;
    }
    expectJson(s, '[');
    readEntry(r, entry);
    if (entry.excluded) {
        skipJsonRest(s);
        return;
    }
    openDirectory(r, entry);
}

// gdu's version as it writes it ("5.37.0", "v5.37.0-1"): major and minor,
// from 5.37 on a directory's sizes are the totals of all below it.
bool writesTotals(std::string_view version) {
    if (version.starts_with('v')) version.remove_prefix(1);
    int major = 0, minor = 0;
    const char* end = version.data() + version.size();
    const auto [dot, error] = std::from_chars(version.data(), end, major);
    if (error != std::errc{} || dot == end || *dot != '.') return false;
    std::from_chars(dot + 1, end, minor);
    return major > 5 || (major == 5 && minor >= 37);
}

void readMetadata(ExportReader& r) {
    JsonStream& s = r.stream;
    if (peekJson(s) != '{') {
        skipJsonValue(s);
        return;
    }
    const std::string& key = r.key;
    std::string name, version;
    readJsonObject(s, r.key, [&] {
        if (key == "timestamp" && peekJson(s) != '"') {
            r.sink->tree->scanTime = readJsonInteger(s);
            r.sink->tree->hasScanTime = true;
        } else if ((key == "progname" || key == "progver") && peekJson(s) == '"') {
            readJsonString(s, key == "progname" ? name : version);
        } else {
            skipJsonValue(s);
        }
    });
    r.totals = name == "gdu" && writesTotals(version);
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
    readJsonInteger(s);
    expectJson(s, ',');
    readMetadata(r);
    expectJson(s, ',');
}

}  // namespace

void readExport(Sink& sink, Input& from) {
    ExportReader r;
    r.stream.source = &from;
    r.sink = &sink;
    readHeader(r);
    Entry entry;
    expectJson(r.stream, '[');
    readEntry(r, entry);
    openDirectory(r, entry);
    while (!r.open.empty())
        readItem(r, entry);
    while (peekJson(r.stream) == ',') {  // what later versions may add
        ++r.stream.at;
        skipJsonValue(r.stream);
    }
    expectJson(r.stream, ']');
    if (peekJson(r.stream) != 0) badJson(r.stream, "the end of the input");
    sink.bytes = true;
}

}  // namespace voziv

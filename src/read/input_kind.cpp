#include "read/input_kind.hpp"

#include <string>
#include <string_view>

#include "common/blank.hpp"
#include "common/failure.hpp"

namespace voziv {

namespace {

// Leading white space beyond this is taken for du's lines: what the input
// is must not wait for an endless run of blanks.
constexpr std::size_t longestLead = 1 << 16;
constexpr std::size_t longestMagic = 8;

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

// What a compressed input begins with, and how to decompress it.
struct Compression {
    std::string_view magic, name, command;
};

constexpr Compression compressions[] = {
    {"\x1f\x8b", "gzip", "zcat FILE | voziv"},
    {"BZh", "bzip2", "bzcat FILE | voziv"},
    {std::string_view("\xfd"
                      "7zXZ\0",
                      6),
     "xz", "xzcat FILE | voziv"},
    {"\x28\xb5\x2f\xfd", "zstd", "zstd -dc FILE | voziv"},
    {"\xbfncduEX1", "", ""},
};

// Refuses a compressed input, and ncdu's binary export, with the command
// that makes it readable.
void refuseCompressed(std::string_view start) {
    for (const Compression& c : compressions) {
        if (!start.starts_with(c.magic)) continue;
        if (c.name.empty()) {
            fail(
                "the input is a binary ncdu export: convert it first (ncdu -f FILE -o - | "
                "voziv)\n",
                exitBadInput);
        }
        fail("the input is compressed with " + std::string(c.name) + ": decompress it first (" +
                 std::string(c.command) + ")\n",
             exitBadInput);
    }
}

}  // namespace

InputKind inputKindOf(Input& from) {
    if (from.kind != InputKind::unknown) return from.kind;
    std::string head;
    std::size_t first = 0;
    char piece[4096];
    for (;;) {
        while (first < head.size() && isBlank(head[first]))
            ++first;
        if (head.size() - first >= longestMagic || first >= longestLead) break;
        const std::size_t n = readInput(from, piece, sizeof piece);
        if (n == 0) break;
        head.append(piece, n);
    }
    // A byte order mark, as some editors put before a text, is no part of it.
    if (head.starts_with(byteOrderMark)) {
        head.erase(0, byteOrderMark.size());
        first = 0;
        while (first < head.size() && isBlank(head[first]))
            ++first;
    }
    const std::string_view start = std::string_view(head).substr(first);
    refuseCompressed(start);
    const bool json = start.starts_with('[');
    putBack(from, std::move(head));
    from.kind = json ? InputKind::jsonExport : InputKind::duLines;
    return from.kind;
}

}  // namespace voziv

#include "read/input_kind.hpp"

#include <string>
#include <string_view>

#include "common/blank.hpp"
#include "common/failure.hpp"

namespace voziv {

namespace {

using namespace std::string_view_literals;

// Leading white space beyond this is taken for du's lines: what the input
// is must not wait for an endless run of blanks.
constexpr std::size_t longestLead = 1 << 16;
constexpr std::size_t longestMagic = 8;

constexpr std::string_view byteOrderMark = "\xef\xbb\xbf";

// What a compressed input, or ncdu's binary export, begins with, and the
// command that makes it readable.
struct Unreadable {
    std::string_view magic, what;
};

constexpr Unreadable unreadables[] = {
    {"\x1f\x8b", "compressed with gzip: decompress it first (zcat FILE | voziv)"},
    {"BZh", "compressed with bzip2: decompress it first (bzcat FILE | voziv)"},
    {"\xfd\x37zXZ\0"sv, "compressed with xz: decompress it first (xzcat FILE | voziv)"},
    {"\x28\xb5\x2f\xfd", "compressed with zstd: decompress it first (zstd -dc FILE | voziv)"},
    {"\xbfncduEX1", "a binary ncdu export: convert it first (ncdu -f FILE -o - | voziv)"},
};

void refuseCompressed(std::string_view start) {
    for (const Unreadable& u : unreadables) {
        if (start.starts_with(u.magic))
            fail("the input is " + std::string(u.what) + "\n", exitBadInput);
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

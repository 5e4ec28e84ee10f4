/*
 * Finds the input's kind by reading ahead past leading white space until at least 8 non-blank
 * bytes are available, until the blanks reach 64 KiB, or until the input ends. It then puts every
 * byte it read back into the input, blanks included. zstd data and ncdu binary exports are
 * refused, a leading '[' means a JSON export, and the kind is cached in the input.
 */
#include "tree/input_kind.hpp"

#include <string>
#include <string_view>

#include "common/failure.hpp"

namespace voziv {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// Leading white space beyond this is taken for du's lines: what the input
// is must not wait for an endless run of blanks.
constexpr std::size_t longestLead = 1 << 16;
constexpr std::size_t longestMagic = 8;

constexpr std::string_view zstdMagic = "\x28\xb5\x2f\xfd";
constexpr std::string_view ncduBinaryMagic = "\xbfncduEX1";

}  // namespace

InputKind inputKindOf(Input& from) {
    // The kind is worked out only once per input.
    if (from.kind != InputKind::unknown) return from.kind;
    std::string head;
    std::size_t first = 0;
    char piece[4096];
    for (;;) {
        while (first < head.size() && isBlank(head[first]))
            ++first;
        // Stopping here bounds the read-ahead, both for the magic comparison and for an endless
        // run of blanks.
        if (head.size() - first >= longestMagic || first >= longestLead) break;
        const std::size_t n = readInput(from, piece, sizeof piece);
        if (n == 0) break;
        head.append(piece, n);
    }
    const std::string_view start = std::string_view(head).substr(first);
    const bool zstd = start.starts_with(zstdMagic);
    const bool ncduBinary = start.starts_with(ncduBinaryMagic);
    const bool json = start.starts_with('[');
    // The bytes are put back before any failure, so that the chosen reader sees the input from its
    // first byte.
    putBack(from, std::move(head));
    if (zstd) {
        fail("the input is compressed with zstd: decompress it first (zstd -dc FILE | voziv)\n",
             exitBadInput);
    }
    if (ncduBinary) {
        fail("the input is a binary ncdu export: convert it first (ncdu -f FILE -o - | voziv)\n",
             exitBadInput);
    }
    // Anything else, including empty input, is read as du lines.
    from.kind = json ? InputKind::jsonExport : InputKind::duLines;
    return from.kind;
}

}  // namespace voziv

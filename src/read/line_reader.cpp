#include "read/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace voziv {

namespace {

// The first byte in [from, to) of the buffer, or notFound.
std::size_t search(LineReader& r, std::size_t from, std::size_t to, char byte) {
    r.bytesSearched += to - from;
    const char* data = r.buffer.get();
    const void* found = std::memchr(data + from, byte, to - from);
    if (found == nullptr) return notFound;
    return static_cast<std::size_t>(static_cast<const char*>(found) - data);
}

// Lines hold a NUL only in odd input: one search over what came in spares
// one per line, and it goes no further than the next NUL.
void searchNul(LineReader& r) {
    if (r.nul != notFound || r.nulSearched == r.end) return;
    r.nul = search(r, r.nulSearched, r.end, '\0');
    r.nulSearched = r.nul == notFound ? r.end : r.nul + 1;
}

// Moves the unfinished line to the front, so that each byte moves once.
void dropTakenLines(LineReader& r) {
    if (r.start == 0) return;
    std::memmove(r.buffer.get(), r.buffer.get() + r.start, r.end - r.start);
    r.end -= r.start;
    r.scanned -= r.start;
    r.nulSearched -= r.start;
    if (r.nul != notFound) r.nul -= r.start;
    r.start = 0;
}

// Keeps the unfinished line and reads more behind it; the buffer grows only
// when one line fills it.
void refill(LineReader& r) {
    dropTakenLines(r);
    if (r.end == r.capacity) {
        std::size_t capacity = r.capacity == 0 ? blockSize : 2 * r.capacity;
        std::unique_ptr<char[]> grown(new char[capacity]);
        if (r.end > 0) std::memcpy(grown.get(), r.buffer.get(), r.end);
        r.buffer = std::move(grown);
        r.capacity = capacity;
    }
    std::size_t n = readInput(*r.source, r.buffer.get() + r.end, r.capacity - r.end);
    if (n == 0) r.atEnd = true;
    r.end += n;
    if (!r.modeKnown || r.terminator == '\n') searchNul(r);
}

// The terminator is settled once the first block of input has been read,
// and a terminator seen in it, or all of a shorter input: so the answer does
// not depend on how reads happen to be cut. A NUL before the first newline
// means NUL records, and so does a NUL anywhere in the first block: plain du
// output never holds one, but du -0 output whose first path holds a newline
// has its first NUL after that newline. No line has been taken yet, so the
// NUL found is the input's first.
bool settleMode(LineReader& r) {
    if (r.newline == notFound) {
        r.newline = search(r, r.scanned, r.end, '\n');
        r.scanned = r.newline == notFound ? r.end : r.newline;
    }
    bool nulRecords = r.nul != notFound && (r.nul < r.newline || r.nul < blockSize);
    bool newlineRecords = r.newline != notFound && (r.nulSearched >= blockSize || r.atEnd);
    if (!nulRecords && !newlineRecords && !r.atEnd) return false;
    r.terminator = nulRecords ? '\0' : '\n';
    if (nulRecords) r.scanned = r.nul;  // the first record's end
    r.modeKnown = true;
    return true;
}

// Hands out [start, stop) and moves past its terminator: in newline mode
// up to a NUL in the line if it has one, else without a carriage return
// at its end.
std::string_view takeLine(LineReader& r, std::size_t stop) {
    std::string_view text(r.buffer.get() + r.start, stop - r.start);
    std::size_t nul = r.nul;
    std::size_t lineStart = r.start;
    r.start = r.scanned = stop < r.end ? stop + 1 : r.end;  // a final line has no terminator
    if (r.terminator == '\0') return text;
    if (nul < stop) {
        r.nul = notFound;
        r.nulSearched = std::max(r.nulSearched, r.start);
        searchNul(r);
        return text.substr(0, nul - lineStart);
    }
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    return text;
}

}  // namespace

bool nextLine(LineReader& r, std::string_view& line) {
    for (;;) {
        if (r.modeKnown || (r.capacity > 0 && settleMode(r))) {
            std::size_t found = search(r, r.scanned, r.end, r.terminator);
            if (found != notFound) {
                line = takeLine(r, found);
                return true;
            }
            r.scanned = r.end;
            if (r.atEnd) {
                if (r.start == r.end) return false;
                line = takeLine(r, r.end);
                return true;
            }
        }
        refill(r);
    }
}

}  // namespace voziv

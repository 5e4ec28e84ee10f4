// The one path by which the document reaches standard output: a large buffer
// that is handed to write(2) when full and at the end. Numbers are formatted
// here as printf's "%d", "%f" and "%.2f" do in the C locale, whatever the
// process locale is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/numbers.hpp"

namespace voziv {

struct Output {
    static constexpr std::size_t capacity = 1 << 20;
    int fd = 1;                      // where the bytes go ...
    std::string* capture = nullptr;  // ... unless they are collected here
    bool failed = false;             // a write has failed; nothing more is written
    std::size_t length = 0;          // bytes waiting in the buffer
    std::uint64_t sent = 0;          // bytes handed on before them
    char buffer[capacity];
};

extern Output out;

// Sends the buffered bytes on. Raises a Failure ("write error", status 5)
// when the system refuses them.
void flushOutput();

// The same for a run that is already ending and can raise nothing more (it
// may be out of memory even for an exception): a failure is ignored.
void flushOutputQuietly() noexcept;

// Discards what is buffered and forgets any earlier failure; used to direct
// the writer at a new destination (tests, fuzz targets).
void resetOutput(int fd, std::string* capture);

// How many bytes the document holds so far, sent and buffered: where the
// next byte goes, for a format that points at its own parts by offset.
inline std::uint64_t outputPosition() {
    return out.sent + out.length;
}

// Makes room for at least n bytes in the buffer.
inline void reserveOutput(std::size_t n) {
    if (Output::capacity - out.length < n) flushOutput();
}

inline void putChar(char c) {
    reserveOutput(1);
    out.buffer[out.length++] = c;
}

void putBytes(std::string_view text);

inline void putLine(std::string_view text) {
    putBytes(text);
    putChar('\n');
}

// Writes each text of the list followed by a line end, up to the list's end
// marker, a null entry. An empty text gives an empty line.
void printText(const char* const* lines);

void putInt(std::int64_t value);

// A real with this many digits after the point, as "%.*f" writes it, and
// within PostScript's range: a value beyond +-largestReal is written as
// that bound.
void putFixed(double value, int precision);

}  // namespace voziv

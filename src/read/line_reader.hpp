// Splits the input into lines of any length, read in large blocks.
//
// du ends each line with a newline, or with a NUL when run with -0. A NUL
// before the first newline, or anywhere in the first block of input, means
// NUL-terminated records, in which a newline is an ordinary byte of a path.
//
// Every byte is searched for a terminator, and for a NUL, at most once or
// twice however the reads cut the input, so that a long line arriving in
// small pieces from a pipe costs no more than from a file.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "read/input.hpp"

namespace voziv {

constexpr std::size_t notFound = static_cast<std::size_t>(-1);

struct LineReader {
    Input* source = &in;
    std::unique_ptr<char[]> buffer;
    std::size_t capacity = 0;
    std::size_t start = 0;    // first byte of the line being looked for
    std::size_t scanned = 0;  // bytes before this hold no terminator of that line
    std::size_t end = 0;      // bytes in the buffer
    bool atEnd = false;       // the input has no more bytes
    bool modeKnown = false;
    char terminator = '\n';
    std::size_t newline = notFound;  // the first newline, while the mode is not known
    // The first NUL at or after start, found by searching the bytes before
    // nulSearched: in newline mode it ends the text of its line.
    std::size_t nul = notFound;
    std::size_t nulSearched = 0;
    std::size_t bytesSearched = 0;  // the work done, for tests that it stays linear
};

// The text of the next line, without its terminator; false when the input
// is used up. A final line without a terminator is a line all the same. In
// newline-terminated input a NUL ends a line's text, and a carriage return
// before the line end is dropped, so that CRLF input reads as du's own. The
// view stays valid until the next call.
bool nextLine(LineReader& reader, std::string_view& line);

// The bytes that decide the terminator, and the size of each read.
constexpr std::size_t blockSize = std::size_t{1} << 20;

}  // namespace voziv

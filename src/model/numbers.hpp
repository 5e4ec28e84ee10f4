// Numbers as the documents write them, in the C locale whatever the
// process locale is: the model compares heights as written, and every
// writer spells them so.
#pragma once

#include <cstddef>
#include <cstdint>

namespace voziv {

// Reals are kept within PostScript's range: a value beyond +-largestReal
// is written as that bound.
constexpr double largestReal = 1e38;

// "%d", and "%.*f" with this many digits after the point, written at a
// place with room for at most 24 bytes for an integer and widestFixed for
// a real. They return the end of what they wrote.
char* formatInt(char* at, std::int64_t value);
char* formatFixed(char* at, double value, int precision);

// A real in fixed notation with six digits: a sign, 39 integer digits, the
// point and the digits after it, with room to spare.
constexpr std::size_t widestFixed = 64;

}  // namespace voziv

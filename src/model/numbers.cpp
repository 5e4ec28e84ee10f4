#include "model/numbers.hpp"

#include <algorithm>
#include <charconv>

namespace voziv {

char* formatInt(char* at, std::int64_t value) {
    return std::to_chars(at, at + 24, value).ptr;
}

char* formatFixed(char* at, double value, int precision) {
    // Counts and sizes can multiply beyond what a reader's reals hold: such
    // a chart may draw nonsense, but its document must still be read.
    value = std::clamp(value, -largestReal, largestReal);
    return std::to_chars(at, at + widestFixed, value, std::chars_format::fixed, precision).ptr;
}

}  // namespace voziv

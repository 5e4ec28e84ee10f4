// One line of du output: a size, with du --time a time, white space, and
// the path, which is everything up to the end of the line, blanks included.
#pragma once

#include <cstdint>
#include <string_view>

#include "read/du_size.hpp"

namespace voziv {

// Whether the lines carry du --time's column; the first line that scans
// settles it for the input.
enum class TimeColumn { unknown, present, absent };

struct DuLine {
    SizeText size;
    bool hasTime = false;
    std::int64_t time = 0;  // seconds since the epoch, when hasTime
    std::string_view path;
};

// False for a line that does not scan: no size (see readDuSize), a time
// missing where the input has them, or nothing after the size. White space
// before the size and before the path is skipped. decimal reads single
// suffix letters as powers of 1000, as du --si writes them; human and the
// path's start as readDuSize says.
bool scanDuLine(std::string_view line, bool decimal, bool human, TimeColumn times, DuLine& result);

}  // namespace voziv

// The time column of du --time, in the styles du writes without a
// +FORMAT: iso (2024-01-15), long-iso and the default (2024-01-15 10:30),
// and full-iso (2024-01-15 10:30:45.123456789 +0100).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace voziv {

// Reads the time at the start of text, which a tab must follow, into
// seconds since the epoch; returns its length without the tab, or 0 when
// text begins with no time. A time without an offset is a clock time of
// du's zone, which the input does not tell: it is read as UTC, which
// keeps the order of times and their differences.
std::size_t readDuTime(std::string_view text, std::int64_t& seconds);

}  // namespace voziv

/*
 * Splits a du line into its size, an optional --time column and the path, filling result as it
 * goes; times decides whether a time is required, optional or not looked for.
 */
#include "read/du_line.hpp"

#include "common/blank.hpp"
#include "read/du_time.hpp"

namespace voziv {

bool scanDuLine(std::string_view line, bool decimal, bool human, TimeColumn times, DuLine& result) {
    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    const std::size_t sizeLength = readDuSize(line.substr(i), decimal, human, result.size);
    if (sizeLength == 0) return false;
    i += sizeLength;
    // du --time puts a tab on each side of the time.
    result.hasTime = false;
    // With times unknown, a time is tried but may be missing, so the first line can settle the
    // column.
    if (times != TimeColumn::absent && i < line.size() && line[i] == '\t') {
        const std::size_t timeLength = readDuTime(line.substr(i + 1), result.time);
        result.hasTime = timeLength > 0;
        if (result.hasTime) i += 1 + timeLength;
    }
    if (times == TimeColumn::present && !result.hasTime) return false;
    while (i < line.size() && isBlank(line[i]))
        ++i;
    // A size with nothing after it names no path.
    if (i == line.size()) return false;
    result.path = line.substr(i);
    return true;
}

}  // namespace voziv

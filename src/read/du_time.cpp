/*
 * Parses a du --time column at the start of a line by checking fixed positions: the date, then
 * optionally " HH:MM", then optionally ":SS", a fraction and an offset. The helpers return -1 or
 * false on any mismatch, so readDuTime returns 0 for anything that is not a time followed by a
 * tab. A valid date becomes days since the epoch, and the clock time less the offset is added to
 * it.
 */
#include "read/du_time.hpp"

#include "common/blank.hpp"

namespace voziv {

namespace {

// The number of the digits text[at..at+count), or -1 when they are not
// all digits.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    if (at + count > text.size()) return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!isDigit(text[i])) return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

bool charAt(std::string_view text, std::size_t at, char c) {
    return at < text.size() && text[at] == c;
}

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, int month, int day) {
    // January and February count in the year before, so a leap day falls at the end of the shifted
    // year.
    year -= month <= 2;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    // Counts days from March 1, e.g. January 1 gives (153*10+2)/5 = 306.
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // Tracing 1970-01-01: year 1969, era 4, yearOfEra 369, dayOfEra 135080, and 4*146097 + 135080
    // - 719468 = 0.
    return std::int64_t{era} * 146097 + dayOfEra - 719468;
}

// " +0100" or " -0530" at text[at]: the offset east of UTC in seconds.
bool readOffset(std::string_view text, std::size_t& at, std::int64_t& offset) {
    if (!charAt(text, at, ' ') || !(charAt(text, at + 1, '+') || charAt(text, at + 1, '-'))) {
        return false;
    }
    const int hours = digitsAt(text, at + 2, 2), minutes = digitsAt(text, at + 4, 2);
    if (hours < 0 || minutes < 0) return false;
    // " -0530" gives (5*3600 + 30*60) * -1 = -19800.
    offset = (hours * 3600 + minutes * 60) * (text[at + 1] == '-' ? -1 : 1);
    at += 6;
    return true;
}

// ":SS.fraction +HHMM" of full-iso at text[at], after the minutes.
bool readSecondsAndOffset(std::string_view text, std::size_t& at, int& seconds,
                          std::int64_t& offset) {
    seconds = digitsAt(text, at + 1, 2);
    if (!charAt(text, at, ':') || seconds < 0) return false;
    at += 3;
    // The fraction's digits are skipped, and whole seconds are kept.
    if (charAt(text, at, '.')) {
        for (++at; at < text.size() && isDigit(text[at]);)
            ++at;
    }
    return readOffset(text, at, offset);
}

}  // namespace

std::size_t readDuTime(std::string_view text, std::int64_t& seconds) {
    const int year = digitsAt(text, 0, 4), month = digitsAt(text, 5, 2), day = digitsAt(text, 8, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31 || !charAt(text, 4, '-') ||
        !charAt(text, 7, '-')) {
        return 0;
    }
    std::size_t at = 10;
    int hour = 0, minute = 0, second = 0;
    std::int64_t offset = 0;
    if (charAt(text, at, ' ')) {
        hour = digitsAt(text, at + 1, 2);
        minute = digitsAt(text, at + 4, 2);
        if (hour < 0 || minute < 0 || !charAt(text, at + 3, ':')) return 0;
        at += 6;
        // Seconds and an offset appear only with full-iso; long-iso keeps offset 0.
        if (charAt(text, at, ':') && !readSecondsAndOffset(text, at, second, offset)) return 0;
    }
    // A bare iso date leaves at at 10, so the tab must stand right after the day.
    if (!charAt(text, at, '\t')) return 0;
    // Subtracting the offset east gives UTC: 10:30 +0100 becomes 09:30.
    seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 + second - offset;
    return at;
}

}  // namespace voziv

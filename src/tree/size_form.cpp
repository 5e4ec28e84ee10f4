#include "tree/size_form.hpp"

#include <charconv>

namespace voziv {

namespace {

using Wide = unsigned __int128;

Wide magnitudeOf(std::int64_t value) {
    return value < 0 ? static_cast<Wide>(-static_cast<__int128>(value)) : static_cast<Wide>(value);
}

// The power of base, from 1 to 6, whose unit a magnitude of at least base
// is written in.
int unitPower(Wide magnitude, int base) {
    int power = 1;
    while (power < 6 && magnitude >= powerOf(base, power + 1))
        ++power;
    return power;
}

// The human text of a magnitude, as du -h (base 1024) or du --si (base
// 1000) writes it, rounded up, with the given decimal point.
char* formatHuman(char* at, Wide magnitude, int base, char point) {
    const auto wideBase = static_cast<unsigned>(base);
    if (magnitude < wideBase)
        return std::to_chars(at, at + 24, static_cast<unsigned>(magnitude)).ptr;
    int power = unitPower(magnitude, base);
    Wide unit = powerOf(base, power);
    Wide tenths = (magnitude * 10 + unit - 1) / unit;
    const Wide whole = (magnitude + unit - 1) / unit;
    if (whole >= wideBase && power < 6) {  // rounded up into the next unit
        ++power;
        tenths = 10;
    }
    const char suffix = (base == 1000 ? "BkMGTPE" : "BKMGTPE")[power];
    if (tenths < 100) {
        at = std::to_chars(at, at + 24, static_cast<unsigned>(tenths / 10)).ptr;
        *at++ = point;
        *at++ = static_cast<char>('0' + static_cast<unsigned>(tenths % 10));
    } else {
        at = std::to_chars(at, at + 24, static_cast<std::uint64_t>(whole)).ptr;
    }
    *at++ = suffix;
    return at;
}

}  // namespace

std::int64_t asDecimalReading(std::int64_t bytes) {
    const Wide magnitude = magnitudeOf(bytes);
    if (magnitude < 1024) return bytes;
    const int power = unitPower(magnitude, 1024);
    // The text had at most one decimal: its tenths of a unit.
    const Wide unit = powerOf(1024, power);
    const Wide tenths = (magnitude * 10 + unit / 2) / unit;
    const Wide decimal = tenths * powerOf(1000, power) / 10;
    const auto result = static_cast<std::int64_t>(decimal);
    return bytes < 0 ? -result : result;
}

char* formatDuSize(char* at, std::int64_t size, const SizeForm& form) {
    if (form.style == SizeStyle::counts) return std::to_chars(at, at + 24, size).ptr;
    if (size < 0) *at++ = '-';
    const Wide magnitude = magnitudeOf(size);
    if (form.style != SizeStyle::unit) {
        const int base = form.style == SizeStyle::decimal ? 1000 : 1024;
        return formatHuman(at, magnitude, base, form.decimalPoint);
    }
    const Wide unit = static_cast<Wide>(form.unit);
    at = std::to_chars(at, at + 24, static_cast<std::uint64_t>((magnitude + unit - 1) / unit)).ptr;
    for (char c : form.suffix)
        *at++ = c;
    return at;
}

}  // namespace voziv

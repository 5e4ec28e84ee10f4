#include "tree/size_form.hpp"

#include <charconv>

namespace voziv {

namespace {

using Wide = unsigned __int128;

Wide powerOf(int base, int power) {
    Wide result = 1;
    for (int i = 0; i < power; ++i)
        result *= static_cast<unsigned>(base);
    return result;
}

}  // namespace

std::int64_t asDecimalReading(std::int64_t bytes) {
    const bool negative = bytes < 0;
    const Wide magnitude = negative ? static_cast<Wide>(-static_cast<__int128>(bytes)) : bytes;
    if (magnitude < 1024) return bytes;
    int power = 1;
    while (power < 6 && magnitude >= powerOf(1024, power + 1))
        ++power;
    // The text had at most one decimal: its tenths of a unit.
    const Wide unit = powerOf(1024, power);
    const Wide tenths = (magnitude * 10 + unit / 2) / unit;
    const Wide decimal = tenths * powerOf(1000, power) / 10;
    const auto result = static_cast<std::int64_t>(decimal);
    return negative ? -result : result;
}

char* formatHumanBytes(char* at, std::int64_t bytes, int base, char point) {
    if (bytes < 0) *at++ = '-';
    const Wide magnitude = bytes < 0 ? static_cast<Wide>(-static_cast<__int128>(bytes)) : bytes;
    const auto wideBase = static_cast<unsigned>(base);
    if (magnitude < wideBase)
        return std::to_chars(at, at + 24, static_cast<unsigned>(magnitude)).ptr;
    int power = 1;
    while (power < 6 && magnitude >= powerOf(base, power + 1))
        ++power;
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

char* formatDuSize(char* at, std::int64_t size, const SizeForm& form) {
    switch (form.style) {
        case SizeStyle::counts:
            return std::to_chars(at, at + 24, size).ptr;
        case SizeStyle::binary:
            return formatHumanBytes(at, size, 1024, form.decimalPoint);
        case SizeStyle::decimal:
            return formatHumanBytes(at, size, 1000, form.decimalPoint);
        case SizeStyle::unit:
            break;
    }
    if (size < 0) *at++ = '-';
    const Wide magnitude = size < 0 ? static_cast<Wide>(-static_cast<__int128>(size)) : size;
    const Wide unit = static_cast<Wide>(form.unit);
    at = std::to_chars(at, at + 24, static_cast<std::uint64_t>((magnitude + unit - 1) / unit)).ptr;
    for (char c : form.suffix)
        *at++ = c;
    return at;
}

}  // namespace voziv

// How a tree's sizes are written: the form its input wrote them in, which
// the labels keep, and a size written back in that form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace voziv {

enum class SizeStyle {
    counts,   // plain numbers: -k, -m, -b, -B1, -B4K; as counts or, with -unit, bytes
    binary,   // du -h: powers of 1024, "1023", "4.0K", "12M"
    decimal,  // du --si: powers of 1000, "999", "4.1k", "1.1M"
    unit,     // du -B with a suffix: whole units rounded up, "2M", "209kB", "4KiB"
};

// How the labels write a size.
struct SizeForm {
    SizeStyle style = SizeStyle::counts;
    std::int64_t unit = 1;    // bytes per unit, in the unit style
    std::string suffix;       // after the number, in the unit style
    char decimalPoint = '.';  // ',' as du writes it in locales such as de_DE
};

// base to the power, exactly: a suffix's unit, up to 1024 to the 6th.
constexpr unsigned __int128 powerOf(int base, int power) {
    unsigned __int128 result = 1;
    for (int i = 0; i < power; ++i)
        result *= static_cast<unsigned>(base);
    return result;
}

// Writes size as the form writes it and returns the end; at most
// widestSizeText bytes. Human forms round up, as du does.
char* formatDuSize(char* at, std::int64_t size, const SizeForm& form);

constexpr std::size_t widestSizeText = 32;

// A size in bytes read as a power of 1024 (4.1K), as the same text reads
// with powers of 1000 (4.1k). Sizes below 1024 are unchanged.
std::int64_t asDecimalReading(std::int64_t bytes);

}  // namespace voziv

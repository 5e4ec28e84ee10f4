// The size column of du's output in every form du writes it, and a size
// written back the way the input wrote its sizes.
//
// du -h and du --si differ only in the "k" that --si writes, and du -BM
// looks like du -h wherever du -h writes whole units, so the form belongs
// to the whole input: the reader notes what each size looks like and
// settles the form at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// One size as a line writes it.
struct SizeText {
    std::int64_t value = 0;  // bytes when suffixed, else the count as written
    int power = 0;           // of the suffix's base: K 1, M 2 ... E 6; 0 without a suffix
    bool fraction = false;   // written with a decimal point or comma
    char point = '.';
    std::string_view suffix;  // as written: "K", "k", "MB", "KiB"
};

// Reads the size at the start of text: an optional sign and digits, or
// digits with a fraction and a suffix. The size must be followed by white
// space, so that 0x10, 1e5K or 12Kb are no size. A single letter is read as
// a power of 1000 when decimal is set, else of 1024. Returns the length
// read, or 0 when text does not begin with a size or the bytes pass 64 bits.
std::size_t readDuSize(std::string_view text, bool decimal, SizeText& size);

// What the sizes of one input looked like, noted size by size.
struct SizeEvidence {
    bool plain = false;     // a number without a suffix
    bool suffixed = false;  // a size with a suffix
    bool fraction = false;
    bool lowerK = false;   // "k" alone, which only --si writes
    bool mixed = false;    // suffixes of more than one kind
    std::string suffix;    // the first suffix
    int power = 0;         // of the first suffix
    int largestPower = 0;  // of any suffix
    char point = '.';
};

void noteSize(SizeEvidence& evidence, const SizeText& size);

// The form of the whole input; forceDecimal is -si.
SizeForm settleForm(const SizeEvidence& evidence, bool forceDecimal);

// Whether sizes read with single letters as powers of 1024 must be read
// again as powers of 1000: a "k" showed the input to be du --si.
bool needsDecimalReading(const SizeEvidence& evidence, bool forceDecimal);

// A size in bytes read as a power of 1024 (4.1K), as the same text reads
// with powers of 1000 (4.1k). Sizes below 1024 are unchanged.
std::int64_t asDecimalReading(std::int64_t bytes);

// Writes size as the form writes it and returns the end; at most
// widestSizeText bytes. Human forms round up, as du does.
char* formatDuSize(char* at, std::int64_t size, const SizeForm& form);

// The human text of a byte count, as du -h (base 1024) or du --si (base
// 1000) writes it, with the given decimal point.
char* formatHumanBytes(char* at, std::int64_t bytes, int base, char point);

constexpr std::size_t widestSizeText = 32;

}  // namespace voziv

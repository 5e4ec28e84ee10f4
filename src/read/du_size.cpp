#include "read/du_size.hpp"

#include <algorithm>

#include "common/blank.hpp"

namespace voziv {

namespace {

using Wide = unsigned __int128;

bool isLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The power a suffix letter stands for (K 1 ... E 6), or 0.
int letterPower(char letter) {
    constexpr std::string_view letters = "KMGTPE";
    const std::size_t at = letters.find(letter == 'k' ? 'K' : letter);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// The base and power of a suffix as du writes them: a single letter (k
// only from --si) in powers of 1000 when decimal, else of 1024; kB or KB
// and the like in powers of 1000; KiB and the like in powers of 1024.
// Base 0 for anything else.
int suffixBase(std::string_view suffix, bool decimal, int& power) {
    power = suffix.empty() ? 0 : letterPower(suffix[0]);
    if (power == 0) return 0;
    if (suffix.size() == 1) return decimal ? 1000 : 1024;
    if (suffix[0] == 'k' && suffix != "kB") return 0;
    if (suffix.substr(1) == "B") return 1000;
    if (suffix.substr(1) == "iB" && suffix[0] != 'k') return 1024;
    return 0;
}

// The digits at text[i]; false past a size any suffix could bring within
// 64 bits.
bool readWhole(std::string_view text, std::size_t& i, Wide& whole) {
    whole = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        whole = whole * 10 + static_cast<unsigned>(text[i] - '0');
        if (whole > (Wide{1} << 64)) return false;
    }
    return true;
}

// The fraction after a point or comma: numerator and denominator. Digits
// beyond a billionth of a unit change no byte.
void readFraction(std::string_view text, std::size_t& i, Wide& numerator, Wide& denominator) {
    numerator = 0;
    denominator = 1;
    for (++i; i < text.size() && isDigit(text[i]); ++i) {
        if (denominator >= 1'000'000'000'000'000'000u) continue;
        numerator = numerator * 10 + static_cast<unsigned>(text[i] - '0');
        denominator *= 10;
    }
}

// How many of the letters at text[from, to) make a suffix: all of them
// when a blank or the end follows; in du -h or --si input (human), else
// the longest leading suffix, the path following at once; 0 for none.
std::size_t suffixLength(std::string_view text, std::size_t from, std::size_t to, bool decimal,
                         bool human) {
    int power = 0;
    const std::string_view letters = text.substr(from, to - from);
    if ((to == text.size() || isBlank(text[to])) && suffixBase(letters, decimal, power) != 0) {
        return letters.size();
    }
    for (std::size_t n = std::min<std::size_t>(letters.size(), 3); human && n > 0; --n) {
        if (suffixBase(letters.substr(0, n), decimal, power) != 0) return n;
    }
    return 0;
}

// The size's bytes, or false past the 64-bit range.
bool toBytes(Wide whole, Wide numerator, Wide denominator, bool negative, bool decimal,
             SizeText& size) {
    const int base = suffixBase(size.suffix, decimal, size.power);
    // Whole bytes rounded down: du rounds up, so the text comes back as
    // du wrote it (4.9G stays 4.9G).
    const Wide multiplier = base == 0 ? 1 : powerOf(base, size.power);
    const Wide bytes = whole * multiplier + numerator * multiplier / denominator;
    const Wide largest = Wide{INT64_MAX} + (negative ? 1 : 0);
    if (bytes > largest) return false;
    size.value = negative ? static_cast<std::int64_t>(-static_cast<__int128>(bytes))
                          : static_cast<std::int64_t>(bytes);
    return true;
}

}  // namespace

std::size_t readDuSize(std::string_view text, bool decimal, bool human, SizeText& size) {
    std::size_t i = 0;
    const bool negative = i < text.size() && text[i] == '-';
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size() || !isDigit(text[i])) return 0;
    Wide whole = 0, numerator = 0, denominator = 1;
    if (!readWhole(text, i, whole)) return 0;
    const std::size_t digitsEnd = i;
    size.fraction =
        i + 1 < text.size() && (text[i] == '.' || text[i] == ',') && isDigit(text[i + 1]);
    size.point = size.fraction ? text[i] : '.';
    if (size.fraction) readFraction(text, i, numerator, denominator);
    const std::size_t letters = i;
    while (i < text.size() && isLetter(text[i]))
        ++i;
    const std::size_t suffix = suffixLength(text, letters, i, decimal, human);
    if (suffix == 0 && size.fraction) return 0;
    // Without a suffix the count is the digits, and the path may follow
    // them at once, as in "12abc".
    const std::size_t end = suffix == 0 ? digitsEnd : letters + suffix;
    size.suffix = text.substr(letters, suffix);
    return toBytes(whole, numerator, denominator, negative, decimal, size) ? end : 0;
}

void noteSize(SizeEvidence& evidence, const SizeText& size) {
    if (size.power == 0) {
        evidence.plain = true;
        return;
    }
    evidence.suffixed = true;
    if (size.fraction) {
        evidence.fraction = true;
        evidence.point = size.point;
    }
    if (size.suffix == "k") evidence.lowerK = true;
    if (size.power > evidence.largestPower) evidence.largestPower = size.power;
    if (evidence.suffix.empty()) {
        evidence.suffix = size.suffix;
    } else if (evidence.suffix != size.suffix) {
        evidence.mixed = true;
    }
}

SizeForm settleForm(const SizeEvidence& evidence, bool forceDecimal) {
    SizeForm form;
    if (!evidence.suffixed) return form;
    form.decimalPoint = evidence.point;
    // du -B writes every size in its one unit, whole, with the suffix.
    const bool oneUnit = !evidence.plain && !evidence.fraction && !evidence.mixed;
    int power = 0;
    const int base = suffixBase(evidence.suffix, forceDecimal, power);
    if (oneUnit && evidence.suffix.size() > 1) {
        form.style = SizeStyle::unit;
    } else if (evidence.lowerK || forceDecimal) {
        form.style = SizeStyle::decimal;
    } else {
        form.style = oneUnit ? SizeStyle::unit : SizeStyle::binary;
    }
    if (form.style == SizeStyle::unit) {
        form.unit = static_cast<std::int64_t>(powerOf(base, power));
        form.suffix = evidence.suffix;
    }
    return form;
}

bool needsDecimalReading(const SizeEvidence& evidence, bool forceDecimal) {
    return evidence.lowerK && !forceDecimal;
}

}  // namespace voziv

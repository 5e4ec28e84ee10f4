// The size column of du's output in every form du writes it.
//
// du -h and du --si differ only in the "k" that --si writes, and du -BM
// looks like du -h wherever du -h writes whole units, so the form belongs
// to the whole input: the reader notes what each size looks like and
// settles the form at the end.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tree/size_form.hpp"

namespace voziv {

// One size as a line writes it.
struct SizeText {
    std::int64_t value = 0;  // bytes when suffixed, else the count as written
    int power = 0;           // of the suffix's base: K 1, M 2 ... E 6; 0 without a suffix
    bool fraction = false;   // written with a decimal point or comma
    char point = '.';
    std::string_view suffix;  // as written: "K", "k", "MB", "KiB"
};

// Reads the size at the start of text: an optional sign and digits, or
// digits with a fraction and a suffix, followed by white space. A plain
// count may be followed by its path at once ("12abc" is 12 and "abc", as
// C's "%d %s" reads it); in human input (du -h or --si, as the lines so far
// showed) so may a suffix ("12Kabc"). A single letter is read as a power
// of 1000 when decimal is set, else of 1024. Returns the length read, or 0
// when text does not begin with a size or the bytes pass 64 bits.
std::size_t readDuSize(std::string_view text, bool decimal, bool human, SizeText& size);

// What the sizes of one input looked like, noted size by size.
struct SizeEvidence {
    bool plain = false;     // a number without a suffix
    bool suffixed = false;  // a size with a suffix
    bool fraction = false;
    bool lowerK = false;   // "k" alone, which only --si writes
    bool mixed = false;    // suffixes of more than one kind
    std::string suffix;    // the first suffix
    int largestPower = 0;  // of any suffix
    char point = '.';
};

void noteSize(SizeEvidence& evidence, const SizeText& size);

// The form of the whole input; forceDecimal is -si.
SizeForm settleForm(const SizeEvidence& evidence, bool forceDecimal);

// Whether sizes read with single letters as powers of 1024 must be read
// again as powers of 1000: a "k" showed the input to be du --si.
bool needsDecimalReading(const SizeEvidence& evidence, bool forceDecimal);

}  // namespace voziv

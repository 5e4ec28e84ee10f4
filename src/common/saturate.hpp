// Sizes added, subtracted and multiplied stop at the 64-bit limits rather
// than wrap round to the other sign: a sum of absurd sizes stays absurdly
// large, never negative.
#pragma once

#include <cstdint>
#include <limits>

namespace voziv {

constexpr std::int64_t clampToInt64(__int128 value) {
    constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t smallest = std::numeric_limits<std::int64_t>::min();
    return value > largest    ? largest
           : value < smallest ? smallest
                              : static_cast<std::int64_t>(value);
}

constexpr std::int64_t saturatingAdd(std::int64_t a, std::int64_t b) {
    return clampToInt64(static_cast<__int128>(a) + b);
}

constexpr std::int64_t saturatingSub(std::int64_t a, std::int64_t b) {
    return clampToInt64(static_cast<__int128>(a) - b);
}

constexpr std::int64_t saturatingMul(std::int64_t a, std::int64_t b) {
    return clampToInt64(static_cast<__int128>(a) * b);
}

}  // namespace voziv

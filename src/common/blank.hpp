// White space and digits as the C locale knows them, whatever the user's
// locale: what separates du's columns and what the command line's numbers
// may begin with; the digits of sizes, times and JSON numbers.
#pragma once

namespace voziv {

constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace voziv

// White space as the C locale knows it, whatever the user's locale: what
// separates du's columns and what the command line's numbers may begin with.
#pragma once

namespace voziv {

constexpr bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace voziv

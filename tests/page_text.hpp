// What the page shows of a name: its fonts, encoded as Latin-1, have the
// printable ASCII characters and U+00A0 to U+00FF; every other character,
// every control character and every byte that is not valid UTF-8 is one
// question mark. Worked out here on its own, from the UTF-8 rules, to hold
// the writer to.
#pragma once

#include <string>
#include <string_view>

namespace voziv::testing {

// The name in the page's Latin-1 bytes.
std::string pageForm(std::string_view utf8);

// The same as UTF-8, as a reader of the page sees it.
std::string pageFormUtf8(std::string_view utf8);

}  // namespace voziv::testing

// Text from the input becomes the inside of a PostScript string literal, as
// the page can show it. A directory may be named anything: every byte that
// could end the string or start an escape is escaped, and the UTF-8 of names
// becomes the Latin-1 codes of the page's fonts (pageCharacter), each
// character they have no glyph for one placeholder.
#pragma once

#include <string_view>

namespace voziv {

// Writes the characters of UTF-8 text for use between "(" and ")": printable
// ASCII as itself, "(", ")" and "\" with a backslash before them, U+00A0 to
// U+00FF as a backslash and the three octal digits of their Latin-1 code,
// anything else as the placeholder. The document stays ASCII.
void putPsString(std::string_view text);

}  // namespace voziv

// Names as an SVG document shows them: valid UTF-8 shown as it is, every
// other byte and every control character in a visible escaped form, and
// markup characters escaped for XML, so that no name can break the document
// or inject markup. And colours as CSS writes them.
#pragma once

#include <string>
#include <string_view>

namespace voziv {

struct Fill;

// The text a name is shown as: valid UTF-8 passes, except control
// characters (C0, DEL, C1), the directional isolates and the noncharacters
// XML forbids; those and every byte that is not part of valid UTF-8 are
// written as \xNN.
void appendDisplayText(std::string& out, std::string_view bytes);

// Appends text with &, <, >, " and ' escaped as XML entities.
void appendXml(std::string& out, std::string_view text);

// The fill as #rrggbb.
void appendColour(std::string& out, const Fill& fill);

}  // namespace voziv

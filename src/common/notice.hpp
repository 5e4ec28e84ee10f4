// A note to the user on standard error that does not end the run.
#pragma once

#include <string_view>

namespace voziv {

// Writes the text, line end included, to standard error as it stands.
void notice(std::string_view text);

}  // namespace voziv

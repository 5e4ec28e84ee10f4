// The procedures every PostScript document defines before its blocks, as
// written in prolog.ps and fit_show.ps beside this file.
#pragma once

#include <string_view>

namespace voziv {

// The prolog: rect, rectShow (which reads one block record from the
// document itself and draws the block) and the measure of the em height.
extern const std::string_view prolog;

// With -fit: fitShow, which keeps a label inside its cell. It is defined
// before rectShow, which then shows its labels through it.
extern const std::string_view fitShow;

}  // namespace voziv

// The procedures every PostScript document defines before its blocks, as
// written in prolog.ps beside this file.
#pragma once

#include <string_view>

namespace voziv {

// The prolog: rect, rectShow (which reads one block record from the
// document itself and draws the block) and the measure of the em height.
extern const std::string_view prolog;

// With -diff, after the prolog: a rectShow that reads a second label line
// from each record (two_lines.ps).
extern const std::string_view twoLineProlog;

}  // namespace voziv

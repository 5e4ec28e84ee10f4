// The fills of the browser page, which has a light and a dark scheme and
// labels in the scheme's text colour: each fill of the chart made legible
// under that text, 4.5:1 or better with a margin, keeping its hue. The
// printed documents keep the chart's own fills.
#pragma once

#include "model/colour.hpp"

namespace voziv {

enum class PageScheme { light, dark };

// The label colours of the schemes: black, and a near white.
constexpr Fill lightText{0, 0, 0};
constexpr Fill darkText{0, 0, 0.94};

// A block's fill in the scheme: washed out towards white under black text,
// darkened under the dark scheme's text.
Fill pageFill(const Fill& fill, PageScheme scheme);

// The fills that are no block's: behind the blocks, gathered entries, and
// the blocks a search dims.
Fill pageBackground(PageScheme scheme);
Fill pageGathered(PageScheme scheme);
Fill pageDimmed(PageScheme scheme);

// The contrast of two fills as WCAG defines it, from 1 to 21.
double contrastOf(const Fill& a, const Fill& b);

}  // namespace voziv

// What every block is filled with, decided here alone: a colour scheme is a
// function from a block, in its context, to a fill.
#pragma once

#include <cstdint>

namespace voziv {

struct Block;

// As PostScript's sethsbcolor takes it: each part from 0 to 1.
struct Fill {
    double hue;
    double saturation;
    double brightness;
};

constexpr std::int32_t hueSteps = 32768;  // a hue is counted in steps of 1/32768

constexpr Fill white{0, 0, 1};
// Behind the blocks: a directory's own files, where no child covers it.
constexpr Fill backgroundFill{0, 0, 0.9};
// Gathered siblings, darker than the background.
constexpr Fill gatheredFill{0, 0, 0.7};

// The chart root is white; gathered blocks grey; with -color or -ncolor the
// siblings of a list take hues a step apart in the order they are drawn,
// from the first hue again in every list; else white.
Fill fillOf(const Block& block);

}  // namespace voziv

#pragma once

// A reader of Gerber RS-274X layers, as far as the order needs them: whether a layer holds
// anything, the centre lines of its draws and region contours (an outline's shape), its flashes,
// and the X2 attributes that name the layer and mark vias.

#include "board_data/geometry.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace BoardData {

// A block (the text up to its '*') longer than this is taken for a file that never ends one.
inline constexpr std::size_t MaxGerberBlockLength = 64 * 1024;
// Draws and contour pieces kept for the outline, step and repeat copies included: far more than any
// board outline has, and what chaining them takes stays within some 100 MB and a second or two.
inline constexpr std::size_t MaxGerberSegments = 500'000;

struct GerberLayer
{
    std::string fileFunction; // the X2 .FileFunction value, e.g. "Copper,L1,Top"; empty without
    std::size_t draws = 0; // D01 strokes outside regions
    std::size_t flashes = 0; // D03
    std::size_t regions = 0; // contours of G36 … G37
    std::size_t viaPads = 0; // flashes of apertures whose .AperFunction is ViaPad
    std::size_t viaDrills = 0; // flashes of ViaDrill apertures (a drill layer written as Gerber)
    std::vector<Segment> segments; // centre lines in mm, step and repeat applied
    std::vector<std::string> notes; // Czech, about a layer that was read all the same
    std::string error; // Czech; when not empty the layer is not read

    bool hasFeatures() const { return draws + flashes + regions > 0; }
};

// Whether the text starts the way a Gerber file does (a format, units, attribute or comment
// block), so that a file of another kind is not reported as a broken Gerber.
bool LooksLikeGerber(std::string_view text);

// The centre lines are kept only where they may make an outline: when `outline` is set (the name
// says so) or the layer's .FileFunction is Profile.
GerberLayer ReadGerber(std::string_view text, bool outline = true);

// Whether the bytes are text at all: no NUL and few control characters, NUL and end-of-file bytes
// that pad the file after its end aside.
bool LooksLikeText(std::string_view bytes);

// The bytes without that padding, which older systems added up to a whole disk block.
std::string_view WithoutPadding(std::string_view bytes);

} // namespace BoardData

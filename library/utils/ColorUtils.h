#pragma once

// Small colour helpers: fades, laying a colour over another, and keeping a colour legible on what it
// is drawn over (by the relative-luminance contrast ratio of the web's accessibility guidelines).

#include "engine/core/Vector.h"

#include <span>

namespace Korvale::Library::Utils
{

class ColorUtils
{
public:
    // The same colour with alpha 0: what a fade-out ends at, so the hue does not shift on the way.
    static Engine::Color GetTransparent(Engine::Color source);
    // What is seen where `top` is drawn by its alpha over the opaque `bottom`; opaque.
    static Engine::Color Over(Engine::Color top, Engine::Color bottom);
    // The relative luminance of an sRGB colour: 0 for black, 1 for white; alpha is ignored.
    static float RelativeLuminance(Engine::Color color);
    // From 1 (the same luminance) to 21 (black and white); the order of the two does not matter.
    static float ContrastRatio(Engine::Color first, Engine::Color second);
    // The colour itself when its contrast with every background is at least `minRatio`; otherwise
    // the colour mixed with as little white or black (whichever gets further) as reaches it, or
    // that extreme when nothing does. Alpha is kept.
    static Engine::Color WithContrast(Engine::Color color, std::span<const Engine::Color> backgrounds,
                                      float minRatio);
};

} // namespace Korvale::Library::Utils

#pragma once

// Small colour helpers for fades.

#include "engine/core/Vector.h"

namespace Korvale::Library::Utils
{

class ColorUtils
{
public:
    // The same colour with alpha 0: what a fade-out ends at, so the hue does not shift on the way.
    static Engine::Color GetTransparent(Engine::Color source);
};

} // namespace Korvale::Library::Utils

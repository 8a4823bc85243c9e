/*
 * Counts the pictures and remembers the latest frame number, leaving the pixels untouched.
 */
#include "engine/video/NullVideoSurface.h"

namespace Korvale::Engine
{

void NullVideoSurface::Show(std::vector<std::uint8_t>&, std::int64_t frame)
{
    lastFrame = frame;
    ++picturesShown;
}

} // namespace Korvale::Engine

#include "library/utils/LinearVec2Changer.h"

namespace Korvale::Library::Utils
{

Engine::Vector2 LinearVec2Changer::Lerp(const Engine::Vector2& a, const Engine::Vector2& b, float t) const
{
    // The ends are returned as they are: a + (b - a) need not round to b.
    if (t <= 0.0F)
    {
        return a;
    }
    if (t >= 1.0F)
    {
        return b;
    }
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

} // namespace Korvale::Library::Utils

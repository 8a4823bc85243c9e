#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Library::Utils
{

float LinearFloatChanger::Lerp(const float& a, const float& b, float t) const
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
    return a + (b - a) * t;
}

} // namespace Korvale::Library::Utils

#pragma once

// A timed linear change of one number (a volume, an intensity, an angle).

#include "library/utils/LinearValueChanger.h"

namespace Korvale::Library::Utils
{

class LinearFloatChanger final : public LinearValueChanger<float>
{
public:
    float Lerp(const float& a, const float& b, float t) const override;
};

} // namespace Korvale::Library::Utils

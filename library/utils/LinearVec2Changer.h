#pragma once

// A timed linear change of a 2D vector (a position on the screen, a size).

#include "engine/core/Vector.h"
#include "library/utils/LinearValueChanger.h"

namespace Korvale::Library::Utils
{

class LinearVec2Changer final : public LinearValueChanger<Engine::Vector2>
{
public:
    Engine::Vector2 Lerp(const Engine::Vector2& a, const Engine::Vector2& b, float t) const override;
};

} // namespace Korvale::Library::Utils

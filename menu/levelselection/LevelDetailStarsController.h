#pragma once

// The stars of a level card: three places, each showing a full star once the player has earned that
// many and an empty one otherwise.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <array>

namespace Korvale::Engine
{
class Image;
}

namespace Korvale::Tavrine::Menu::LevelSelection
{

class LevelDetailStarsController final : public Engine::Component
{
public:
    static constexpr int MAX_STARS = 3;

    struct Wiring
    {
        std::array<Engine::Image*, MAX_STARS> stars{};
        std::array<Engine::Image*, MAX_STARS> fullStars{};
    };

    // Every image must be given (argument-null failures naming the first missing one).
    explicit LevelDetailStarsController(Wiring wiring);

    int StarsCount() const { return starsCount; }
    // 0 to 3; another count is an argument-out-of-range failure naming `starsCount`.
    void SetStarsCount(int value);
    void UpdateColor(Engine::Color color);

private:
    Wiring wiring;
    int starsCount = 0;
};

} // namespace Korvale::Tavrine::Menu::LevelSelection

#pragma once

// The row of three stars on the win screen: after a delay the earned stars fill one after another.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSpecification.h"

#include <array>

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioManager;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class LevelFinishStarController;

class LevelFinishStarsController final : public Engine::Component
{
public:
    static constexpr int MAX_STARS_COUNT = 3;

    struct Wiring
    {
        LevelFinishStarController* star1 = nullptr;
        LevelFinishStarController* star2 = nullptr;
        LevelFinishStarController* star3 = nullptr;
        // Seconds of game time before the first star and between stars, at least 0.
        float initDelay = 0.0F;
        float betweenStarDelay = 0.0F;
    };

    explicit LevelFinishStarsController(Wiring wiring);

    // Initialises the three stars (argument-null failures as theirs).
    void Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig,
                    Engine::Camera* sceneCamera, Audio::GameAudioManager* gameAudioManager);
    // Shows the row and fills `starsCount` stars, 0 to 3; an argument-out-of-range failure naming
    // `starsCount` for any other count, before anything is shown.
    void Show(int starsCount);
    int StarsCount() const { return starsCount; }

private:
    Engine::Task StarsSequence();

    Wiring wiring;
    int starsCount = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

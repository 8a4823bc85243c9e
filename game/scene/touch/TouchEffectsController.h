#pragma once

// The rings under the player's fingers: when a note of a side is matched while one of the game's
// controls holds that side, that side's emitter throws a ring where the finger is. Each section gives
// both sides their colours. Initialised by the game controller with the game's controls.

#include "engine/scene/Component.h"
#include "library/utils/Event.h"

#include <memory>
#include <vector>

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::Controls
{
class IGameControls;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Level
{
class LevelProgressDescription;
}

namespace Korvale::Tavrine::Game::Scene::Touch
{

class TouchCircleParticleSystemController;

class TouchEffectsController final : public Engine::Component
{
public:
    struct Settings
    {
        // Corners of the ring's polygon, and its width as a share of its diameter.
        int circleVerticesCount = 48;
        float circleWidth = 0.08F;
    };

    // The scene's objects; all required at initialisation.
    struct Wiring
    {
        TouchCircleParticleSystemController* leftEffectController = nullptr;
        TouchCircleParticleSystemController* rightEffectController = nullptr;
        Engine::Camera* sceneCamera = nullptr;
    };

    TouchEffectsController(Settings settings, Wiring wiring);
    ~TouchEffectsController() override;

    // Argument-null failure naming gameControls; both outlive the controller.
    void Initialize(const std::vector<std::unique_ptr<Controls::IGameControls>>* gameControls,
                    const General::LoadedGame& playedGame);

private:
    void HandleActiveSectionChanged(int newSection);
    void HandleMatch(bool isLeft);

    Settings settings;
    Wiring wiring;
    const std::vector<std::unique_ptr<Controls::IGameControls>>* gameControls = nullptr;
    const General::LoadedGame* playedGame = nullptr;
    Level::LevelProgressDescription* timeline = nullptr;
    Library::Utils::Event<int, int>::Token sectionToken = 0;
    Library::Utils::Event<int, int>::Token matchedToken = 0;
    Library::Utils::Event<int, int>::Token barMatchedToken = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Touch

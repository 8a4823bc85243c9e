#pragma once

// The energy bar of the HUD: its fill follows the player's energy smoothly, and its background,
// frame and fill take each section's colours, fading into them over the section's pre part.

#include "engine/scene/Component.h"
#include "library/utils/LinearColorChanger.h"

#include <optional>

namespace Korvale::Engine
{
class IFrameClock;
class Image;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class LevelProgressDescription;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class EnergyController final : public Engine::Component
{
public:
    struct Wiring
    {
        // A filled image whose fill amount 0..1 shows the energy.
        Engine::Image* energyFillImage = nullptr;
        Engine::Image* frameImage = nullptr;
        // Share of the distance to the energy covered per second, and the least speed (per second).
        float fillSpeed = 0.0F;
        float fillMinSpeed = 0.0F;
        // The game being played.
        const General::LoadedGame* playedGame = nullptr;
    };

    // The images must be given (argument-null failures naming them); the speeds must be above 0
    // (argument-out-of-range failures naming them).
    explicit EnergyController(Wiring wiring);

    // Empties the bar, takes the image of its own object as the background and follows the game's
    // active section. An invalid-operation failure without a background image or a running level.
    void Initialize();
    // Only while the bar is shown and the game runs: the fill moves towards the energy and the
    // colour fades advance.
    void PerformUpdate(bool isRunning);

    float FillAmount() const;
    Engine::Image& BackgroundImage() const { return *backgroundImage; }

private:
    void HandleActiveSectionChanged(int oldSectionIndex, int newSectionIndex);

    Wiring wiring;
    Engine::Image* backgroundImage = nullptr;
    const Engine::IFrameClock* clock = nullptr;
    Level::LevelProgressDescription* levelProgress = nullptr;
    std::optional<Library::Utils::LinearColorChanger> backgroundColorChanger;
    std::optional<Library::Utils::LinearColorChanger> frameColorChanger;
    std::optional<Library::Utils::LinearColorChanger> energyColorChanger;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

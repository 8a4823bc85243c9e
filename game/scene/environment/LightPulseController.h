#pragma once

// The common part of the four controllers of the scene's light: each owns a pulse locked to the
// playing verse, gives its property the section's value at that pulse and, over a section's pre
// part, moves it linearly into the value at which the section's first verse begins.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/scene/pulse/PulseProvider.h"

#include <memory>

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Level
{
struct LevelDefinition;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class LightPulseController : public Engine::Component, public Pulse::PulseProvider::IPulseCallback
{
public:
    // A controller that does not pulse keeps its property where the level's defaults put it.
    explicit LightPulseController(bool isPulsing = true);

    // Sets the level's default value and creates the pulse; `playedGame` outlives the controller.
    // With `sceneryClock` the pulse goes on past the level's end.
    void Initialize(const General::LoadedGame& playedGame, const Pulse::SceneryClock* sceneryClock = nullptr);
    void UpdateLightPulse();
    bool IsPulsingEnabled() const { return isPulsing; }

    void UpdatePulseTransition(const Level::ActivePartDescription& currentPart) final;
    void StartPulseTransition(float relativePulse, const Level::LevelSection& section,
                              const Level::ActivePartDescription& currentPart) final;
    void EndPulseTransition() final {}

protected:
    // sin(pi * p): 0 at both ends of a period, 1 in its middle.
    static float PulseShape(float relativePulse);
    static Engine::Color Blend(Engine::Color from, Engine::Color to, float ratio);

    virtual void ApplyDefault(const Level::LevelDefinition& level) = 0;
    // Takes the property's present value as the transition's start and the section's value at the
    // pulse as its end.
    virtual void CaptureTransition(float relativePulse, const Level::LevelSection& section) = 0;
    // Sets the property `ratio` (0..1) of the way from the transition's start to its end.
    virtual void ApplyTransition(float ratio) = 0;

private:
    bool isPulsing;
    std::unique_ptr<Pulse::PulseProvider> pulseProvider;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment

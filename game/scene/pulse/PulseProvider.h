#pragma once

// A periodic pulse in [0, 1] locked to the playing verse: its period comes from the effect it drives
// (through the callback) and its phase from the verse's time shift, so the pulse beats with the music.
// Over each section's pre part the effect is given a smooth transition into the pulse at which the
// section's first verse will begin. Used by the camera and the lights.

#include "game/level/PartCharacteristic.h"

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
struct LevelSection;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{

class SceneryClock;

class PulseProvider
{
public:
    class IPulseCallback
    {
    public:
        virtual ~IPulseCallback() = default;
        virtual bool IsPulsing(const Level::LevelSection& section) const = 0;
        // Seconds.
        virtual float GetPulsePeriod(const Level::LevelSection& section) const = 0;
        virtual void UpdatePulseTransition(const Level::ActivePartDescription& currentPart) = 0;
        virtual void StartPulseTransition(float relativePulse, const Level::LevelSection& section,
                                          const Level::ActivePartDescription& currentPart) = 0;
        virtual void EndPulseTransition() = 0;
        virtual void UpdateControlledProperty(float relativePulse, const Level::LevelSection& section) = 0;
    };

    // An argument-null failure naming pulseCallback without one; `playedGame` outlives the provider,
    // and so does `sceneryClock` when given: the pulse then goes on past the level's end.
    PulseProvider(IPulseCallback* pulseCallback, const General::LoadedGame& playedGame,
                  const SceneryClock* sceneryClock = nullptr);

    // Once per frame while the game runs.
    void PerformUpdate();
    // The pulse of the playing verse (of the last verse during the post part); false when the section
    // does not pulse or during a pre part, which starts the transition instead.
    bool GetRelativePulse(float& relativePulse, const Level::LevelSection*& section);
    void EndPulseTransition();

private:
    IPulseCallback* pulseCallback;
    const General::LoadedGame& playedGame;
    const SceneryClock* sceneryClock;
    Level::PartCharacteristic pulseMovePart = Level::PartCharacteristic::Undefined();
};

} // namespace Korvale::Tavrine::Game::Scene::Pulse

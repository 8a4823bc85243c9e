#pragma once

// A periodic pulse in [0, 1] of a fixed period, measured from the first verse of a reference section,
// so that background decorations keep one beat across the sections of a level.

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{

class SceneryClock;

class SectionPulseProvider
{
public:
    class IPulseCallback
    {
    public:
        virtual ~IPulseCallback() = default;
        virtual void UpdateControlledProperty(float relativePulse) = 0;
    };

    // Reads the reference section's first verse and pre part from the game's timeline. Fails with an
    // argument-null failure naming pulseCallback, and argument-out-of-range failures naming
    // "referenceSectionIndex" (below 0), "pulsePeriod" (0.001 s or less) and "timeShift" (below 0).
    // With `sceneryClock` (which outlives the provider) the pulse goes on past the level's end.
    SectionPulseProvider(IPulseCallback* pulseCallback, const General::LoadedGame& playedGame,
                         int referenceSectionIndex, float pulsePeriod, float timeShift,
                         const SceneryClock* sceneryClock = nullptr);

    void PerformUpdate();
    float GetRelativePulse() const;

private:
    IPulseCallback* pulseCallback;
    const General::LoadedGame& playedGame;
    const SceneryClock* sceneryClock;
    int referenceSectionIndex;
    float pulsePeriod;
    float timeShift;
    float referenceVerseTimeShift = 0.0F;
    float referencePreDuration = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Pulse

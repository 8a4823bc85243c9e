#pragma once

// The planet's tuning that decides when a verse's staves appear and disappear and how long a note
// can be matched. The planet controller provides it on its scene object; the level's audio checks
// read it there.

namespace Korvale::Tavrine::Game::Level
{

class IStaffTimingProvider
{
public:
    virtual ~IStaffTimingProvider() = default;

    // Fraction of a staff cycle by which a verse's staves appear before their music.
    virtual float AppearanceRatio() const = 0;
    // Fraction of a staff cycle that a finished staff takes to disappear.
    virtual float DisappearanceRatio() const = 0;
    // Seconds of the window in which a note can be matched.
    virtual float NoteFocusTimeSpan() const = 0;
};

} // namespace Korvale::Tavrine::Game::Level

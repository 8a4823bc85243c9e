#pragma once

// How notes gain and spend power: a note with power is matched by its staff by itself.

namespace Korvale::Tavrine::Game::Level
{
struct NoteDynamicData;
}

namespace Korvale::Tavrine::Game::General
{

class IPowerRulesResolver
{
public:
    virtual ~IPowerRulesResolver() = default;

    virtual bool PowerBased() const = 0;
    // Gives the note the data these rules keep; an argument-null failure without a note.
    virtual void InitializeNodeDynamicData(Level::NoteDynamicData* noteDynamicData) const = 0;
    // A matched note returns to rest: matched by its power (isPowerMatch) or by the player.
    virtual void ResolvePower(bool isPowerMatch, Level::NoteDynamicData* noteDynamicData) const = 0;
    virtual bool IsNoteSuitableForPowerAction(const Level::NoteDynamicData* noteDynamicData) const = 0;
    virtual bool HasPower(const Level::NoteDynamicData* noteDynamicData) const = 0;
};

} // namespace Korvale::Tavrine::Game::General

/*
 * Turns the timeline's match events into one value per side that ramps up to 1 and back to 0. The
 * subscriptions made in Initialize only set a flag for their side; UpdatePulse, polled for each
 * side, consumes the flag and starts the ramps. The destructor undoes the subscriptions, so the
 * played game has to outlive this component.
 */
#include "game/scene/pulse/MatchPulseProvider.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelProgressDescription.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Game::Scene::Pulse
{

MatchPulseProvider::MatchPulseProvider(float toMatch, float fromMatch)
    : toMatchDuration(toMatch)
    , fromMatchDuration(fromMatch)
{
}

MatchPulseProvider::~MatchPulseProvider()
{
    // The timeline is gone once the game has ended.
    if (timeline != nullptr && timeline == playedGame->LevelProgressDescription())
    {
        timeline->NoteMatched().Unsubscribe(matchedToken);
        timeline->NoteLongBarMatched().Unsubscribe(barMatchedToken);
    }
}

void MatchPulseProvider::Initialize(const General::LoadedGame& game)
{
    playedGame = &game;
    timeline = game.LevelProgressDescription();
    if (timeline == nullptr)
    {
        throw Library::Utils::InvalidOperationException(
            "Unable to initialize match pulses - the game's level is not loaded.");
    }
    matchedToken = timeline->NoteMatched().Subscribe(
        [this](const Level::StaffData::Note&, int, Level::PartCharacteristic, bool isLeft)
        { HandleMatch(isLeft); });
    barMatchedToken = timeline->NoteLongBarMatched().Subscribe(
        [this](const Level::StaffData::Note&, int, Level::PartCharacteristic, bool isLeft, int)
        { HandleMatch(isLeft); });
}

void MatchPulseProvider::HandleMatch(bool isLeft)
{
    (isLeft ? leftPulseCharacteristic : rightPulseCharacteristic).markedMatch = true;
}

void MatchPulseProvider::UpdatePulse(bool isLeft)
{
    MatchPulseCharacteristic& characteristic = isLeft ? leftPulseCharacteristic : rightPulseCharacteristic;
    // The changer advances before the flag is read, so a ramp started below first shows in
    // relativePulse on the next call.
    characteristic.pulseChanger.PerformUpdate(Owner().OwningScene().Context().clock);
    characteristic.relativePulse = characteristic.pulseChanger.CurrentValue();
    if (characteristic.markedMatch)
    {
        // Several matches between two calls merge into a single rise.
        characteristic.markedMatch = false;
        characteristic.pulseChanger.StartChange(1.0F, toMatchDuration);
    }
    else if (!characteristic.pulseChanger.IsChanging() && characteristic.pulseChanger.CurrentValue() > 0.5F)
    {
        // Resting above 0.5 means a rise has finished at 1. A finished fall rests at 0, fails the
        // test and so is not started again.
        characteristic.pulseChanger.StartChange(0.0F, fromMatchDuration);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Pulse

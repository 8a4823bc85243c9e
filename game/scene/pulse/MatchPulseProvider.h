#pragma once

// Each side's short flash on a match: a match raises that side's pulse to 1 in toMatchDuration and
// lets it fall back in fromMatchDuration; a new match during the fall rises again from where it is.
// The torches follow it.

#include "game/scene/pulse/IMatchPulseProvider.h"
#include "library/utils/Event.h"
#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Tavrine::Game::Level
{
class LevelProgressDescription;
}

namespace Korvale::Tavrine::Game::Scene::Pulse
{

class MatchPulseProvider final : public IMatchPulseProvider
{
public:
    static constexpr float DEFAULT_TO_MATCH_DURATION = 0.1F;
    static constexpr float DEFAULT_FROM_MATCH_DURATION = 0.2F;

    struct MatchPulseCharacteristic
    {
        float relativePulse = 0.0F;
        Library::Utils::LinearFloatChanger pulseChanger;
        bool markedMatch = false;
    };

    explicit MatchPulseProvider(float toMatchDuration = DEFAULT_TO_MATCH_DURATION,
                                float fromMatchDuration = DEFAULT_FROM_MATCH_DURATION);
    ~MatchPulseProvider() override;

    // Follows the game's timeline: every matched note and long-note bar marks a match on its side.
    void Initialize(const General::LoadedGame& playedGame) override;
    void UpdatePulse(bool isLeft) override;
    void HandleMatch(bool isLeft);

    float LeftRelativePulse() const { return leftPulseCharacteristic.relativePulse; }
    float RightRelativePulse() const { return rightPulseCharacteristic.relativePulse; }

private:
    float toMatchDuration;
    float fromMatchDuration;
    MatchPulseCharacteristic leftPulseCharacteristic;
    MatchPulseCharacteristic rightPulseCharacteristic;
    const General::LoadedGame* playedGame = nullptr;
    Level::LevelProgressDescription* timeline = nullptr;
    Library::Utils::Event<>::Token matchedToken = 0;
    Library::Utils::Event<>::Token barMatchedToken = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Pulse

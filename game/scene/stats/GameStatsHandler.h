#pragma once

// Samples the frame rate and the two audio update rates once a second while verses play, and after
// seven consecutive seconds of verse play reports one sample through the game's analytics reporter:
// the one whose raw audio rate is the median. One report per game scene at most.

#include "game/scene/game/IGameStatsHandler.h"

#include <vector>

namespace Korvale::Tavrine::Common::Stats
{
class IStatsCollector;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Stats
{

class GameStatsHandler final : public Game::IGameStatsHandler
{
public:
    static constexpr float ANALYTICS_REPORT_DURATION = 7.0F;
    static constexpr float ANALYTICS_REPORT_INTERVAL = 1.0F;

    // Without reportToAnalytics nothing is ever sampled.
    GameStatsHandler(const General::LoadedGame& playedGame, bool reportToAnalytics,
                     const Common::Stats::IStatsCollector* statsCollector);

    // An argument-null failure naming `gameAnalyticsReporter` without a reporter.
    void Initialize(Game::IGameAnalyticsReporter* gameAnalyticsReporter) override;
    bool IsEnabled() const override { return isEnabled; }
    void SetEnabled(bool enabled) override;
    void PerformUpdate() override;

private:
    void DropSamples();
    void Send();

    const General::LoadedGame& playedGame;
    const Common::Stats::IStatsCollector& statsCollector;
    Game::IGameAnalyticsReporter* gameAnalyticsReporter = nullptr;
    std::vector<float> fpsSamples;
    std::vector<float> rawAudioChangesSamples;
    std::vector<float> audioChangesSamples;
    std::vector<float> sortingSamples;
    int recordedSamples = 0;
    float timeSinceLastRecord = 0.0F;
    bool isEnabled = true;
    bool reportToAnalytics;
};

} // namespace Korvale::Tavrine::Game::Scene::Stats

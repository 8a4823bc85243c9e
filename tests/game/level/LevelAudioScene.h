#pragma once

// A headless game scene for the level's audio checks: the game audio manager, and the planet's scene
// object with its staff timing and the level validator, over a content folder of the test's choice.
// Clips can be generated into a content folder of the scene's own, exactly as long as asked.

#include "common/stats/StatsCollector.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/level/IStaffTimingProvider.h"
#include "game/level/LevelValidator.h"
#include "game/scene/audio/AudioHandler.h"
#include "game/scene/audio/EngineGameAudioManager.h"
#include "library/analytics/DisabledAnalyticsTracker.h"
#include "library/logging/DisabledLogger.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClips.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Level::Testing
{

// The planet's tuning values as the planet controller would give them.
class StaffTiming final : public Engine::Component, public IStaffTimingProvider
{
public:
    float AppearanceRatio() const override { return appearanceRatio; }
    float DisappearanceRatio() const override { return disappearanceRatio; }
    float NoteFocusTimeSpan() const override { return noteFocusTimeSpan; }

    float appearanceRatio = 0.5F;
    float disappearanceRatio = 0.25F;
    float noteFocusTimeSpan = 0.2F;
};

class LevelAudioScene
{
public:
    static constexpr int SAMPLE_RATE = Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE;

    // Without a content root, over a content folder of the scene's own, for generated clips.
    explicit LevelAudioScene(const std::optional<std::filesystem::path>& contentRoot = std::nullopt)
        : engine(contentRoot.value_or(content.Path()))
        , scene(engine.OpenScene("LevelAudioScene", [](Engine::Scene&) {}))
        , planet(scene.CreateObject("Planet"))
    {
        audioManager = &scene.CreateObject("Audio").AddComponent<Scene::Audio::EngineGameAudioManager>(
            engine.Host().Audio(), engine.Context().resources,
            Scene::Audio::EngineGameAudioManager::Settings{}, logger, analytics, stats);
        timing = &planet.AddComponent<StaffTiming>();
        validator = &planet.AddComponent<LevelValidator>();
    }

    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    Scene::Audio::EngineGameAudioManager& AudioManager() { return *audioManager; }
    StaffTiming& Timing() { return *timing; }
    LevelValidator& Validator() { return *validator; }
    Engine::SceneObject& Planet() { return planet; }

    // A silent clip at the resource path whose logical length as a track of that type is `seconds`,
    // to the audio frame; loaded into the audio manager.
    void AddClip(const std::string& path, double seconds, Scene::Audio::AudioTrackType type)
    {
        const double rawSeconds =
            seconds +
            (type == Scene::Audio::AudioTrackType::Back ? Scene::Audio::AudioHandler::OVERLAP : 0.0);
        const std::vector<float> samples(static_cast<std::size_t>(std::llround(rawSeconds * SAMPLE_RATE)),
                                         0.0F);
        Korvale::Testing::WriteMonoWav(content.Path() / (path + ".wav"), samples, SAMPLE_RATE);
        LoadClip(path);
    }

    void LoadClip(const std::string& path)
    {
        if (!audioManager->IsLoaded(path))
        {
            audioManager->LoadAudioClip(path);
        }
    }

private:
    Korvale::Testing::TemporaryDirectory content;
    Library::Logging::DisabledLogger logger;
    Library::Analytics::DisabledAnalyticsTracker analytics;
    Common::Stats::StatsCollector stats;
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    Engine::SceneObject& planet;
    Scene::Audio::EngineGameAudioManager* audioManager = nullptr;
    StaffTiming* timing = nullptr;
    LevelValidator* validator = nullptr;
};

} // namespace Korvale::Tavrine::Game::Level::Testing

#pragma once

// What the game audio tests share: clips generated as WAV files into a content folder of the test's
// own, the headless engine on that folder with its offline device recording everything it mixes, an
// analytics tracker that keeps what it was told, and a game audio manager built from templates the
// way the game scene wires it.

#include "common/stats/IStatsCollector.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/AsyncOperation.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/audio/EngineGameAudioManager.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/utils/Exceptions.h"
#include "support/ExpectFailure.h"
#include "support/HeadlessEngine.h"
#include "support/RecordingAnalytics.h"
#include "support/RecordingLogger.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClips.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Audio::Testing
{

constexpr int RATE = Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE;
// The headless engine's frame of 1/60 s, in audio frames.
constexpr std::int64_t FRAMES_PER_TICK = RATE / 60;
constexpr std::int64_t OVERLAP_FRAMES = RATE * 15 / 100;

using RecordingAnalytics = Korvale::Testing::RecordingAnalytics;

// Keeps every report, so a test can check what the audio manager told the statistics.
struct RecordingStats final : Common::Stats::IStatsCollector
{
    struct Change
    {
        double oldTime;
        double newTime;
        float timeElapsed;
    };

    float FPS() const override { return 0.0F; }
    void ReportFrame(float) override {}
    float RawAudioChangesPS() const override { return 0.0F; }
    void ReportRawAudioChange(double oldTime, double newTime, float timeElapsed) override
    {
        raw.push_back({oldTime, newTime, timeElapsed});
    }
    float AudioChangesPS() const override { return 0.0F; }
    void ReportAudioChange(double oldTime, double newTime, float timeElapsed) override
    {
        processed.push_back({oldTime, newTime, timeElapsed});
    }

    std::vector<Change> raw;
    std::vector<Change> processed;
};

struct SceneTuning
{
    float trackVolume = 1.0F;
    float fxVolume = 1.0F;
    float mutedVolumeRatio = 0.0F;
    bool initialize = true;
};

class GameAudioScene
{
public:
    explicit GameAudioScene(SceneTuning tuning = {})
        : engine(content.Path())
        , scene(engine.OpenScene("GameAudioTest", [](Engine::Scene&) {}))
        , audioObject(scene.CreateObject("Audio"))
    {
        // Nothing was mixed yet: a frame of the recording is a frame of the audio clock.
        engine.OfflineAudio().SetRecording(true);
        manager = &audioObject.AddComponent<EngineGameAudioManager>(
            engine.Host().Audio(), engine.Context().resources, Settings(tuning), logger, analytics, stats);
        if (tuning.initialize)
        {
            manager->Initialize();
        }
    }

    EngineGameAudioManager::Settings Settings(SceneTuning tuning)
    {
        Engine::AudioSystem& audio = engine.Host().Audio();
        auto sourceTemplate = [&audio](float volume)
        {
            return [&audio, volume](Engine::SceneObject& root)
            {
                root.AddComponent<Engine::AudioSource>(audio).SetVolume(volume);
            };
        };
        EngineGameAudioManager::Settings settings;
        settings.audioSourceTemplate = {"TrackSource", sourceTemplate(tuning.trackVolume)};
        settings.fxAudioSourceTemplate = {"FxSource", sourceTemplate(tuning.fxVolume)};
        settings.mutedVolumeRatio = tuning.mutedVolumeRatio;
        return settings;
    }

    // A mono clip under the content folder at `path` (a resource path), sample i given by `sample`.
    void WriteClip(const std::string& path, std::int64_t frames,
                   const std::function<float(std::int64_t)>& sample)
    {
        std::vector<float> samples(static_cast<std::size_t>(frames));
        for (std::int64_t i = 0; i < frames; ++i)
        {
            samples[static_cast<std::size_t>(i)] = sample(i);
        }
        Korvale::Testing::WriteMonoWav(content.Path() / (path + ".wav"), samples, RATE);
    }
    void WriteConstantClip(const std::string& path, std::int64_t frames, float value)
    {
        WriteClip(path, frames, [value](std::int64_t) { return value; });
    }

    // Runs frames (with a short sleep each, for the loading worker) until the operation is done.
    void RunFramesUntilDone(const Engine::IAsyncOperation& operation)
    {
        for (int i = 0; i < 5000 && !operation.IsDone(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunFrame();
        }
        ASSERT_TRUE(operation.IsDone());
    }

    // One engine frame, then what the game controller does first in its update.
    void RunFrame()
    {
        engine.RunFrame();
        manager->Tick();
        manager->ResolveMuteState(DeltaTime());
    }
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            RunFrame();
        }
    }
    float DeltaTime() { return engine.Host().Clock().DeltaTime(); }

    // The audio clock in frames, as of the frame's start.
    std::int64_t Clock() { return engine.Host().Audio().ClockFrames(); }
    // What the mixer put out at a frame of the audio clock.
    float Output(std::int64_t frame, int channel = 0)
    {
        const auto& recorded = engine.OfflineAudio().Recording();
        const auto index = static_cast<std::size_t>(2 * frame + channel);
        return index < recorded.size() ? recorded[index] : std::nanf("");
    }
    std::int64_t RecordedFrames()
    {
        return static_cast<std::int64_t>(engine.OfflineAudio().Recording().size() / 2);
    }

    // The manager's source at slot n, found by its height as the manager lays them out: back, left and
    // right tracks of sub 0 and 1, then the left and right brief sources, then the effects source.
    Engine::AudioSource& SourceAt(int slot)
    {
        for (std::size_t i = 0; i < audioObject.ChildCount(); ++i)
        {
            Engine::SceneObject& child = audioObject.Child(i);
            if (child.GetTransform().LocalPosition().y == static_cast<float>(slot))
            {
                return *child.GetComponent<Engine::AudioSource>();
            }
        }
        throw std::logic_error("No audio source at slot " + std::to_string(slot));
    }
    Engine::AudioSource& TrackSource(int sub, AudioTrackType type)
    {
        return SourceAt(2 * static_cast<int>(type) + sub);
    }

    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    Engine::SceneObject& AudioObject() { return audioObject; }
    EngineGameAudioManager& Manager() { return *manager; }

    Korvale::Testing::RecordingLogger logger;
    RecordingAnalytics analytics;
    RecordingStats stats;

private:
    Korvale::Testing::TemporaryDirectory content;
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    Engine::SceneObject& audioObject;
    EngineGameAudioManager* manager = nullptr;
};

using Korvale::Testing::ExpectFailure;

} // namespace Korvale::Tavrine::Game::Scene::Audio::Testing

#pragma once

// What the menu audio tests share: the headless engine on a content folder of the test's own, with
// clips generated as WAV files into it, listed levels whose demo loops lie there, and a menu audio
// manager built the way the menu scene builds it.

#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "library/utils/Exceptions.h"
#include "menu/audio/MenuAudioManager.h"
#include "menu/levelselection/model/LevelSelectionItem.h"
#include "support/ExpectFailure.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClips.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <list>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Korvale::Tavrine::Menu::Audio::Testing
{

constexpr int RATE = Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE;
constexpr const char* ROOT_PATH = "Menu/audio/root";

using State = MenuAudioManager::PlaybackState;

// A level of the level selection with its demo loop at "Levels/t/{name}/audio/demo", `seconds` long.
struct DemoLevel
{
    DemoLevel(const std::string& name, double demoSeconds, float pulsePeriod, Engine::AnimationCurve curve)
        : seconds(demoSeconds)
        , info(1, "ID-" + name, name, "t")
        , specification(Specification(name, pulsePeriod, std::move(curve)))
        , record(Common::Persistency::Model::LevelPersistentInfo::GetDefault(&specification))
        , item(&info, &specification, &record)
    {
    }

    static Game::Level::LevelSpecification Specification(const std::string& name, float pulsePeriod,
                                                         Engine::AnimationCurve curve)
    {
        Game::Level::LevelSpecification specification;
        specification.audioConfig = Game::Level::LevelSpecification::AudioConfig{
            "Levels/t/" + name + "/audio/demo", pulsePeriod, std::move(curve)};
        return specification;
    }
    const std::string& DemoPath() const { return specification.audioConfig->demoTrackLoopRes; }

    double seconds;
    Game::Level::LevelInfo info;
    Game::Level::LevelSpecification specification;
    Common::Persistency::Model::LevelPersistentInfo record;
    LevelSelection::Model::LevelSelectionItem item;
};

struct SceneTuning
{
    double frameTime = Korvale::Testing::HeadlessEngine::FRAME_TIME;
    // Seconds of the root theme; a constant 0.1 unless `rootSample` says otherwise.
    double rootSeconds = 4.0;
    std::function<float(std::int64_t)> rootSample = {};
    float rootPulsePeriod = 0.5F;
    // Not 1 at 0, so that a scale taken from the curve too early shows.
    Engine::AnimationCurve rootScalePulseCurve{{{0.0F, 1.5F, -1.0F, -1.0F}, {1.0F, 0.5F, -1.0F, -1.0F}}};
    float volume = 0.8F;
    float unMuteDuration = 0.5F;
    float muteDuration = 0.25F;
    int maxLoadedClipsCount = 2;
    bool initialize = true;
    // The root theme is handed to the manager loaded; otherwise the manager loads it from its path.
    bool rootLoaded = true;
};

class MenuAudioScene
{
public:
    explicit MenuAudioScene(SceneTuning sceneTuning = {})
        : tuning(std::move(sceneTuning))
        , engine(content.Path(), tuning.frameTime)
        , scene(engine.OpenScene("MenuAudioTest", [](Engine::Scene&) {}))
        , audioObject(scene.CreateObject("MenuAudio"))
    {
        engine.OfflineAudio().SetRecording(true);
        const auto rootFrames = static_cast<std::int64_t>(tuning.rootSeconds * RATE);
        WriteClip(
            ROOT_PATH, rootFrames, tuning.rootSample ? tuning.rootSample : [](std::int64_t) { return 0.1F; });
        manager = &audioObject.AddComponent<MenuAudioManager>(engine.Host().Audio(), Resources(), Settings());
        if (tuning.initialize)
        {
            manager->Initialize();
        }
    }

    MenuAudioManager::Settings Settings()
    {
        MenuAudioManager::Settings settings;
        settings.rootMusicClipPath = ROOT_PATH;
        if (tuning.rootLoaded)
        {
            settings.rootMusicClip = Resources().Load<Engine::AudioClip>(ROOT_PATH);
        }
        settings.rootPulsePeriod = tuning.rootPulsePeriod;
        settings.rootScalePulseCurve = tuning.rootScalePulseCurve;
        settings.audioSourceVolume = tuning.volume;
        settings.unMuteDuration = tuning.unMuteDuration;
        settings.muteDuration = tuning.muteDuration;
        settings.maxLoadedClipsCount = tuning.maxLoadedClipsCount;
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
    // A level whose demo loop is `seconds` long: each level's length tells its clip from the others.
    DemoLevel& AddLevel(const std::string& name, double seconds, float pulsePeriod = 1.0F,
                        Engine::AnimationCurve curve = Engine::AnimationCurve::Linear())
    {
        DemoLevel& level = levels.emplace_back(name, seconds, pulsePeriod, std::move(curve));
        WriteClip(level.DemoPath(), static_cast<std::int64_t>(seconds * RATE),
                  [](std::int64_t) { return 0.2F; });
        return level;
    }

    // One engine frame, then the manager's update, as the menu controller runs it.
    void RunFrame()
    {
        engine.RunFrame();
        manager->PerformUpdate();
    }
    void RunFrames(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            RunFrame();
        }
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds / tuning.frameTime))); }
    // Runs frames (with a short sleep each, for the loading worker) until `done` holds.
    void RunFramesUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 5000 && !done(); ++i)
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            RunFrame();
        }
        ASSERT_TRUE(done());
    }
    // Loads complete in the order they were asked for: once a load asked for now is done, so is every
    // load asked for before it.
    void RunUntilEarlierLoadsCompleted()
    {
        const std::string probe = "Probe/clip";
        WriteClip(probe, RATE / 100, [](std::int64_t) { return 0.0F; });
        const auto request = Resources().LoadAsync<Engine::AudioClip>(probe);
        RunFramesUntil([&] { return request->IsDone(); });
        Resources().Release(probe);
    }
    void RunUntilPlaying(const DemoLevel& level, int group)
    {
        RunFramesUntil([&] { return ClipSeconds(group) == level.seconds; });
    }

    // The manager's source of a group, found by its height as the manager lays them out.
    Engine::AudioSource& SourceAt(int group, int unit)
    {
        const auto height = static_cast<float>(group * MenuAudioManager::UNITS_COUNT + unit);
        for (std::size_t i = 0; i < audioObject.ChildCount(); ++i)
        {
            Engine::SceneObject& child = audioObject.Child(i);
            if (child.GetTransform().LocalPosition().y == height)
            {
                return *child.GetComponent<Engine::AudioSource>();
            }
        }
        throw std::logic_error("No audio source at height " + std::to_string(height));
    }
    // The length of the clip a group's sources hold (both hold the same one), 0 when they are empty.
    double ClipSeconds(int group)
    {
        const auto& clip = SourceAt(group, 0).Clip();
        EXPECT_EQ(SourceAt(group, 1).Clip(), clip);
        return clip ? clip->Length() : 0.0;
    }
    // The volume of a group (both sources have the same one).
    float Volume(int group)
    {
        EXPECT_EQ(SourceAt(group, 0).Volume(), SourceAt(group, 1).Volume());
        return SourceAt(group, 0).Volume();
    }
    State StateOf(int group) { return manager->GetPlaybackState(group); }

    Engine::AudioSystem& Audio() { return engine.Host().Audio(); }
    Engine::ResourceManager& Resources() { return engine.Context().resources; }
    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    Engine::SceneObject& AudioObject() { return audioObject; }
    MenuAudioManager& Manager() { return *manager; }
    const std::filesystem::path& Content() const { return content.Path(); }

private:
    SceneTuning tuning;
    Korvale::Testing::TemporaryDirectory content;
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    Engine::SceneObject& audioObject;
    MenuAudioManager* manager = nullptr;
    // Items are held by address, so the list keeps them where they are.
    std::list<DemoLevel> levels;
};

using Korvale::Testing::ExpectFailure;

} // namespace Korvale::Tavrine::Menu::Audio::Testing

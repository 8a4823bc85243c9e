#pragma once

// The planet on the headless engine, driven the way the game controller drives it while a level runs:
// the fixture level "orbit" (two sections: verses A and B, then the dense verse C) read from its
// assets, with clips of the right lengths written as WAV files into a content folder of the rig's
// own; the real game audio manager and section loader on the offline audio device; gizmos and a crust
// that only keep what the planet told them; and the running frame's order (audio tick, energy refill,
// planet update, controls, post-update, post-camera) with the game controller's guard, which turns an
// escaped failure into the error state. Also used by the planet's benchmark.

#include "common/stats/StatsCollector.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "game/controls/IGameControlHandler.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/audio/EngineGameAudioManager.h"
#include "game/scene/audio/GameAudioLoadManager.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/IGizmoController.h"
#include "game/scene/planet/IPlanetCrustController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/planet/PlanetSettings.h"
#include "game/scene/planet/PlanetTemplates.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/logging/DisabledLogger.h"
#include "support/HeadlessEngine.h"
#include "support/RecordingAnalytics.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClips.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Planet::Testing
{

inline constexpr const char* ORBIT_LEVEL = "Levels/planet/orbit/easy/orbit";
inline constexpr const char* ORBIT_AUDIO = "Levels/planet/orbit/audio/";

// Seconds of each clip of the fixture level: back tracks end 0.15 s after their part, beat tracks with
// it. Verses last 4 s (8 beats at 120 bpm) and pre parts 2.5 s; the post part lasts 1.5 s.
inline std::map<std::string, double> OrbitClipLengths()
{
    std::map<std::string, double> lengths{
        {"pre1", 2.65}, {"pre2", 2.65}, {"post", 1.65}, {"fail_left", 0.1}, {"fail_right", 0.1}};
    for (const char* verse : {"a", "b", "c"})
    {
        lengths[std::string(verse) + "_back"] = 4.15;
        lengths[std::string(verse) + "_left"] = 4.0;
        lengths[std::string(verse) + "_right"] = 4.0;
    }
    return lengths;
}

// A gizmo that stands still and keeps what it was told.
class FakeGizmo final : public IGizmoController
{
public:
    FakeGizmo(float baseAngle, float radius)
        : baseAngle(baseAngle)
        , radius(radius)
    {
    }

    void Initialize(PlanetController* planetController, const Level::LevelDefinition* level) override
    {
        planet = planetController;
        initializedWithLevel = level != nullptr;
    }
    float BaseAngle() const override { return baseAngle; }
    float Radius() const override { return radius; }
    bool ActionInProgress() const override { return actionInProgress; }
    void SetActionInProgress(bool inProgress) override { actionInProgress = inProgress; }
    bool IsDisabled() const override { return disabled; }
    Engine::Vector3 AppearanceTransitionTarget() const override { return {0, 1, 0}; }
    Engine::Vector3 DisappearanceTransitionTarget() const override { return {0, 0.5F, 0}; }
    void SetupApperanceTransition(float delay, float) override { appearanceDelay = delay; }
    bool SetupTransition(float delay, float, Engine::Vector3, Engine::Vector3) override
    {
        disappearanceDelay = delay;
        return true;
    }
    void EnableGizmo() override
    {
        disabled = false;
        ++enabledCount;
    }
    void DisableGizmo() override
    {
        disabled = true;
        ++disabledCount;
    }
    void ProcessNoteFail(CircularOrientation, bool) override { ++failsShown; }
    void UpdateDevAngle(float devAngleDeg) override { lastDevAngle = devAngleDeg; }
    void PerformPostCameraUpdate(const Engine::Camera&) override {}

    float baseAngle;
    float radius;
    PlanetController* planet = nullptr;
    bool initializedWithLevel = false;
    bool actionInProgress = false;
    bool disabled = false;
    int enabledCount = 0;
    int disabledCount = 0;
    int failsShown = 0;
    float lastDevAngle = 0.0F;
    std::optional<float> appearanceDelay;
    std::optional<float> disappearanceDelay;
};

class FakeCrust final : public IPlanetCrustController
{
public:
    void Initialize(const General::LoadedGame&) override { initialized = true; }
    void HandleActiveSectionChanged(int, int newSectionIndex, const Level::LevelSection* section) override
    {
        sections.push_back(newSectionIndex);
        sectionGiven.push_back(section != nullptr);
    }
    void PerformUpdate() override { ++updates; }

    bool initialized = false;
    std::vector<int> sections;
    std::vector<bool> sectionGiven;
    int updates = 0;
};

using RecordingAnalytics = Korvale::Testing::RecordingAnalytics;

// One note event of the timeline, as the planet raised it.
struct NoteRecord
{
    enum class Kind
    {
        Matched,
        Failed,
        BarMatched,
        BarFailed,
    };
    Kind kind;
    Level::PartCharacteristic part;
    bool isLeft;
    int noteIndex;
    int barsCount;
};

struct RigOptions
{
    General::GameMode mode = General::GameMode::NotSustained;
    Level::LevelInfo::LevelType levelType = Level::LevelInfo::LevelType::Normal;
    PlanetSettings settings = DefaultSettings();
    // Clips to leave out or to write with another length than the fixture's.
    std::vector<std::string> missingClips;
    std::map<std::string, double> clipLengths;
    bool autoplay = true;
    // Seconds the built-in player presses late (negative: early).
    double autoplayOffset = 0.0;
    // Seconds of game time per frame.
    double frameTime = 1.0 / 60.0;
    // The planet's wiring: how long after the mix the music is heard, how far ahead the notes are drawn.
    double audioLag = 0.0;
    double visualLead = 0.0;
    // Off for measurements: keeping the events grows the rig's lists.
    bool recordEvents = true;
    Autoplay::AutoplayControls::MissRule missRule;

    static PlanetSettings DefaultSettings()
    {
        PlanetSettings settings;
        settings.planet.startDelay = 0.25F;
        settings.planet.appearanceRatio = 0.5F;
        settings.planet.disappearanceRatio = 0.25F;
        settings.planet.noteFocusTimeSpan = 0.2F;
        settings.bar.collisionForceMin = {1, 2, 0};
        settings.bar.collisionForceMax = {2, 4, 1};
        settings.bar.collisionRelativeCenterMin = {-0.5F, -0.5F, 0};
        settings.bar.collisionRelativeCenterMax = {0.5F, 0.5F, 0};
        return settings;
    }
};

class PlanetRig final : public Controls::IGameControlHandler
{
public:
    static constexpr float PLANET_SCALE = 4.0F;
    static constexpr float GIZMO_RADIUS = 0.3F;

    explicit PlanetRig(RigOptions rigOptions = {})
        : options(std::move(rigOptions))
        , engine(PrepareContent(content.Path(), options), options.frameTime)
        , scene(engine.OpenScene("PlanetRig", [](Engine::Scene&) {}))
    {
        Level::LevelAssetLoader::RegisterAssetTypes(engine.Context().resources);
        levelInfo.emplace(1, "orbit", "orbit", "planet", options.levelType);
        chosen.SetupGame(&*levelInfo, General::GameDifficulty::Easy, options.mode);
        playedGame = &scene.CreateObject("Played Game").AddComponent<General::LoadedGame>(chosen);
        const Level::LevelAssetLoader loader(engine.Context().resources);
        auto level = loader.LoadDefinition(ORBIT_LEVEL);
        if (level == nullptr)
        {
            throw std::runtime_error("The fixture level is missing.");
        }
        level->Validate();
        playedGame->SetupLoaded(level);
        Build();
    }

    PlanetRig(const PlanetRig&) = delete;
    PlanetRig& operator=(const PlanetRig&) = delete;

    // The game controller's handling of the player's actions while the level runs.
    bool HandleBack() override { return false; }
    void HandleActionLeftStart(double secondsBeforePoll) override
    {
        gizmoLeft->SetActionInProgress(true);
        planet->StartActionLeft(secondsBeforePoll);
    }
    void HandleActionLeftEnd() override { gizmoLeft->SetActionInProgress(false); }
    void HandleActionRightStart(double secondsBeforePoll) override
    {
        gizmoRight->SetActionInProgress(true);
        planet->StartActionRight(secondsBeforePoll);
    }
    void HandleActionRightEnd() override { gizmoRight->SetActionInProgress(false); }
    void HandleActionMiddleStart() override { planet->HandleDiamondCollection(); }
    void HandleActionMiddleEnd() override {}

    void RunFrame() { engine.RunFrame(); }
    void RunFrame(double seconds) { engine.RunFrame(seconds); }
    // Runs frames until the condition holds or the level has gone on for `seconds` more.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60.0)
    {
        for (int frame = 0; frame < static_cast<int>(seconds / options.frameTime); ++frame)
        {
            if (condition())
            {
                return true;
            }
            RunFrame();
        }
        return condition();
    }
    // Until the planet finishes (won or lost), the loop fails, or 60 s have gone by.
    bool RunToFinish()
    {
        return RunUntil([this] { return !finishes.empty() || failure.has_value(); });
    }

    // The whole running frame may be held back, as the game controller does outside the running state.
    void SetRunning(bool isRunning) { running = isRunning; }

    PlanetController& Planet() { return *planet; }
    Level::LevelProgressDescription& Timeline() { return *playedGame->LevelProgressDescription(); }
    General::PlayerStats& Stats() { return playedGame->PlayerStats(); }
    Audio::EngineGameAudioManager& AudioManager() { return *audioManager; }
    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    Engine::Scene& GetScene() { return scene; }
    Autoplay::AutoplayControls& Autoplay() { return *autoplay; }
    const Level::ActivePartDescription& CurrentPart() { return *Timeline().CurrentPart(); }
    // The staff of that side of the current part, or none.
    CircularStaffController* CurrentStaff(bool left)
    {
        const Level::ActivePartDescription* part = Timeline().CurrentPart();
        Level::IPartStaffController* staff = left ? part->staffLeft : part->staffRight;
        return static_cast<CircularStaffController*>(staff);
    }

    // What the planet raised.
    std::vector<bool> finishes;
    std::vector<NoteRecord> notes;
    // Runs in the controls' slot of each frame, after the built-in player, as a player's presses would.
    std::function<void()> scriptedControls;
    // The parts in the order they became current.
    std::vector<Level::PartCharacteristic> currentParts;
    // The verse parts of a next cycle that a finished section canceled.
    std::vector<Level::PartCharacteristic> canceledParts;
    // The failure the game controller's guard caught, which put the game into its error state.
    std::optional<std::string> failure;
    RecordingAnalytics analytics;
    FakeGizmo* gizmoLeft = nullptr;
    FakeGizmo* gizmoRight = nullptr;
    FakeCrust* crust = nullptr;
    // Runs each of the planet's calls of a frame (and the controls' touches, which reach the planet), so
    // that a benchmark can measure them.
    std::function<void(const std::function<void()>&)> measure = [](const std::function<void()>& call)
    {
        call();
    };

private:
    class GameLoop final : public Engine::Component, public Engine::IFrameUpdater
    {
    public:
        explicit GameLoop(PlanetRig& owner)
            : rig(owner)
        {
        }
        void PerformFrameUpdate() override { rig.PerformFrameUpdate(); }

    private:
        PlanetRig& rig;
    };

    static std::filesystem::path PrepareContent(const std::filesystem::path& root, const RigOptions& options)
    {
        std::filesystem::copy(std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "planet", root,
                              std::filesystem::copy_options::recursive);
        auto lengths = OrbitClipLengths();
        for (const auto& [name, length] : options.clipLengths)
        {
            lengths[name] = length;
        }
        for (const auto& missing : options.missingClips)
        {
            lengths.erase(missing);
        }
        constexpr int RATE = Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE;
        for (const auto& [name, length] : lengths)
        {
            const std::vector<float> silence(static_cast<std::size_t>(length * RATE), 0.0F);
            Korvale::Testing::WriteMonoWav(root / (std::string(ORBIT_AUDIO) + name + ".wav"), silence, RATE);
        }
        return root;
    }

    void Build()
    {
        Engine::AudioSystem& audio = engine.Host().Audio();
        Engine::SceneObject& cameraObject = scene.CreateObject("Camera");
        cameraObject.GetTransform().SetLocalPosition({0, 0, -12});
        camera = &cameraObject.AddComponent<Engine::Camera>();
        Engine::SceneObject& crustObject = scene.CreateObject("Crust");
        crustObject.GetTransform().SetLocalScale({PLANET_SCALE, PLANET_SCALE, PLANET_SCALE});
        crust = &crustObject.AddComponent<FakeCrust>();
        gizmoLeft = &scene.CreateObject("GizmoLeft").AddComponent<FakeGizmo>(90.0F, GIZMO_RADIUS);
        gizmoRight = &scene.CreateObject("GizmoRight").AddComponent<FakeGizmo>(270.0F, GIZMO_RADIUS);
        Engine::SceneObject& trails = scene.CreateObject("Trails");

        Engine::SceneObject& audioObject = scene.CreateObject("Audio");
        auto source = [&audio](Engine::SceneObject& root)
        {
            root.AddComponent<Engine::AudioSource>(audio);
        };
        Audio::EngineGameAudioManager::Settings audioSettings;
        audioSettings.audioSourceTemplate = {"TrackSource", source};
        audioSettings.fxAudioSourceTemplate = {"FxSource", source};
        audioManager = &audioObject.AddComponent<Audio::EngineGameAudioManager>(
            audio, engine.Context().resources, audioSettings, logger, analytics, stats);
        loadManager = &audioObject.AddComponent<Audio::GameAudioLoadManager>();

        PlanetController::Wiring wiring;
        wiring.crust = crust;
        wiring.gizmoLeft = gizmoLeft;
        wiring.gizmoRight = gizmoRight;
        wiring.sceneCamera = camera;
        wiring.trailsParent = &trails;
        wiring.analyticsTracker = &analytics;
        wiring.playedGame = playedGame;
        wiring.audioLag = options.audioLag;
        wiring.visualLead = options.visualLead;
        planet = &PlanetTemplates::Build(scene.CreateObject("Planet"), options.settings, wiring);
        planet->Finished().Subscribe(
            [this](bool won)
            {
                finishes.push_back(won);
                // The game controller ends the game at once: Win or Loss finalize the planet.
                planet->SetFinalized();
            });
        if (options.recordEvents)
        {
            RecordEvents();
        }

        // The game controller's start: audio, then the load manager, then the planet last.
        audioManager->Initialize();
        audioManager->Tick();
        loadManager->Initialize(audioManager);
        planet->Initialize(audioManager, loadManager);
        autoplay.emplace(*planet, *this, options.autoplayOffset, options.missRule);
        auto& loop = scene.CreateObject("GameLoop").AddComponent<GameLoop>(*this);
        scene.SetFrameUpdater(&loop);
    }

    void RecordEvents()
    {
        auto& timeline = Timeline();
        timeline.CurrentPartChanged().Subscribe(
            [this](const Level::ActivePartDescription*, const Level::ActivePartDescription* part)
            { currentParts.push_back(part->characteristic); });
        auto record = [this](NoteRecord::Kind kind)
        {
            return [this, kind](const Level::StaffData::Note&, int index, Level::PartCharacteristic part,
                                bool isLeft)
            {
                notes.push_back({kind, part, isLeft, index, 0});
            };
        };
        auto recordBars = [this](NoteRecord::Kind kind)
        {
            return [this, kind](const Level::StaffData::Note&, int index, Level::PartCharacteristic part,
                                bool isLeft, int bars)
            {
                notes.push_back({kind, part, isLeft, index, bars});
            };
        };
        timeline.NoteMatched().Subscribe(record(NoteRecord::Kind::Matched));
        timeline.NoteFailed().Subscribe(record(NoteRecord::Kind::Failed));
        timeline.NoteLongBarMatched().Subscribe(recordBars(NoteRecord::Kind::BarMatched));
        timeline.NoteLongBarFailed().Subscribe(recordBars(NoteRecord::Kind::BarFailed));
    }

    void RecordCanceledParts()
    {
        auto& timeline = Timeline();
        for (int i = 0; i < timeline.ActivePartsCount(); ++i)
        {
            const auto& part = timeline.GetPartDescription(i);
            if (part.type == Level::ActivePartDescription::PartType::VerseCanceled &&
                std::find(canceledParts.begin(), canceledParts.end(), part.characteristic) ==
                    canceledParts.end())
            {
                canceledParts.push_back(part.characteristic);
            }
        }
    }

    void PerformFrameUpdate()
    {
        if (!running || failure)
        {
            return;
        }
        try
        {
            audioManager->Tick();
            Stats().PerformTimedUpdate(engine.Host().Clock().DeltaTime());
            measure([this] { planet->PerformUpdate(); });
            if (options.autoplay)
            {
                measure([this] { autoplay->Update(true); });
            }
            if (scriptedControls)
            {
                scriptedControls();
            }
            measure([this] { planet->PerformPostUpdate(); });
            measure([this] { planet->PerformPostCameraUpdate(); });
            if (options.recordEvents)
            {
                RecordCanceledParts();
            }
        }
        catch (const std::exception& escaped)
        {
            failure = escaped.what();
        }
    }

    RigOptions options;
    General::GameCharacteristic chosen;
    Library::Logging::DisabledLogger logger;
    Common::Stats::StatsCollector stats;
    Korvale::Testing::TemporaryDirectory content;
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    std::optional<Level::LevelInfo> levelInfo;
    General::LoadedGame* playedGame = nullptr;
    Engine::Camera* camera = nullptr;
    Audio::EngineGameAudioManager* audioManager = nullptr;
    Audio::GameAudioLoadManager* loadManager = nullptr;
    PlanetController* planet = nullptr;
    std::optional<Autoplay::AutoplayControls> autoplay;
    bool running = true;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet::Testing

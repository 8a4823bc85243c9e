#pragma once

// The whole game scene on the headless engine, built by its own builder over a content folder of the
// rig's own: the fixture level "orbit" with its clips written as silent WAV files of the right
// lengths, a specification for it, a second catalogue level "gated" that only the totals unlock (by
// default three stars), and the shipped scene tuning values. The
// screens above the play field and the analytics tracker are recorders, so the state machine's effect
// on them can be read; a scripted player can play the level through the game's controls.

#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/scene/Scene.h"
#include "game/controls/IGameControls.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelRegistry.h"
#include "game/level/LevelSpecification.h"
#include "game/scene/GameSceneBuilder.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/GameController.h"
#include "game/scene/game/IGameScreens.h"
#include "game/scene/planet/PlanetController.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"
#include "support/TestClips.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Game::Testing
{

inline constexpr const char* ORBIT_AUDIO = "Levels/planet/orbit/audio/";

// What the game controller did to the screens, as calls in order and the screens' shown state.
class RecordingScreens final : public IGameScreens
{
public:
    void InitializeMenus(const AppearanceConfig& appearance, std::shared_ptr<Engine::Material>) override
    {
        menusInitialized = true;
        menusTextColor = appearance.textColor;
        calls.emplace_back("InitializeMenus");
    }
    bool ErrorMenuInitialized() const override { return errorMenuInitialized || menusInitialized; }
    void InitializeErrorMenu(const AppearanceConfig& appearance, std::shared_ptr<Engine::Material>) override
    {
        errorMenuInitialized = true;
        errorMenuTextColor = appearance.textColor;
        calls.emplace_back("InitializeErrorMenu");
    }
    void InitializeResumeCountdown(std::function<void()> finished) override
    {
        countdownFinished = std::move(finished);
    }
    void InitializeGameUI() override { calls.emplace_back("InitializeGameUI"); }
    void ShowGameUI() override { gameUIShown = true; }
    void HideGameUI() override { gameUIShown = false; }
    void UpdateGameUI(bool isRunning) override { isRunning ? ++runningUIUpdates : ++idleUIUpdates; }
    void ShowGameMenu() override { gameMenuShown = true; }
    void HideGameMenu() override { gameMenuShown = false; }
    void ShowResumeCountdown() override
    {
        countdownShown = true;
        countdownLeft = countdownDuration;
    }
    void HideResumeCountdown() override { countdownShown = false; }
    // The countdown runs in real time, as the real one does.
    void UpdateResumeCountdown() override
    {
        countdownLeft -= frameTime;
        if (countdownLeft <= 0.001F && countdownFinished)
        {
            countdownFinished();
        }
    }
    void ShowWin() override
    {
        winShown = true;
        calls.emplace_back("ShowWin");
        if (onShowWin)
        {
            onShowWin();
        }
    }
    void ShowLoss() override
    {
        lossShown = true;
        calls.emplace_back("ShowLoss");
    }
    void HideFinishMenu() override { winShown = lossShown = false; }
    void ShowErrorMenu() override { errorMenuShown = true; }
    void HideErrorMenu() override { errorMenuShown = false; }
    void SwitchGameMenuToLoading() override { calls.emplace_back("GameMenuLoading"); }
    void SwitchFinishMenuToLoading() override { calls.emplace_back("FinishMenuLoading"); }
    void SwitchErrorMenuToLoading() override { calls.emplace_back("ErrorMenuLoading"); }

    std::vector<std::string> calls;
    bool menusInitialized = false;
    bool errorMenuInitialized = false;
    Engine::Color menusTextColor;
    Engine::Color errorMenuTextColor;
    bool gameUIShown = false;
    bool gameMenuShown = false;
    bool countdownShown = false;
    bool winShown = false;
    bool lossShown = false;
    bool errorMenuShown = false;
    int runningUIUpdates = 0;
    int idleUIUpdates = 0;
    float countdownDuration = 2.5F;
    float countdownLeft = 0.0F;
    float frameTime = static_cast<float>(Korvale::Testing::HeadlessEngine::FRAME_TIME);
    std::function<void()> countdownFinished;
    std::function<void()> onShowWin;
};

// The analytics events the game reported, in order, with their string parameters.
class RecordingTracker final : public Library::Analytics::IAnalyticsTracker
{
public:
    struct Event
    {
        std::string name;
        std::map<std::string, std::string> parameters;
    };

    bool EuOrUnknownLocation() const override { return true; }
    void UpdateRoughLocation(bool) override {}
    void Initialize() override {}
    void ReportCustomEvent(std::string_view eventName, std::span<const std::string_view> paramNames,
                           std::span<const std::string_view> paramValues) override
    {
        if (eventName == failingEvent)
        {
            throw std::runtime_error("The analytics broke.");
        }
        Event event{std::string(eventName), {}};
        for (std::size_t index = 0; index < paramNames.size() && index < paramValues.size(); ++index)
        {
            event.parameters[std::string(paramNames[index])] = paramValues[index];
        }
        events.push_back(std::move(event));
    }
    void ReportCustomEvent(std::string_view eventName) override
    {
        events.push_back({std::string(eventName), {}});
    }
    void ReportCustomEvent(std::string_view eventName, std::int64_t value) override
    {
        events.push_back({std::string(eventName), {{"value", std::to_string(value)}}});
    }
    void ReportCustomEvent(std::string_view eventName, std::string_view data) override
    {
        events.push_back({std::string(eventName), {{"data", std::string(data)}}});
    }
    void ReportArbitraryError(std::string_view) override {}
    void ReportException(const std::exception&) override {}

    std::vector<const Event*> Named(std::string_view name) const
    {
        std::vector<const Event*> found;
        for (const Event& event : events)
        {
            if (event.name == name)
            {
                found.push_back(&event);
            }
        }
        return found;
    }

    std::vector<Event> events;
    // An event with parameters of that name fails to be reported.
    std::string failingEvent;
};

struct GameSceneRigOptions
{
    General::GameMode mode = General::GameMode::Sustained;
    bool setUpGame = true;
    bool autoplay = true;
    Scene::Autoplay::AutoplayControls::MissRule missRule;
    // The stars, badges and diamonds over all levels that unlock the level "gated".
    Level::LevelSpecification::Requirements gatedRequirements{3, 0, 0};
    // Clips of "orbit" (by name under its audio folder, such as "a_back") left out of the content, and
    // lengths in seconds that replace the clips' own.
    std::vector<std::string> missingClips;
    std::map<std::string, double> clipLengths;
    // The scene's random numbers (when diamonds show): a fixed seed keeps every run the same.
    std::uint64_t seed = 1;
    // Changes the player's stored general record before the scene opens.
    std::function<void(Common::Persistency::Model::GeneralPersistentInfo&)> alterGeneral;
    // Changes the rig's content folder once it is complete, before the scene opens.
    std::function<void(const std::filesystem::path& root)> alterContent;
};

class GameSceneRig
{
public:
    explicit GameSceneRig(GameSceneRigOptions rigOptions = {})
        : options(std::move(rigOptions))
        , engine(PrepareContent(content.Path(), options))
        , levels{Level::LevelInfo(1, "orbit", "orbit", "planet"),
                 Level::LevelInfo(2, "gated", "gated", "planet")}
        , services(engine.Context(), ServiceOptions(levels, MakeTracker()))
    {
        if (options.alterGeneral)
        {
            services.VerifyInitialization();
            options.alterGeneral(services.PersistencyManager().GeneralInfo());
        }
        if (options.setUpGame)
        {
            services.GameCharacteristic().SetupGame(&levels[0], General::GameDifficulty::Easy, options.mode);
        }
        Scene::GameSceneBuilder::Options builderOptions;
        builderOptions.services = &services;
        builderOptions.seed = options.seed;
        builderOptions.screens = [this](Engine::Scene&) -> IGameScreens&
        {
            return screens;
        };
        if (options.autoplay)
        {
            builderOptions.additionalControls = [this](Controls::IGameControlHandler& handler,
                                                       const Planet::PlanetController& planet,
                                                       const ITutorialController* tutorial)
            {
                auto controls = std::make_unique<Scene::Autoplay::AutoplayControls>(
                    planet, handler, 0.0, options.missRule, tutorial);
                autoplay = controls.get();
                return controls;
            };
        }
        scene = &engine.OpenScene(Scene::GameSceneBuilder::SCENE_NAME, [builderOptions](Engine::Scene& built)
                                  { Scene::GameSceneBuilder::Build(built, builderOptions); });
        controller = scene->FindComponent<GameController>(true);
    }

    GameSceneRig(const GameSceneRig&) = delete;
    GameSceneRig& operator=(const GameSceneRig&) = delete;

    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    GameController& Controller() { return *controller; }
    Engine::Scene& GetScene() { return *scene; }
    RecordingScreens& Screens() { return screens; }
    Scene::Autoplay::AutoplayControls* Autoplay() { return autoplay; }
    RecordingTracker& Tracker() { return *tracker; }
    Common::Services& Services() { return services; }
    // The controller of the scene open now (a restart builds a new one).
    GameController& ActiveController()
    {
        return *engine.Scenes().ActiveScene()->FindComponent<GameController>(true);
    }
    template <class T> T& Find() { return *scene->FindComponent<T>(true); }
    // The game the scene open now plays; its timeline is none before the level is loaded and after it
    // has ended.
    const General::LoadedGame& PlayedGame() { return ActiveController().PlayedGame(); }
    Level::LevelProgressDescription* Timeline() { return PlayedGame().LevelProgressDescription(); }

    void RunFrame() { engine.RunFrame(); }
    void RunFrames(int count) { engine.RunFrames(count); }
    // Runs frames until the condition holds, at most `seconds` of frames; true when it held.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 60.0)
    {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame)
        {
            if (condition())
            {
                return true;
            }
            engine.RunFrame();
        }
        return condition();
    }
    bool RunUntilState(GameController::State state, double seconds = 60.0)
    {
        return RunUntil([this, state] { return controller->GetState() == state; }, seconds);
    }

private:
    // The game scene starts directly, as from the build tree.
    static Common::Services::Options
    ServiceOptions(std::vector<Level::LevelInfo> levels,
                   std::unique_ptr<Library::Analytics::IAnalyticsTracker> tracker)
    {
        Common::Services::Options serviceOptions;
        serviceOptions.levels = std::move(levels);
        serviceOptions.analyticsTracker = std::move(tracker);
        serviceOptions.developmentMode = true;
        return serviceOptions;
    }

    std::unique_ptr<Library::Analytics::IAnalyticsTracker> MakeTracker()
    {
        auto made = std::make_unique<RecordingTracker>();
        tracker = made.get();
        return made;
    }

    static std::filesystem::path PrepareContent(const std::filesystem::path& root,
                                                const GameSceneRigOptions& options)
    {
        const Level::LevelSpecification::Requirements& gated = options.gatedRequirements;
        std::filesystem::copy(std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "planet", root,
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::filesystem::path(TAVRINE_CONTENT_DIR) / "Localization",
                              root / "Localization", std::filesystem::copy_options::recursive);
        std::filesystem::create_directories(root / "scenes");
        std::filesystem::copy_file(std::filesystem::path(TAVRINE_CONTENT_DIR) / "scenes" / "GameScene.json",
                                   root / "scenes" / "GameScene.json");
        std::ofstream(root / "Levels/planet/orbit/orbit_spec.specification.json")
            << R"({"requirements": {"starsCount": 0, "badgesCount": 0, "diamondsCount": 0},
                  "appearanceConfig": {"textColor": [0.9, 0.8, 0.1, 1]},
                  "audioConfig": {"demoTrackLoopRes": "Levels/planet/orbit/audio/post", "pulsePeriod": 0.5,
                                  "scalePulseCurve": {"keys": [{"time": 0, "value": 1}]}}})";
        std::filesystem::create_directories(root / "Levels/planet/gated");
        std::ofstream(root / "Levels/planet/gated/gated_spec.specification.json")
            << R"({"requirements": {"starsCount": )" << gated.starsCount << R"(, "badgesCount": )"
            << gated.badgesCount << R"(, "diamondsCount": )" << gated.diamondsCount << R"(},
                  "appearanceConfig": {"textColor": [0.9, 0.8, 0.1, 1]},
                  "audioConfig": {"demoTrackLoopRes": "Levels/planet/orbit/audio/post", "pulsePeriod": 0.5,
                                  "scalePulseCurve": {"keys": [{"time": 0, "value": 1}]}}})";
        std::map<std::string, double> lengths{
            {"pre1", 2.65}, {"pre2", 2.65}, {"post", 1.65}, {"fail_left", 0.1}, {"fail_right", 0.1}};
        for (const char* verse : {"a", "b", "c"})
        {
            lengths[std::string(verse) + "_back"] = 4.15;
            lengths[std::string(verse) + "_left"] = 4.0;
            lengths[std::string(verse) + "_right"] = 4.0;
        }
        for (const auto& [name, length] : options.clipLengths)
        {
            lengths[name] = length;
        }
        for (const std::string& name : options.missingClips)
        {
            lengths.erase(name);
        }
        constexpr int RATE = Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE;
        for (const auto& [name, length] : lengths)
        {
            const std::vector<float> silence(static_cast<std::size_t>(length * RATE), 0.0F);
            Korvale::Testing::WriteMonoWav(root / (std::string(ORBIT_AUDIO) + name + ".wav"), silence, RATE);
        }
        if (options.alterContent)
        {
            options.alterContent(root);
        }
        return root;
    }

    GameSceneRigOptions options;
    Korvale::Testing::TemporaryDirectory content;
    Korvale::Testing::HeadlessEngine engine;
    RecordingTracker* tracker = nullptr;
    std::vector<Level::LevelInfo> levels;
    Common::Services services;
    RecordingScreens screens;
    Engine::Scene* scene = nullptr;
    GameController* controller = nullptr;
    Scene::Autoplay::AutoplayControls* autoplay = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Game::Testing

#pragma once

// The menu scene on the headless engine over the shipped content, with stand-ins for the scenes it
// leads to, or the game's other scenes registered by the test (the application's table of scenes, so
// a level started from the menu really loads, plays and returns to the menu). The menu's music and
// the analytics are recorders, and so is the ads service unless the test brings its own or turns the
// house ads on. Helpers press the menu's widgets with scripted touches at their places on the screen.

#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "library/scene/ui/ImageButtonController.h"
#include "menu/MenuController.h"
#include "menu/MenuOverlayCanvasController.h"
#include "menu/MenuSceneBuilder.h"
#include "menu/RootMenuController.h"
#include "menu/levelselection/LevelSelectionController.h"
#include "support/HeadlessEngine.h"
#include "tests/menu/MenuTestDoubles.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Korvale::Tavrine::Menu::Testing
{

class MenuSceneRig;

struct MenuSceneRigOptions
{
    // None: the shipped catalogue.
    std::optional<std::vector<Game::Level::LevelInfo>> levels;
    // Changes the stored records before the menu opens; the totals are recomputed afterwards.
    std::function<void(MenuSceneRig&)> seed;
    // The level last looked at, by resource name.
    std::optional<std::string> lastLevel;
    // The menu is entered as after a game of this level (by resource name) in this mode.
    std::optional<std::string> playedLevel;
    Game::General::GameMode playedMode = Game::General::GameMode::Sustained;
    // Registers the scenes the menu leads to; none: an empty stand-in for the game scene.
    std::function<void(Engine::SceneManager& scenes, Common::Services& services)> otherScenes;
    // Scenes registered as empty ones, standing for scenes not built yet.
    std::vector<std::string> emptyScenes;
    // The menu's ads; none: the scripted recorder, or the services' own with house ads.
    std::function<Library::Ads::IAdsManager*(MenuSceneRig&)> adsManager;
    // The services show the game's house ads.
    bool houseAds = false;
    // Where the levels' content comes from; none: all of it is on hand.
    std::unique_ptr<Engine::IContentPackages> packages;
};

class MenuSceneRig
{
public:
    static constexpr int TOUCH_ID = 7;
    static constexpr const char* GAME_SCENE_NAME = "GameScene";

    explicit MenuSceneRig(MenuSceneRigOptions rigOptions = {})
        : options(std::move(rigOptions))
        , engine(TAVRINE_CONTENT_DIR, Korvale::Testing::HeadlessEngine::FRAME_TIME,
                 Engine::OfflineAudioDevice::Output::Mixed, std::move(options.packages))
        , services(engine.Context(), ServiceOptions(options.levels, MakeTracker(), options.houseAds))
    {
        services.VerifyInitialization();
        if (options.seed)
        {
            options.seed(*this);
            services.PersistencyManager().AggregateModel().Update(&services.PersistencyManager());
        }
        if (options.lastLevel)
        {
            services.PersistencyManager().GeneralInfo().SetLastLevelId(
                Level(options.lastLevel->c_str()).Id());
        }
        if (options.otherScenes)
        {
            options.otherScenes(engine.Scenes(), services);
        }
        else
        {
            engine.Scenes().RegisterScene(GAME_SCENE_NAME,
                                          [](Engine::Scene& scene) { scene.CreateObject("Game"); });
        }
        for (const std::string& name : options.emptyScenes)
        {
            engine.Scenes().RegisterScene(name, [](Engine::Scene& scene) { scene.CreateObject("Empty"); });
        }
        engine.Scenes().RegisterScene(
            MenuSceneBuilder::SCENE_NAME,
            [this](Engine::Scene& scene)
            {
                MenuSceneBuilder::Options menuOptions;
                menuOptions.services = &services;
                menuOptions.adsManager = options.adsManager ? options.adsManager(*this)
                                         : options.houseAds ? nullptr
                                                            : &ads;
                menuOptions.audioManager = [this](Engine::SceneObject& object) -> Audio::IMenuAudioManager&
                {
                    audio = &object.AddComponent<RecordingMenuAudio>();
                    return *audio;
                };
                MenuSceneBuilder::Build(scene, menuOptions);
            });
    }

    ~MenuSceneRig() { engine.Scenes().CloseActiveScene(); }
    MenuSceneRig(const MenuSceneRig&) = delete;
    MenuSceneRig& operator=(const MenuSceneRig&) = delete;

    // Opens the menu and runs its first frame, in which it sets itself up.
    void Open()
    {
        if (options.playedLevel)
        {
            services.GameCharacteristic().SetupGame(&Level(options.playedLevel->c_str()),
                                                    Game::General::GameDifficulty::Easy, options.playedMode);
        }
        engine.Scenes().LoadSceneAsync(MenuSceneBuilder::SCENE_NAME);
        engine.Scenes().ApplyPendingChanges();
        engine.RunFrame();
    }

    // Lets game time pass before the menu opens, as a game played before it would.
    void AdvanceGameTime(double seconds)
    {
        for (double passed = 0.0; passed < seconds; passed += 0.25)
        {
            engine.RunFrame(0.25);
        }
    }

    // The last level id of the general record the background writer has put on disk, waiting up to
    // `wait` of real time for the file to appear; none when it did not.
    std::optional<std::string> StoredLastLevelId(std::chrono::milliseconds wait)
    {
        const std::filesystem::path file = engine.DataDirectory() / "persist" / "general.dat";
        const auto until = std::chrono::steady_clock::now() + wait;
        do
        {
            std::ifstream stream(file);
            const auto document = nlohmann::json::parse(stream, nullptr, false);
            if (!document.is_discarded() && document.contains("lastLevelId"))
            {
                return document["lastLevelId"].get<std::string>();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        } while (std::chrono::steady_clock::now() < until);
        return std::nullopt;
    }

    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    Common::Services& Services() { return services; }
    RecordingMenuAudio& Audio() { return *audio; }
    ScriptedAdsManager& Ads() { return ads; }
    EventRecordingTracker& Tracker() { return *tracker; }
    Common::Persistency::IPersistencyManager& Persistency() { return services.PersistencyManager(); }

    Engine::Scene& ActiveScene() { return *engine.Scenes().ActiveScene(); }
    bool InMenu() { return ActiveScene().Name() == MenuSceneBuilder::SCENE_NAME; }
    template <class T> T& Find() { return *ActiveScene().FindComponent<T>(true); }
    MenuController& Menu() { return Find<MenuController>(); }
    LevelSelection::LevelSelectionController& Selection()
    {
        return Find<LevelSelection::LevelSelectionController>();
    }
    RootMenuController& Root() { return Find<RootMenuController>(); }
    MenuOverlayCanvasController& Overlay() { return Find<MenuOverlayCanvasController>(); }
    const Game::Level::LevelInfo& Level(const char* resourceName)
    {
        auto& registry = services.LevelRegistry();
        for (int i = 0; i < registry.LevelsCount(); ++i)
        {
            if (registry.GetLevelInfo(i).ResourceName() == resourceName)
            {
                return registry.GetLevelInfo(i);
            }
        }
        throw std::invalid_argument(std::string("No level ") + resourceName);
    }
    Common::Persistency::Model::LevelPersistentInfo& Record(const char* resourceName)
    {
        return services.PersistencyManager().GetLevelInfo(Level(resourceName).Id());
    }

    void RunFrame() { engine.RunFrame(); }
    void RunFrames(int count) { engine.RunFrames(count); }
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool RunUntil(const std::function<bool()>& condition, double seconds)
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

    // The middle of a widget on the screen, in pixels: canvases over the screen lay out in pixels,
    // those drawn by a camera are seen through it.
    static Engine::Vector2 ScreenCentre(const Engine::Widget& widget)
    {
        const auto corners = widget.GetWorldCorners();
        Engine::Vector3 centre{(corners[0].x + corners[2].x) * 0.5F, (corners[0].y + corners[2].y) * 0.5F,
                               (corners[0].z + corners[2].z) * 0.5F};
        const Engine::Canvas* canvas = widget.GetCanvas();
        if (canvas != nullptr && canvas->RenderCamera() != nullptr)
        {
            centre = canvas->RenderCamera()->WorldToScreenPoint(centre);
        }
        return {centre.x, centre.y};
    }
    void Tap(Engine::Vector2 point)
    {
        engine.Input().BeginTouch(TOUCH_ID, point);
        engine.RunFrame();
        engine.Input().EndTouch(TOUCH_ID, point);
        engine.RunFrame();
    }
    void Tap(const Engine::Widget& widget) { Tap(ScreenCentre(widget)); }
    void Tap(const Library::Scene::UI::ImageButtonController& button) { Tap(*button.BackImage()); }
    // A finger put down, moved in even steps, one a frame, and lifted.
    void Press(Engine::Vector2 point)
    {
        engine.Input().BeginTouch(TOUCH_ID, point);
        engine.RunFrame();
        fingerAt = point;
    }
    void MoveTo(Engine::Vector2 point, int steps)
    {
        const Engine::Vector2 from = fingerAt;
        for (int step = 1; step <= steps; ++step)
        {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            engine.Input().MoveTouch(TOUCH_ID,
                                     {from.x + (point.x - from.x) * t, from.y + (point.y - from.y) * t});
            engine.RunFrame();
        }
        fingerAt = point;
    }
    void Release()
    {
        engine.Input().EndTouch(TOUCH_ID, fingerAt);
        engine.RunFrame();
    }
    void PressBack()
    {
        engine.Input().RequestBack();
        engine.RunFrame();
    }

private:
    static Common::Services::Options
    ServiceOptions(std::optional<std::vector<Game::Level::LevelInfo>> levels,
                   std::unique_ptr<Library::Analytics::IAnalyticsTracker> tracker, bool houseAds)
    {
        Common::Services::Options serviceOptions;
        serviceOptions.houseAds = houseAds;
        serviceOptions.levels = std::move(levels);
        serviceOptions.analyticsTracker = std::move(tracker);
        serviceOptions.developmentMode = true;
        return serviceOptions;
    }
    std::unique_ptr<Library::Analytics::IAnalyticsTracker> MakeTracker()
    {
        auto made = std::make_unique<EventRecordingTracker>();
        tracker = made.get();
        return made;
    }

    MenuSceneRigOptions options;
    Korvale::Testing::HeadlessEngine engine;
    EventRecordingTracker* tracker = nullptr;
    Common::Services services;
    ScriptedAdsManager ads;
    RecordingMenuAudio* audio = nullptr;
    Engine::Vector2 fingerAt;
};

} // namespace Korvale::Tavrine::Menu::Testing

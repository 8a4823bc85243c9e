/*
 * Sets up the services over a headless engine, registers the scenes and leaves the menu closed
 * until Open loads it, so a test can still prepare things in between. The accessors look their
 * component up in whichever scene is active at the time of the call, so the menu's controllers can
 * be reached only while the menu is open. The input helpers queue a touch or a back request and
 * then run the frames that deliver it. State that outlives a scene, such as the last ad time and
 * the current game, is reset so that one test doesn't affect the next.
 */
#pragma once

// The menu scene on the headless engine over the shipped content, with the game's other scenes
// registered as the application registers them, so a level started from the menu really loads and
// plays (by the built-in player when asked) and returns to the menu. The menu's music, the ads
// service and the analytics are recorders. Helpers press the menu's widgets with scripted touches
// at their places on the screen.

#include "common/GameScenes.h"
#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "game/controls/IGameControls.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/menu/MenuTestDoubles.h"
#include "game/scene/game/GameController.h"
#include "game/scene/ui/ImageButtonController.h"
#include "menu/MenuController.h"
#include "menu/MenuOverlayCanvasController.h"
#include "menu/MenuSceneBuilder.h"
#include "menu/RootMenuController.h"
#include "menu/levelselection/LevelSelectionController.h"
#include "support/AutoplayPlayer.h"
#include "support/HeadlessEngine.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Menu::Testing
{

// The built-in player as one more kind of the game's controls.
class AutoplayControls final : public Game::Controls::IGameControls
{
public:
    AutoplayControls(const Game::Scene::Planet::PlanetController& planet,
                     Game::Controls::IGameControlHandler& handler)
        : player(planet, handler)
    {
    }
    // These controls report no touches of their own. The player acts from Update instead, through
    // the handler it was constructed with.
    bool IsLeftActionActive(Engine::Vector2&) const override { return false; }
    bool IsRightActionActive(Engine::Vector2&) const override { return false; }
    bool IsMiddleActionActive(Engine::Vector2&) const override { return false; }
    void Update(bool isRunning) override
    {
        // While the game isn't running the player isn't advanced, so it does nothing during a
        // pause.
        if (isRunning)
        {
            player.PerformUpdate();
        }
    }

private:
    Korvale::Testing::AutoplayPlayer player;
};

struct MenuSceneRigOptions
{
    // None: the shipped catalogue.
    std::optional<std::vector<Game::Level::LevelInfo>> levels;
    // Changes the stored records before the menu opens; the totals are recomputed afterwards.
    std::function<void(Common::Services&)> seed;
    // The menu is entered as after a game of this level in this mode.
    std::optional<std::string> playedLevelId;
    // Read only together with playedLevelId; without a played level it has no effect.
    Game::General::GameMode playedMode = Game::General::GameMode::Sustained;
    // Games started from the menu are played by the built-in player.
    bool autoplay = false;
    // Scenes registered as empty ones, standing for scenes not built yet.
    std::vector<std::string> emptyScenes;
};

class MenuSceneRig
{
public:
    // Every helper uses this one identifier, so a release matches its press. It also means that
    // the helpers can't hold two touches at once, and that a test which ends a held drag itself
    // has to use this identifier.
    static constexpr int TOUCH_ID = 7;

    // The initialisers depend on the order of the members: the services need the engine's context
    // and the stored options, and MakeTracker fills in the tracker pointer while the services are
    // being constructed.
    explicit MenuSceneRig(MenuSceneRigOptions rigOptions = {})
        : options(std::move(rigOptions))
        , engine(TAVRINE_CONTENT_DIR)
        , services(engine.Context(), ServiceOptions(options.levels, MakeTracker()))
    {
        // The time is static and would otherwise carry over from an earlier rig in the same
        // process.
        MenuController::ResetLastLevelEndAdShowTime();
        services.VerifyInitialization();
        if (options.seed)
        {
            // Runs once the services are known to be initialised and before any scene is
            // registered, so no scene can have read the old records.
            options.seed(services);
            services.PersistencyManager().AggregateModel().Update(&services.PersistencyManager());
        }
        Common::GameSceneBuilder::Options gameOptions;
        if (options.autoplay)
        {
            // Called with the handler and planet of a game being set up, so each game gets a
            // player of its own, not one shared by the whole rig.
            gameOptions.additionalControls = [](Game::Controls::IGameControlHandler& handler,
                                                const Game::Scene::Planet::PlanetController& planet)
            {
                return std::make_unique<AutoplayControls>(planet, handler);
            };
        }
        Common::RegisterGameScenes(engine.Scenes(), services, gameOptions);
        for (const std::string& name : options.emptyScenes)
        {
            // A single plain object is enough for a load of this name to succeed, so a test can
            // check where the menu leads.
            engine.Scenes().RegisterScene(name, [](Engine::Scene& scene) { scene.CreateObject("Empty"); });
        }
        // The function runs whenever the menu is loaded, also on the return from a game. It
        // captures this, so the rig has to stay at the same address for as long as the engine can
        // load scenes.
        engine.Scenes().RegisterScene(MenuSceneBuilder::SCENE_NAME,
                                      [this](Engine::Scene& scene)
                                      {
                                          MenuSceneBuilder::Options menuOptions;
                                          menuOptions.services = &services;
                                          menuOptions.adsManager = &ads;
                                          menuOptions.audioManager =
                                              [this](Engine::SceneObject& object) -> Audio::IMenuAudioManager&
                                          {
                                              // The recorder belongs to the menu scene being
                                              // built. Each load replaces the pointer, and
                                              // recordings from an earlier visit to the menu
                                              // aren't carried over.
                                              audio = &object.AddComponent<RecordingMenuAudio>();
                                              return *audio;
                                          };
                                          MenuSceneBuilder::Build(scene, menuOptions);
                                      });
    }

    ~MenuSceneRig()
    {
        // The scene has to go first. The services and the recorders are declared after the engine
        // and so are destroyed before it, which would leave an open scene with references to
        // objects that are already gone.
        engine.Scenes().CloseActiveScene();
        Game::General::GameCharacteristic::Clear();
        MenuController::ResetLastLevelEndAdShowTime();
    }
    // Copying is ruled out because the registered scene functions point to this rig.
    MenuSceneRig(const MenuSceneRig&) = delete;
    MenuSceneRig& operator=(const MenuSceneRig&) = delete;

    // Opens the menu and runs its first frame, in which it sets itself up.
    void Open()
    {
        // The finished game has to be in place before the scene is loaded, since the menu sets
        // itself up from it. The difficulty is fixed at Easy; the level and the mode come from the
        // options.
        if (options.playedLevelId)
        {
            Game::General::GameCharacteristic::SetupGame(
                services.LevelRegistry().GetLevelInfoById(*options.playedLevelId),
                Game::General::GameDifficulty::Easy, options.playedMode);
        }
        // The load is only requested here. ApplyPendingChanges carries it out at once, so the
        // frame that follows already belongs to the menu.
        engine.Scenes().LoadSceneAsync(MenuSceneBuilder::SCENE_NAME);
        engine.Scenes().ApplyPendingChanges();
        engine.RunFrame();
    }

    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    Common::Services& Services() { return services; }
    // Valid only after Open, as the pointer stays null until the menu scene has been built.
    RecordingMenuAudio& Audio() { return *audio; }
    ScriptedAdsManager& Ads() { return ads; }
    EventRecordingTracker& Tracker() { return *tracker; }
    Common::Persistency::IPersistencyManager& Persistency() { return services.PersistencyManager(); }

    Engine::Scene& ActiveScene() { return *engine.Scenes().ActiveScene(); }
    bool InMenu() { return ActiveScene().Name() == MenuSceneBuilder::SCENE_NAME; }
    // Dereferences the result without a check, so the active scene must contain a T. In a test
    // that moves between scenes, call InMenu first.
    template <class T> T& Find() { return *ActiveScene().FindComponent<T>(true); }
    MenuController& Menu() { return Find<MenuController>(); }
    LevelSelection::LevelSelectionController& Selection()
    {
        return Find<LevelSelection::LevelSelectionController>();
    }
    RootMenuController& Root() { return Find<RootMenuController>(); }
    MenuOverlayCanvasController& Overlay() { return Find<MenuOverlayCanvasController>(); }
    // Searches by resource name, which is easier to read in a test than an identifier. An unknown
    // name throws, so a misspelling shows up at once.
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
    // Returns the stored record itself by reference, so a test can read what a game has changed.
    Common::Persistency::Model::LevelPersistentInfo& Record(const char* resourceName)
    {
        return services.PersistencyManager().GetLevelInfo(Level(resourceName).Id());
    }

    void RunFrame() { engine.RunFrame(); }
    void RunFrames(int count) { engine.RunFrames(count); }
    // Counts 60 frames to the second and rounds to the nearest: 0.33 s is 19.8 frames and runs 20,
    // where plain truncation would run 19.
    void RunSeconds(double seconds) { engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Checks before each frame and once more after the last, so a condition met by the final frame
    // still counts. One second allows 60 frames and 61 checks; with 0 seconds the condition is
    // tested and no frame runs.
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
        // Corners 0 and 2 lie diagonally opposite, so their average is the middle even when the
        // widget is turned or scaled.
        Engine::Vector3 centre{(corners[0].x + corners[2].x) * 0.5F, (corners[0].y + corners[2].y) * 0.5F,
                               (corners[0].z + corners[2].z) * 0.5F};
        const Engine::Canvas* canvas = widget.GetCanvas();
        if (canvas != nullptr && canvas->RenderCamera() != nullptr)
        {
            centre = canvas->RenderCamera()->WorldToScreenPoint(centre);
        }
        return {centre.x, centre.y};
    }
    // Press and release each get a frame of their own, so the interface sees the touch go down
    // before it sees it lift.
    void Tap(Engine::Vector2 point)
    {
        engine.Input().BeginTouch(TOUCH_ID, point);
        engine.RunFrame();
        engine.Input().EndTouch(TOUCH_ID, point);
        engine.RunFrame();
    }
    void Tap(const Engine::Widget& widget) { Tap(ScreenCentre(widget)); }
    void Tap(const Game::Scene::UI::ImageButtonController& button) { Tap(*button.BackImage()); }
    // Presses at `from`, moves to `to` over `steps` frames and, unless told to hold on, lifts there.
    void Drag(Engine::Vector2 from, Engine::Vector2 to, int steps, bool release = true)
    {
        engine.Input().BeginTouch(TOUCH_ID, from);
        engine.RunFrame();
        for (int step = 1; step <= steps; ++step)
        {
            // Runs from 1/steps to exactly 1, so the last move lands on `to`. With 4 steps the
            // touch passes 0.25, 0.5, 0.75 and 1 of the way. With 0 steps there is no move and no
            // division, only a press at `from` and a release at `to`.
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            engine.Input().MoveTouch(TOUCH_ID, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            engine.RunFrame();
        }
        // Without the release the touch stays down, so a test can look at the interface in the
        // middle of a drag.
        if (release)
        {
            engine.Input().EndTouch(TOUCH_ID, to);
            engine.RunFrame();
        }
    }
    void PressBack()
    {
        engine.Input().RequestBack();
        engine.RunFrame();
    }

private:
    // Static because it runs while the services are still being constructed, so it can work only
    // with what it is given.
    static Common::Services::Options
    ServiceOptions(std::optional<std::vector<Game::Level::LevelInfo>> levels,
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
        auto made = std::make_unique<EventRecordingTracker>();
        // The plain pointer is taken before ownership passes to the services. It stays usable for
        // as long as they live.
        tracker = made.get();
        return made;
    }

    // Declared first because the constructor of the services reads the levels from it.
    MenuSceneRigOptions options;
    Korvale::Testing::HeadlessEngine engine;
    // Must stay above services. MakeTracker sets it during their construction, and declared below
    // them it would be put back to null afterwards.
    EventRecordingTracker* tracker = nullptr;
    Common::Services services;
    ScriptedAdsManager ads;
    RecordingMenuAudio* audio = nullptr;
};

} // namespace Korvale::Tavrine::Menu::Testing

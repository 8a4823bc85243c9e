/*
 * Drives the loading scene frame by frame on a headless engine and checks in which order its
 * screens, the services, the menu's music and the menu itself come. LoadingRig owns the engine and
 * the services, registers the loading scene and a nearly empty menu scene, and measures in game
 * time how long the menu takes to open. Results are read back from scene objects, from the
 * services and from the journal file in the engine's data directory. Start() has to come before
 * objects are looked up or the menu is waited for; the Services tests load no scene and call
 * VerifyInitialization() instead.
 */
#include "common/Services.h"
#include "common/localization/LocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TextFile.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelCatalogue.h"
#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/IAnalyticsServiceManager.h"
#include "library/location/IRoughLocationProvider.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Exceptions.h"
#include "loading/LoadingSceneBuilder.h"
#include "loading/LoadingSceneController.h"
#include "support/HeadlessEngine.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace Korvale::Tavrine::Loading
{

using Library::Scene::UI::CanvasController;
namespace
{

using Korvale::Testing::HeadlessEngine;

// An analytics start-up that takes this many seconds of game time, or never finishes; the service is
// then unavailable, so nothing is reported.
class SlowAnalyticsServiceManager final : public Library::Analytics::IAnalyticsServiceManager
{
public:
    // The clock is kept by reference, so it has to outlive this object; in LoadingRig it belongs
    // to the engine, which is destroyed after the services.
    SlowAnalyticsServiceManager(const Engine::IFrameClock& frameClock, std::optional<double> startupSeconds)
        : clock(frameClock)
        , seconds(startupSeconds)
    {
    }

    // Worked out from the clock on each call, so no callback is needed. With 3 s and a start at
    // game time 1.0 it turns true at 4.0. Before the start, or without a duration, it stays false
    // until the start-up is abandoned, which overrides both.
    bool InitializationFinished() const override
    {
        return abandoned || (startedAt && seconds && clock.GameTime() >= *startedAt + *seconds);
    }
    bool Available() const override { return false; }
    void StartInitialization() override { startedAt = clock.GameTime(); }
    void AbandonInitialization() override { abandoned = true; }
    Library::Analytics::IAnalyticsService* Service() override { return nullptr; }

private:
    const Engine::IFrameClock& clock;
    std::optional<double> seconds;
    std::optional<double> startedAt;
    bool abandoned = false;
};

// The game brought up from its loading scene on the shipped content, with a stand-in for the menu.
class LoadingRig
{
public:
    // The outer optional says whether the slow service is used at all, the inner one how long it
    // takes: 3.0 finishes after 3 s, an empty inner value never does.
    struct Setup
    {
        // None: the journal's own start-up, which finishes at once.
        std::optional<std::optional<double>> analyticsStartupSeconds;
        bool developmentMode = false;
    };

    LoadingRig()
        : LoadingRig(Setup{})
    {
    }
    // Scenes are only registered here and built when loaded, so a test can still prepare the
    // services between constructing the rig and calling Start().
    explicit LoadingRig(Setup setup)
        : engine(TAVRINE_CONTENT_DIR)
    {
        Common::Services::Options options;
        if (setup.analyticsStartupSeconds)
        {
            // Only the outer optional is unwrapped; an empty inner one is passed on and means a
            // start-up without an end.
            options.analyticsServiceManager = std::make_unique<SlowAnalyticsServiceManager>(
                engine.Context().clock, *setup.analyticsStartupSeconds);
        }
        options.developmentMode = setup.developmentMode;
        services = std::make_unique<Common::Services>(engine.Context(), std::move(options));
        // The lambda holds the rig's address and reads `services` only when the scene is built, so
        // the rig must stay where it is; deleting the copy operations also rules out moving it.
        engine.Scenes().RegisterScene(LoadingSceneBuilder::SCENE_NAME, [this](Engine::Scene& scene)
                                      { LoadingSceneBuilder::Build(scene, *services); });
        engine.Scenes().RegisterScene(LoadingSceneController::NEXT_SCENE_NAME,
                                      [](Engine::Scene& scene) { scene.CreateObject("Menu"); });
    }
    // The order matters: the loading scene was built on a reference to the services, so it is
    // closed first, and the services go before the engine whose context they were given. The reset
    // does nothing if a test has already released them.
    ~LoadingRig()
    {
        engine.Scenes().CloseActiveScene();
        services.reset();
    }
    LoadingRig(const LoadingRig&) = delete;
    LoadingRig& operator=(const LoadingRig&) = delete;

    // Applying the queued load at once makes the loading scene active before any frame has run, so
    // tests can look up its objects and then count frames from zero.
    void Start()
    {
        engine.Scenes().LoadSceneAsync(LoadingSceneBuilder::SCENE_NAME);
        engine.Scenes().ApplyPendingChanges();
    }
    bool MenuOpen()
    {
        const Engine::Scene* scene = engine.Scenes().ActiveScene();
        return scene != nullptr && scene->Name() == LoadingSceneController::NEXT_SCENE_NAME;
    }
    // Game time from the start to the menu's first frame; none when it does not come within `seconds`.
    std::optional<double> RunUntilMenu(double seconds = 20.0)
    {
        const double start = engine.Context().clock.GameTime();
        // The limit is turned into frames at 60 to the second, so the default 20 s allows 1200
        // frames; the time returned comes from the clock, not from this count.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0); ++frame)
        {
            engine.RunFrame();
            if (MenuOpen())
            {
                return engine.Context().clock.GameTime() - start;
            }
        }
        return std::nullopt;
    }
    // Looks through the root objects only and takes the first with that name. There must be an
    // active scene, and the object must carry a T; the reference is good only as long as that
    // scene lives.
    template <class T> T& Find(const std::string& objectName)
    {
        const Engine::Scene& scene = *engine.Scenes().ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
        {
            if (scene.Root(i).Name() == objectName)
            {
                return *scene.Root(i).GetComponent<T>();
            }
        }
        throw std::logic_error("No object " + objectName);
    }
    // Flushes first, so that records still held in memory reach the file. A file that cannot be
    // read gives an empty string, in which a search simply finds nothing. The services must still
    // exist.
    std::string Journal() const
    {
        services->AnalyticsJournal().Flush();
        return Engine::TextFile::ReadAll(engine.DataDirectory() / "analytics.jsonl").value_or("");
    }

    // Declared before `services`, so it is constructed first and destroyed last.
    HeadlessEngine engine;
    std::unique_ptr<Common::Services> services;
};

TEST(LoadingScene, EachStartIsCountedAndReportedBeforeTheMenuOpens)
{
    std::filesystem::path stored;
    // The rig can be neither copied nor moved, so it is constructed in place; the optional lets
    // the test destroy it halfway through.
    std::optional<LoadingRig> first(std::in_place);
    first->Start();
    ASSERT_TRUE(first->RunUntilMenu());
    EXPECT_NE(first->Journal().find(R"("name":"app_start","parameters":{"data":"1"})"), std::string::npos)
        << first->Journal();

    // The next start finds the first one's records.
    LoadingRig second;
    // The first services are released before their files are copied, so the copy is taken when
    // they are done with the directory. The menu is the active scene by then, and its single
    // object does not use them.
    first->services.reset();
    // The second rig already exists and may have files of its own, which the copies replace. This
    // has to happen before Start(), as the records are read while the loading scene runs.
    std::filesystem::copy(first->engine.DataDirectory(), second.engine.DataDirectory(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    first.reset();
    second.Start();
    ASSERT_TRUE(second.RunUntilMenu());
    EXPECT_NE(second.Journal().find(R"("name":"app_start","parameters":{"data":"2"})"), std::string::npos)
        << second.Journal();
    EXPECT_EQ(second.services->PersistencyManager().GeneralInfo().RunCount(), 2);
}

TEST(LoadingScene, ThePlainScreenIsDrawnFirstThenTheServicesStartBehindTheAdvancedOne)
{
    LoadingRig rig;
    rig.Start();
    auto& plain = rig.Find<Library::Scene::UI::CanvasController>("LoadingCanvas");
    auto& advanced = rig.Find<Library::Scene::UI::CanvasController>("AdvancedLoadingCanvas");
    // One frame with the plain screen must be drawn before the services begin their work, so
    // persistency is still untouched here. Two frames later the screens have changed places and
    // the services are up.
    rig.engine.RunFrame();
    EXPECT_TRUE(plain.IsShown());
    EXPECT_FALSE(advanced.IsShown());
    EXPECT_FALSE(rig.services->PersistencyManager().BasicInitialized());
    rig.engine.RunFrames(2);
    EXPECT_FALSE(plain.IsShown());
    EXPECT_TRUE(advanced.IsShown());
    EXPECT_TRUE(rig.services->PersistencyManager().BasicInitialized());
    EXPECT_TRUE(rig.services->RoughLocationProvider().Initialized());
}

TEST(LoadingScene, TheMenusThemeDecodesBehindTheScreensAfterThePlainOneIsDrawn)
{
    const auto menuTuning =
        Engine::TextFile::ReadAll(std::filesystem::path(TAVRINE_CONTENT_DIR) / "scenes" / "MenuAudio.json");
    ASSERT_TRUE(menuTuning);
    // The clip's name is taken from the shipped tuning, so another theme can be chosen there
    // without changing this test.
    const std::string theme = nlohmann::json::parse(*menuTuning).at("rootMusicClip").get<std::string>();
    LoadingRig rig;
    Engine::ResourceManager& resources = rig.engine.Context().resources;
    rig.Start();
    rig.engine.RunFrames(2);
    EXPECT_FALSE(resources.IsLoaded(theme));
    rig.engine.RunFrames(2);
    EXPECT_TRUE(resources.IsLoaded(theme));
    // With the menu not yet open, it can only be the loading scene that had the theme loaded.
    EXPECT_FALSE(rig.MenuOpen());
    // The loading screen waits for its loads: a busy machine must not starve them at low priority.
    EXPECT_FALSE(resources.BackgroundLoadingLowPriority());
    ASSERT_TRUE(rig.RunUntilMenu());
    EXPECT_TRUE(resources.IsLoaded(theme));
    EXPECT_TRUE(resources.BackgroundLoadingLowPriority());
}

// The advanced screen stays up for the tuning's 1.5 s at least, however quick the services are; slower
// services (3 s, and a few frames of loading records) add no wait of their own on top.
TEST(LoadingScene, TheAdvancedScreenStaysUpForItsLeastTimeButNoLongerThanTheServicesTake)
{
    struct Case
    {
        double analyticsSeconds;
        double menuAfterAtLeast;
        double menuAfterAtMost;
    };
    // At 0.5 s the screen's least time decides, at 3.0 s the service does. Were the two waits
    // added up, the second case would take at least 4.5 s and break its upper bound of 3.6.
    for (const Case& c : {Case{0.5, 1.5, 1.8}, Case{3.0, 3.0, 3.6}})
    {
        LoadingRig rig({.analyticsStartupSeconds = std::optional<double>(c.analyticsSeconds)});
        rig.Start();
        const std::optional<double> menuAfter = rig.RunUntilMenu();
        ASSERT_TRUE(menuAfter) << c.analyticsSeconds;
        EXPECT_GE(*menuAfter, c.menuAfterAtLeast) << c.analyticsSeconds;
        EXPECT_LE(*menuAfter, c.menuAfterAtMost) << c.analyticsSeconds;
    }
}

TEST(LoadingScene, AnAnalyticsServiceThatNeverStartsDelaysTheMenuOnlyByItsTimeLimit)
{
    // The typed empty optional fills the outer one, so the slow service is used and never
    // finishes; a plain std::nullopt would choose the journal's own start-up. Only abandoning the
    // start-up can then end the wait.
    LoadingRig rig({.analyticsStartupSeconds = std::optional<double>()});
    rig.Start();
    const std::optional<double> menuAfter = rig.RunUntilMenu();
    ASSERT_TRUE(menuAfter);
    EXPECT_GE(*menuAfter, 5.0);
    EXPECT_LE(*menuAfter, 5.5);
    // The run goes on without analytics, but its start is still counted.
    EXPECT_EQ(rig.Journal().find("app_start"), std::string::npos) << rig.Journal();
    EXPECT_EQ(rig.services->PersistencyManager().GeneralInfo().RunCount(), 1);
}

TEST(LoadingScene, BackQuitsAtAnyPointOfTheSequence)
{
    // Back comes before the first frame, around the change of screens, and after 60 frames, when
    // the advanced screen is still within its least time. Each round has its own rig, so an
    // earlier quit request cannot satisfy a later check.
    for (const int framesBeforeBack : {0, 2, 60})
    {
        LoadingRig rig;
        rig.Start();
        rig.engine.RunFrames(framesBeforeBack);
        ASSERT_FALSE(rig.MenuOpen());
        rig.engine.Input().RequestBack();
        rig.engine.RunFrame();
        EXPECT_TRUE(rig.engine.Settings().QuitRequested()) << framesBeforeBack;
    }
}

TEST(LoadingScene, AGameLeftSetUpFromBeforeIsReportedAndTheStartGoesOn)
{
    // Declared before the rig because the game set up below keeps to the address of one of these
    // levels, which must outlive the services.
    const auto levels = Game::Level::LevelCatalogue::CreateLevels();
    LoadingRig rig;
    rig.services->GameCharacteristic().SetupGame(&levels.front(), Game::General::GameDifficulty::Easy,
                                                 Game::General::GameMode::Sustained);
    rig.Start();
    ASSERT_TRUE(rig.RunUntilMenu());
    EXPECT_NE(rig.Journal().find("Unexpected static context"), std::string::npos) << rig.Journal();
}

TEST(Services, AStageLeftOutFailsOutsideDevelopmentModeAndIsCompletedInIt)
{
    {
        LoadingRig installed;
        // EXPECT_THROW checks only the exception's type, so the inner handler compares the message
        // and rethrows.
        EXPECT_THROW(
            {
                try
                {
                    installed.services->VerifyInitialization();
                }
                catch (const Library::Utils::InvalidOperationException& failure)
                {
                    EXPECT_STREQ(failure.what(), "Localization manager initialization not performed.");
                    throw;
                }
            },
            Library::Utils::InvalidOperationException);
    }
    LoadingRig fromBuildTree({.analyticsStartupSeconds = std::nullopt, .developmentMode = true});
    fromBuildTree.services->VerifyInitialization();
    EXPECT_TRUE(fromBuildTree.services->LocalizationManager().Initialized());
    EXPECT_TRUE(fromBuildTree.services->LevelRegistry().Initialized());
    EXPECT_TRUE(fromBuildTree.services->PersistencyManager().Initialized());
    EXPECT_TRUE(fromBuildTree.services->RoughLocationProvider().Initialized());
    // Each registered level must have its specification, or the two counts would differ.
    EXPECT_EQ(fromBuildTree.services->LevelSpecifications().size(),
              static_cast<std::size_t>(fromBuildTree.services->LevelRegistry().LevelsCount()));
    EXPECT_TRUE(fromBuildTree.services->AnalyticsServiceManager().InitializationFinished());
    // Once complete, checking again changes nothing.
    fromBuildTree.services->VerifyInitialization();
}

TEST(Services, AGameStartedDirectlyKeepsTheAnalyticsJournal)
{
    // The empty braces leave the outer optional unset, so the journal's own start-up is used;
    // VerifyInitialization() then takes the place of the loading scene.
    LoadingRig direct({.analyticsStartupSeconds = {}, .developmentMode = true});
    direct.services->VerifyInitialization();
    direct.services->AnalyticsTracker().ReportCustomEvent("game_stats", "level 1");
    const std::string journal = direct.Journal();
    // The fresh profile's missing records are reported as after the loading screen, then the game's events.
    EXPECT_NE(journal.find(R"("name":"warn_persist_read")"), std::string::npos) << journal;
    EXPECT_NE(journal.find(R"("name":"game_stats","parameters":{"data":"level 1"})"), std::string::npos)
        << journal;
}

} // namespace
} // namespace Korvale::Tavrine::Loading

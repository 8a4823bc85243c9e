/*
 * Runs the start-up as two chained coroutine tasks on the component's owner. The constructor
 * checks the wiring and brings up the basic services, Start prepares the screens and launches
 * RunStart, and RunStart hands over to RunMainLoading once InitializeAdvanced has returned. Both
 * tasks wait for two frame ends after their screen is shown, so that it can be drawn before the
 * heavier work begins. A failure in the long service stage is logged and reported, and the run
 * still goes on to the menu.
 */
#include "loading/LoadingSceneController.h"

#include "common/EngineInitialization.h"
#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"
#include "engine/input/Input.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "game/general/GameCharacteristic.h"
#include "library/ads/IAdsManager.h"
#include "library/analytics/AnalyticsServiceStartup.h"
#include "library/analytics/ISocialSdkManager.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <string>

namespace Korvale::Tavrine::Loading
{

using Library::Scene::UI::CanvasController;

namespace
{
// A remainder this small is not worth a frame's wait.
constexpr float MIN_WAITED_REMAINDER = 0.001F;
} // namespace

LoadingSceneController::LoadingSceneController(Engine::EngineContext& engineContext,
                                               const Wiring& sceneWiring)
    : context(engineContext)
    , wiring(sceneWiring)
{
    using Library::Utils::ExceptionUtils;
    // These pointers are dereferenced later without another check, services already at the end of
    // this constructor.
    ExceptionUtils::AssertArgumentNotNull(wiring.services, "services");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingCanvas, "loadingCanvas");
    ExceptionUtils::AssertArgumentNotNull(wiring.advancedLoadingCanvas, "advancedLoadingCanvas");
    Common::EngineInitialization::Initialize(context);
    wiring.services->InitializeBasic();
}

void LoadingSceneController::Start()
{
    wiring.loadingCanvas->Initialize();
    wiring.advancedLoadingCanvas->Initialize();
    wiring.loadingCanvas->Show();
    wiring.advancedLoadingCanvas->Hide();
    Owner().StartTask(RunStart());
}

void LoadingSceneController::PerformFrameUpdate()
{
    if (context.input.BackRequested())
    {
        context.settings.Quit();
    }
}

Engine::Task LoadingSceneController::RunStart()
{
    // The plain loading screen is drawn at least once before the services take their time.
    co_await Engine::EndOfFrame{};
    co_await Engine::EndOfFrame{};
    if (!wiring.menuMusicClip.empty())
    {
        // Asked for before InitializeAdvanced and not awaited, so the load can go on beside the
        // service stages; a clip that is late does not hold the sequence up.
        context.resources.LoadAsync<Engine::AudioClip>(wiring.menuMusicClip);
    }
    wiring.services->InitializeAdvanced();
    wiring.loadingCanvas->Hide();
    Owner().StartTask(RunMainLoading());
}

Engine::Task LoadingSceneController::RunMainLoading()
{
    Common::Services& services = *wiring.services;
    wiring.advancedLoadingCanvas->Show();
    co_await Engine::EndOfFrame{};
    co_await Engine::EndOfFrame{};

    // Taken after the two frames above, so they do not count towards the least time, while the
    // service stages below do.
    const double startTime = context.clock.GameTime();
    services.AnalyticsServiceManager().StartInitialization();
    // A service that never finishes its start-up must not hold the game on its loading screen.
    co_await Library::Analytics::AnalyticsServiceStartup::WaitForInitialization(
        services.AnalyticsServiceManager(), context.clock, wiring.analyticsStartupTimeLimit);
    services.AnalyticsTracker().Initialize();
    services.AdsManager().Initialize();
    services.SocialSdkManager().StartInitialization();
    try
    {
        co_await services.InitializeTimeConsuming();
    }
    catch (const std::exception& failure)
    {
        // The menu then refuses to open with the missing stage's own message.
        context.log.Write(Engine::LogLevel::Error,
                          std::string("The game's start-up failed: ") + failure.what());
        services.AnalyticsTracker().ReportException(failure);
    }

    // The handler above does not end the task, and persistency may be what failed, so the run is
    // counted only if the record is there. The event carries the count after the increment: a
    // stored 4 becomes 5 and is reported as 5.
    if (services.PersistencyManager().Initialized())
    {
        Common::Persistency::Model::GeneralPersistentInfo& general =
            services.PersistencyManager().GeneralInfo();
        general.SetRunCount(general.RunCount() + 1);
        services.PersistencyManager().UpdateGeneralInfoAsync();
        services.AnalyticsTracker().ReportCustomEvent(ANALYTICS_APP_START_EVENT_NAME,
                                                      std::to_string(general.RunCount()));
    }
    // This is only reported; the start-up goes on to the menu either way.
    if (services.GameCharacteristic().IsGameSet())
    {
        services.AnalyticsTracker().ReportArbitraryError(UNEXPECTED_STATIC_CONTEXT_ERROR_TEXT);
    }

    const auto elapsed = static_cast<float>(context.clock.GameTime() - startTime);
    if (wiring.minAdvancedLoadingTime > elapsed)
    {
        // With a least time of 3 seconds and 1.2 elapsed, 1.8 are left to wait. A negative elapsed
        // time counts as 0, so the wait is never longer than the least time itself.
        const float remainder = wiring.minAdvancedLoadingTime - std::max(0.0F, elapsed);
        if (remainder > MIN_WAITED_REMAINDER)
        {
            co_await Engine::WaitForSeconds{remainder};
        }
    }

    Common::EngineInitialization::FinishStartUp(context);
    // Set before the load is requested, so NextSceneRequested() is already true while the menu
    // loads.
    nextSceneRequested = true;
    const auto load = context.scenes.LoadSceneAsync(NEXT_SCENE_NAME);
    co_await Engine::WaitUntilDone{*load};
}

} // namespace Korvale::Tavrine::Loading

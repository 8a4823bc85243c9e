#pragma once

// Brings the game up: applies the engine settings, initialises the services stage by stage behind
// the two loading screens (a plain one drawn at least once, then the one shown while the services
// start), decodes the menu's music beside them, counts the run and reports the start, keeps the
// loading screen up for a least time and then opens the menu, from which on asynchronous loads run at
// low priority. The back key quits at any point.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "library/analytics/AnalyticsServiceStartup.h"

#include <string>

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Library::Scene::UI
{
class CanvasController;
}

namespace Korvale::Tavrine::Loading
{

class LoadingSceneController final : public Engine::Component, public Engine::IFrameUpdater
{
public:
    static constexpr const char* ANALYTICS_APP_START_EVENT_NAME = "app_start";
    static constexpr const char* UNEXPECTED_STATIC_CONTEXT_ERROR_TEXT = "Unexpected static context";
    static constexpr const char* NEXT_SCENE_NAME = "MenuScene";

    struct Wiring
    {
        Common::Services* services = nullptr;
        Library::Scene::UI::CanvasController* loadingCanvas = nullptr;
        Library::Scene::UI::CanvasController* advancedLoadingCanvas = nullptr;
        // Seconds of game time the advanced loading screen stays up at least.
        float minAdvancedLoadingTime = 0.0F;
        // Seconds of real time the analytics service's start-up may take before the run goes on
        // without analytics.
        float analyticsStartupTimeLimit = Library::Analytics::AnalyticsServiceStartup::TIME_LIMIT;
        // The clip the menu plays first, loaded asynchronously once the plain screen is drawn; the
        // menu takes it from the resource cache, or starts it when it arrives. Empty: none.
        std::string menuMusicClip;
    };

    // Missing wiring is an argument-null failure naming it. Applies the engine settings and
    // initialises localization at once.
    LoadingSceneController(Engine::EngineContext& context, const Wiring& wiring);

    // Before the first frame: shows the plain loading screen and starts the sequence.
    void Start();
    void PerformFrameUpdate() override;

    // The sequence has asked for the menu.
    bool NextSceneRequested() const { return nextSceneRequested; }

private:
    Engine::Task RunStart();
    Engine::Task RunMainLoading();

    Engine::EngineContext& context;
    Wiring wiring;
    bool nextSceneRequested = false;
};

} // namespace Korvale::Tavrine::Loading

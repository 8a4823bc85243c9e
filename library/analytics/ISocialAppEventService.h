#pragma once

// The social service that takes the app events: it must be initialised before it takes any, and it
// may hide the game (a login screen, a share dialog). It answers on the main thread.

#include "library/analytics/AnalyticsParameter.h"

#include <functional>
#include <span>
#include <string_view>

namespace Korvale::Library::Analytics
{

class ISocialAppEventService
{
public:
    // The service's standard events and parameters.
    static constexpr const char* LEVEL_ACHIEVED_EVENT_NAME = "level_achieved";
    static constexpr const char* LEVEL_PARAMETER_NAME = "level";
    static constexpr const char* TUTORIAL_COMPLETION_EVENT_NAME = "tutorial_completion";
    static constexpr const char* SUCCESS_PARAMETER_NAME = "success";

    virtual ~ISocialAppEventService() = default;

    virtual bool IsInitialized() const = 0;
    // `onInitialized` is called once the initialisation has ended, whether it succeeded
    // (IsInitialized tells); `onShownChanged` whenever the service hides (false) or shows (true) the
    // game.
    virtual void Initialize(std::function<void()> onInitialized,
                            std::function<void(bool shown)> onShownChanged) = 0;
    virtual void ActivateApp() = 0;
    virtual void LogAppEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) = 0;
};

} // namespace Korvale::Library::Analytics

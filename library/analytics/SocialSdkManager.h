#pragma once

// Reports the social service's standard app events, and turns its failures (a failed initialisation,
// the game hidden unexpectedly) into analytics error events; none of them stops the game.

#include "library/analytics/ISocialSdkManager.h"

namespace Korvale::Library::Analytics
{

class IAnalyticsTracker;
class ISocialAppEventService;

class SocialSdkManager final : public ISocialSdkManager
{
public:
    static constexpr const char* INITIALIZATION_FAILED_ERROR_TEXT = "Social SDK initialization failed.";
    static constexpr const char* UNEXPECTED_HIDE_ERROR_TEXT = "Social SDK unexpectedly hid the game.";

    // Missing arguments are argument-null failures naming them; both must outlive the manager.
    SocialSdkManager(ISocialAppEventService* socialService, IAnalyticsTracker* analyticsTracker);

    // Reports the app's activation once the service is initialised (at once when it already is).
    void StartInitialization() override;
    // Only once the service is initialised: its tutorial-completion event with success 1.
    void ReportTutorialComplete() override;
    // Only once the service is initialised: its level-achieved event with the number as decimal text.
    void ReportLevelWin(int number) override;

private:
    void HandleInitialized();
    void HandleShownChanged(bool shown);

    ISocialAppEventService* socialService;
    IAnalyticsTracker* analyticsTracker;
};

} // namespace Korvale::Library::Analytics

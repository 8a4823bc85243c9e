#pragma once

// The social app-event service of this platform: a local layer of our own that writes the app events
// into the analytics journal and sends nothing anywhere. It initialises at once and never hides the
// game.

#include "library/analytics/ISocialAppEventService.h"

namespace Korvale::Library::Analytics
{

class AnalyticsJournal;

class JournalSocialAppEventService final : public ISocialAppEventService
{
public:
    static constexpr const char* APP_EVENT_RECORD_TYPE = "app_event";
    static constexpr const char* APP_ACTIVATED_EVENT_NAME = "app_activated";

    // A missing journal is an argument-null failure naming `journal`.
    explicit JournalSocialAppEventService(AnalyticsJournal* journal);

    bool IsInitialized() const override { return initialized; }
    void Initialize(std::function<void()> onInitialized,
                    std::function<void(bool shown)> onShownChanged) override;
    // {"type":"app_event","name":"app_activated","parameters":{}}
    void ActivateApp() override;
    // {"type":"app_event","name":…,"parameters":{…}}; nothing before the initialisation.
    void LogAppEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) override;

private:
    AnalyticsJournal* journal;
    bool initialized = false;
};

} // namespace Korvale::Library::Analytics

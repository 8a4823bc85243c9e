#pragma once

// The analytics and crash-reporting service of this platform: a local layer of our own that writes
// what the game reports into the analytics journal and sends nothing anywhere. Collection starts off,
// as the tracker turns it on once it knows the service is available.

#include "library/analytics/IAnalyticsService.h"

namespace Korvale::Library::Analytics
{

class AnalyticsJournal;

class JournalAnalyticsService final : public IAnalyticsService
{
public:
    static constexpr const char* EVENT_RECORD_TYPE = "event";
    static constexpr const char* USER_PROPERTY_RECORD_TYPE = "user_property";
    static constexpr const char* EXCEPTION_RECORD_TYPE = "exception";

    // A missing journal is an argument-null failure naming `journal`.
    explicit JournalAnalyticsService(AnalyticsJournal* journal);

    bool AnalyticsCollectionEnabled() const { return collectionEnabled; }
    void SetAnalyticsCollectionEnabled(bool enabled) override { collectionEnabled = enabled; }
    // {"type":"event","name":…,"parameters":{…}}
    void LogEvent(std::string_view eventName, std::span<const AnalyticsParameter> parameters) override;
    // {"type":"user_property","name":…,"value":…}
    void SetUserProperty(std::string_view name, std::string_view value) override;
    // {"type":"exception","name":<the failure's type>,"description":<its full text>}
    void RecordException(const std::exception& exception) override;

private:
    AnalyticsJournal* journal;
    bool collectionEnabled = false;
};

} // namespace Korvale::Library::Analytics

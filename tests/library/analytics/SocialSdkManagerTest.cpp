/*
 * Checks how the social SDK manager gates app events on its service's initialisation and turns the
 * service's failures into error reports. The first test uses the real journal-backed service and
 * reads its records back; the second uses a scripted service and fires its callbacks by hand. The
 * tracker is a strict mock, so an error report that a test does not expect fails it.
 */
#include "library/analytics/SocialSdkManager.h"

#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/JournalSocialAppEventService.h"
#include "support/MockAnalyticsTracker.h"
#include "support/TemporaryDirectory.h"
#include "tests/library/analytics/JournalReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvale::Library::Analytics
{
namespace
{

using Testing::MockAnalyticsTracker;
using testing::StrictMock;

TEST(SocialSdkManager, RecordsTheActivationAndTheStandardEventsOnceInitialised)
{
    Testing::TemporaryDirectory data;
    AnalyticsJournal journal(data.Path() / AnalyticsJournal::FILE_NAME, nullptr);
    JournalSocialAppEventService service(&journal);
    StrictMock<MockAnalyticsTracker> tracker;
    SocialSdkManager social(&service, &tracker);

    // Events before the initialisation are dropped, not kept for later: neither this level 1 nor
    // the tutorial appears in the lines below.
    social.ReportLevelWin(1);
    social.ReportTutorialComplete();
    journal.Flush();
    EXPECT_FALSE(std::filesystem::exists(journal.FilePath())) << "an event before the initialisation";

    // The journal service finishes at once, so the activation is recorded before the next two
    // events.
    social.StartInitialization();
    social.ReportLevelWin(12);
    social.ReportTutorialComplete();
    // A later start finds the service initialised and activates at once.
    social.StartInitialization();

    journal.Flush();
    std::vector<std::string> lines;
    for (const auto& record : Testing::ReadJournal(journal.FilePath()))
    {
        lines.push_back(record.dump());
    }
    // The level is written as text and the tutorial's success as a number. The fourth line comes
    // from the second start.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         R"({"type":"app_event","name":"app_activated","parameters":{}})",
                         R"({"type":"app_event","name":"level_achieved","parameters":{"level":"12"}})",
                         R"({"type":"app_event","name":"tutorial_completion","parameters":{"success":1}})",
                         R"({"type":"app_event","name":"app_activated","parameters":{}})",
                     }));
}

// A social service that fails as the real ones can: its initialisation, or by hiding the game.
class FailingSocialService final : public ISocialAppEventService
{
public:
    // Stays false even after the initialized callback has run, which is how a failed
    // initialisation looks to the manager.
    bool IsInitialized() const override { return false; }
    void Initialize(std::function<void()> onInitialized, std::function<void(bool)> onShownChanged) override
    {
        // Keeps the callbacks instead of calling them, so the test chooses when the service
        // answers.
        initialized = std::move(onInitialized);
        shownChanged = std::move(onShownChanged);
    }
    void ActivateApp() override { ++activations; }
    void LogAppEvent(std::string_view, std::span<const AnalyticsParameter>) override { ++events; }

    std::function<void()> initialized;
    std::function<void(bool)> shownChanged;
    int activations = 0;
    int events = 0;
};

TEST(SocialSdkManager, ReportsTheServicesFailuresAsErrorEvents)
{
    FailingSocialService service;
    StrictMock<MockAnalyticsTracker> tracker;
    SocialSdkManager social(&service, &tracker);
    social.StartInitialization();
    ASSERT_TRUE(service.initialized && service.shownChanged);

    EXPECT_CALL(tracker, ReportArbitraryError(std::string_view("Social SDK initialization failed.")));
    // The callback only says that the service is done. The manager has to ask IsInitialized to
    // learn that it failed.
    service.initialized();
    EXPECT_CALL(tracker, ReportArbitraryError(std::string_view("Social SDK unexpectedly hid the game.")));
    service.shownChanged(false);
    // Being shown again is normal, so the strict mock must see no report for it.
    service.shownChanged(true);

    social.ReportLevelWin(2);
    social.ReportTutorialComplete();
    // After a failed initialisation the app is not activated, and the events are dropped as they
    // are before one.
    EXPECT_EQ(service.activations, 0);
    EXPECT_EQ(service.events, 0);
}

} // namespace
} // namespace Korvale::Library::Analytics

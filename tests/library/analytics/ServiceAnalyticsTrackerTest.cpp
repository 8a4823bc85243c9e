/*
 * Follows reports from the tracker through the service manager into the journal file and compares
 * the JSON lines that arrive. A report passes two gates: its arguments are checked first, then it
 * is dropped unless the tracker is enabled. Enabling takes two calls in order, the manager's
 * StartInitialization and then the tracker's Initialize. The rough location is kept even while the
 * tracker is silent, because the start reports from it whether ads may be personalised.
 */
#include "library/analytics/ServiceAnalyticsTracker.h"

#include "library/analytics/AnalyticsJournal.h"
#include "library/analytics/AnalyticsServiceManager.h"
#include "library/analytics/DisabledAnalyticsServiceManager.h"
#include "library/utils/Exceptions.h"
#include "support/TemporaryDirectory.h"
#include "tests/library/analytics/JournalReader.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Korvale::Library::Analytics
{
namespace
{

using Testing::ReadJournal;
using Strings = std::vector<std::string>;
using Texts = std::vector<std::string_view>;

// The tracker as the game ships it: over the local service, writing to a journal in a fresh data
// directory.
class ServiceAnalyticsTrackerTest : public testing::Test
{
protected:
    // Returns the whole journal so far, not just what is new since the last call. The flush comes
    // first because appended lines may still be queued.
    std::vector<std::string> Lines()
    {
        journal.Flush();
        std::vector<std::string> lines;
        for (const auto& record : ReadJournal(journal.FilePath()))
        {
            lines.push_back(record.dump());
        }
        return lines;
    }

    // The order matters: Initialize throws while the manager's start-up is unfinished.
    void StartService()
    {
        manager.StartInitialization();
        tracker.Initialize();
    }

    // Each member uses the one declared before it. Destruction runs the other way, so the journal
    // writes its last lines while its directory still exists.
    Testing::TemporaryDirectory data;
    AnalyticsJournal journal{data.Path() / AnalyticsJournal::FILE_NAME, nullptr};
    AnalyticsServiceManager manager{&journal};
    ServiceAnalyticsTracker tracker{&manager};
};

// The checks come before the enabled test: a faulty call fails even while nothing would be sent.
TEST_F(ServiceAnalyticsTrackerTest, ChecksEveryReportBeforeItKnowsWhetherToSendIt)
{
    // A faulty call with the parameter name and message that its exception must carry.
    struct Case
    {
        const char* what;
        std::function<void(ServiceAnalyticsTracker&)> call;
        const char* paramName;
        const char* message;
    };
    const char* blank = "Argument cannot be null or whitespace.";
    const std::vector<Case> cases = {
        {"blank name, parameters", [](auto& t) { t.ReportCustomEvent(" ", Texts{"a"}, Texts{"b"}); },
         "eventName", blank},
        {"two names, one value",
         [](auto& t) {
             t.ReportCustomEvent("e", Texts{"a", "b"}, Texts{"1"});
         },
         "paramNames", ServiceAnalyticsTracker::PARAMETER_COUNTS_DIFFER_MESSAGE},
        {"no parameters", [](auto& t) { t.ReportCustomEvent("e", Texts{}, Texts{}); }, "paramNames",
         ServiceAnalyticsTracker::NO_PARAMETERS_MESSAGE},
        {"more parameters than a service takes",
         [](auto& t)
         {
             // One parameter more than the limit, with equal counts of names and values, so that
             // only the limit can refuse the call.
             const Texts many(ServiceAnalyticsTracker::MAX_PARAMETERS + 1, "p");
             t.ReportCustomEvent("e", many, many);
         },
         "paramNames", ServiceAnalyticsTracker::TOO_MANY_PARAMETERS_MESSAGE},
        {"empty name", [](auto& t) { t.ReportCustomEvent(""); }, "eventName", blank},
        {"blank name, number", [](auto& t) { t.ReportCustomEvent("\t", std::int64_t{3}); }, "eventName",
         blank},
        {"blank name, data", [](auto& t) { t.ReportCustomEvent(" ", std::string_view("d")); }, "eventName",
         blank},
        {"blank data", [](auto& t) { t.ReportCustomEvent("e", std::string_view("")); }, "data", blank},
        {"blank error", [](auto& t) { t.ReportArbitraryError("  "); }, "errorText", blank},
    };
    // The same faults run before and after the start. The start stays in force for the second
    // round, as the fixture is shared by both.
    for (const bool started : {false, true})
    {
        if (started)
        {
            StartService();
        }
        for (const Case& c : cases)
        {
            SCOPED_TRACE(std::string(c.what) + (started ? ", started" : ", not started"));
            try
            {
                c.call(tracker);
                ADD_FAILURE() << "the call was accepted";
            }
            catch (const Utils::ArgumentException& failure)
            {
                EXPECT_EQ(failure.ParamName(), c.paramName);
                EXPECT_STREQ(failure.what(), c.message);
            }
        }
    }
    // Only what the start itself reports.
    EXPECT_EQ(Lines(), (Strings{R"({"type":"user_property","name":"allow_personalized_ads","value":"NO"})"}));
}

TEST_F(ServiceAnalyticsTrackerTest, DropsSoundReportsSilentlyUntilTheServiceIsKnownToBeAvailable)
{
    tracker.ReportCustomEvent("app_start", std::string_view("1"));
    tracker.ReportArbitraryError("Unexpected static context");
    // Nothing is sent for this, but the value is remembered, as the last check of the test shows.
    tracker.UpdateRoughLocation(false);
    manager.StartInitialization();
    // A finished manager alone is not enough: without Initialize the tracker stays disabled and
    // drops this report too.
    tracker.ReportCustomEvent("level_start");
    EXPECT_FALSE(tracker.Enabled());
    EXPECT_TRUE(Lines().empty());
    EXPECT_FALSE(tracker.EuOrUnknownLocation());
}

TEST_F(ServiceAnalyticsTrackerTest, WritesEveryKindOfReportOnceEnabled)
{
    StartService();
    tracker.ReportCustomEvent("level_win", Texts{"level", "mode"}, Texts{"3", "Sustained"});
    tracker.ReportCustomEvent("menu_opened");
    // A single number is stored under the key "value", a single text under "data".
    tracker.ReportCustomEvent("run_count", std::int64_t{12});
    tracker.ReportCustomEvent("app_start", std::string_view("2"));
    // An error text has no record type of its own; it becomes an event named "err". An exception
    // does get its own type, with the class name repeated in front of its message.
    tracker.ReportArbitraryError("Consent status update error.");
    tracker.ReportException(Utils::ArgumentNullException("levelInfo"));
    // The last three literals join into one record. The final one needs the delimiter x because
    // its text contains a closing parenthesis followed by a quote, which would end a plain raw
    // string.
    EXPECT_EQ(Lines(),
              (Strings{
                  R"({"type":"user_property","name":"allow_personalized_ads","value":"NO"})",
                  R"({"type":"event","name":"level_win","parameters":{"level":"3","mode":"Sustained"}})",
                  R"({"type":"event","name":"menu_opened","parameters":{}})",
                  R"({"type":"event","name":"run_count","parameters":{"value":12}})",
                  R"({"type":"event","name":"app_start","parameters":{"data":"2"}})",
                  R"({"type":"event","name":"err","parameters":{"data":"Consent status update error."}})",
                  R"({"type":"exception","name":"Korvale::Library::Utils::ArgumentNullException",)"
                  R"("description":"Korvale::Library::Utils::ArgumentNullException: Value cannot be )"
                  R"x(null. (Parameter 'levelInfo')"})x",
              }));
}

TEST_F(ServiceAnalyticsTrackerTest, TellsTheServiceWhetherAdsMayBePersonalised)
{
    EXPECT_TRUE(tracker.EuOrUnknownLocation());
    // Set before the start, this makes the first line YES instead of the NO that an unknown
    // location gives. The two later updates are each written as they come.
    tracker.UpdateRoughLocation(false);
    StartService();
    tracker.UpdateRoughLocation(true);
    tracker.UpdateRoughLocation(false);
    EXPECT_EQ(Lines(), (Strings{
                           R"({"type":"user_property","name":"allow_personalized_ads","value":"YES"})",
                           R"({"type":"user_property","name":"allow_personalized_ads","value":"NO"})",
                           R"({"type":"user_property","name":"allow_personalized_ads","value":"YES"})",
                       }));
}

TEST_F(ServiceAnalyticsTrackerTest, InitialisesOnceAfterTheServicesStartUpHasFinished)
{
    try
    {
        tracker.Initialize();
        FAIL() << "initialised before the service's start-up finished";
    }
    catch (const Utils::InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Initialization not finished.");
    }
    // The failed attempt above does not use up the single initialisation, so starting in the right
    // order still works.
    StartService();
    EXPECT_TRUE(tracker.Enabled());
    try
    {
        tracker.Initialize();
        FAIL() << "initialised twice";
    }
    catch (const Utils::InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Already initialized.");
    }
    EXPECT_THROW(ServiceAnalyticsTracker(nullptr), Utils::ArgumentNullException);
}

TEST_F(ServiceAnalyticsTrackerTest, AnUnavailableServiceKeepsTheTrackerSilentForTheRun)
{
    DisabledAnalyticsServiceManager disabled;
    ServiceAnalyticsTracker silent(&disabled);
    disabled.StartInitialization();
    // Initialising over an unavailable service is no error. The later calls must cope with a
    // manager that has no service to offer.
    silent.Initialize();
    silent.ReportCustomEvent("app_start", std::string_view("1"));
    silent.UpdateRoughLocation(false);
    EXPECT_FALSE(silent.Enabled());
    journal.Flush();
    EXPECT_FALSE(std::filesystem::exists(journal.FilePath()));

    // A start-up abandoned for taking too long counts as unavailable too.
    manager.AbandonInitialization();
    tracker.Initialize();
    tracker.ReportCustomEvent("app_start", std::string_view("1"));
    EXPECT_FALSE(tracker.Enabled());
    journal.Flush();
    // The journal creates its file with the first line it writes, so a missing file shows that
    // nothing was reported.
    EXPECT_FALSE(std::filesystem::exists(journal.FilePath()));
}

} // namespace
} // namespace Korvale::Library::Analytics

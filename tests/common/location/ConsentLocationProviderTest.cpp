/*
 * Checks two providers that tell analytics and the ads callback whether the user is in the EU or
 * at an unknown location. Both pass on the stored answer in Initialize, which may be called only
 * once. The consent provider then asks its consent service, and an accepted answer updates the
 * user record, requests a save, and reaches the tracker and the callback; the disabled provider
 * stops after the stored answer. The tests share one user record, a mocked persistency manager and
 * tracker, and a list of the values the callback received.
 */
#include "common/location/ConsentLocationProvider.h"

#include "common/location/DisabledLocationProvider.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/UserPersistentInfo.h"
#include "library/location/IConsentInfoUpdateListener.h"
#include "library/location/IConsentService.h"
#include "library/location/LocalConsentService.h"
#include "library/utils/Exceptions.h"
#include "support/MockAnalyticsTracker.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Tavrine::Common::Location
{
namespace
{

using Library::Location::ConsentStatus;
using Persistency::Model::UserPersistentInfo;
using testing::InSequence;
using testing::NiceMock;
using testing::ReturnRef;
using testing::StrictMock;

// The tests rely on UserInfo and UpdateUserInfoAsync; the other methods are mocked to fill out the
// interface.
class MockPersistencyManager : public Persistency::IPersistencyManager
{
public:
    MOCK_METHOD(bool, BasicInitialized, (), (const, override));
    MOCK_METHOD(bool, Initialized, (), (const, override));
    MOCK_METHOD(Persistency::Model::GeneralPersistentInfo&, GeneralInfo, (), (override));
    MOCK_METHOD(UserPersistentInfo&, UserInfo, (), (override));
    MOCK_METHOD(Persistency::Model::LevelPersistentInfo&, GetLevelInfo, (std::string_view), (override));
    MOCK_METHOD(Persistency::Model::AggregateModel&, AggregateModel, (), (override));
    MOCK_METHOD(void, BasicInitialize, (), (override));
    MOCK_METHOD(Engine::Task, Initialize, (), (override));
    MOCK_METHOD(void, UpdateGeneralInfoAsync, (), (override));
    MOCK_METHOD(void, UpdateUserInfoAsync, (), (override));
    MOCK_METHOD(void, UpdateLevelInfoAsync, (std::string_view), (override));
    MOCK_METHOD(const std::vector<Persistency::StorageProblem>&, StorageProblems, (), (const, override));
    MOCK_METHOD(Library::Utils::Event<const Persistency::StorageProblem&>&, StorageProblemAdded, (),
                (override));
};

// A consent service that keeps the request, so the test answers it as the real services can.
class ScriptedConsentService final : public Library::Location::IConsentService
{
public:
    void RequestConsentInfoUpdate(const std::vector<std::string>& ids,
                                  Library::Location::IConsentInfoUpdateListener& requestListener) override
    {
        publisherIds = ids;
        // Kept as a plain pointer, so the provider that asked must still be alive when a test
        // answers through it.
        listener = &requestListener;
    }
    bool IsRequestLocationInEeaOrUnknown() const override { return inEeaOrUnknown; }

    std::vector<std::string> publisherIds;
    Library::Location::IConsentInfoUpdateListener* listener = nullptr;
    // Read separately from the status, so a test sets it before it calls the listener.
    bool inEeaOrUnknown = true;
};

class ConsentLocationProviderTest : public testing::Test
{
protected:
    // UserInfo returns a reference, for which the mock has no default value of its own, so it is
    // given the fixture's record. Tests set that record up and inspect it directly.
    ConsentLocationProviderTest() { ON_CALL(persistency, UserInfo()).WillByDefault(ReturnRef(user)); }

    // The provider is constructed directly in the caller's variable, with no copy or move, so an
    // address taken from it stays valid. The callback writes into the fixture, which outlives the
    // provider.
    ConsentLocationProvider Provider(Library::Location::IConsentService& service)
    {
        return ConsentLocationProvider("pub-test", &service, &persistency, &tracker,
                                       [this](bool euOrUnknown) { adsLocations.push_back(euOrUnknown); });
    }

    UserPersistentInfo user;
    // Lets calls without an expectation pass quietly, so a test that forbids a save has to say so
    // with Times(0).
    NiceMock<MockPersistencyManager> persistency;
    // Fails on a call that no expectation covers, so each update and error report has to be
    // announced by the test.
    StrictMock<Testing::MockAnalyticsTracker> tracker;
    // Every value the callback received, in order, so it shows repeated calls as well as the last
    // answer.
    std::vector<bool> adsLocations;
};

// A stored "not in the consent region" makes the first ad requests personalised, before any answer.
TEST_F(ConsentLocationProviderTest, PassesTheStoredAnswerAtOnceThenAsksForTheOnePublisher)
{
    // A new user record holds true, so storing false tells the stored answer from the default.
    user.SetEuOrUnknownLocation(false);
    ScriptedConsentService service;
    ConsentLocationProvider provider = Provider(service);
    EXPECT_CALL(tracker, UpdateRoughLocation(false));
    provider.Initialize();
    EXPECT_TRUE(provider.Initialized());
    EXPECT_EQ(adsLocations, std::vector<bool>{false});
    EXPECT_EQ(service.publisherIds, std::vector<std::string>{"pub-test"});
    ASSERT_NE(service.listener, nullptr);

    try
    {
        // The tracker expectation above allows one call, so a second Initialize that sent the
        // location again before throwing would fail as well.
        provider.Initialize();
        FAIL() << "initialised twice";
    }
    catch (const Library::Utils::InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), "Already initialized.");
    }
}

TEST_F(ConsentLocationProviderTest, StoresWritesAndPassesOnTheAnswerToAnUnknownStatus)
{
    user.SetEuOrUnknownLocation(false);
    ScriptedConsentService service;
    ConsentLocationProvider provider = Provider(service);
    EXPECT_CALL(tracker, UpdateRoughLocation(false));
    provider.Initialize();

    service.inEeaOrUnknown = true;
    {
        // The save must be requested before the tracker hears the new answer. The sequence covers
        // only the expectations made inside this block.
        InSequence inOrder;
        EXPECT_CALL(persistency, UpdateUserInfoAsync());
        EXPECT_CALL(tracker, UpdateRoughLocation(true));
    }
    // With an unknown status the provider takes the service's location flag, so the stored false
    // becomes true and the callback receives a second value.
    service.listener->OnConsentInfoUpdated(ConsentStatus::UNKNOWN);
    EXPECT_TRUE(user.EuOrUnknownLocation());
    EXPECT_EQ(adsLocations, (std::vector<bool>{false, true}));
}

TEST_F(ConsentLocationProviderTest, AnUnexpectedStatusOrAFailureIsReportedAndChangesNothing)
{
    ScriptedConsentService service;
    ConsentLocationProvider provider = Provider(service);
    EXPECT_CALL(tracker, UpdateRoughLocation(true));
    provider.Initialize();
    // The opposite of the stored true, so if the provider took this answer despite the status, the
    // checks at the end would show it.
    service.inEeaOrUnknown = false;
    EXPECT_CALL(persistency, UpdateUserInfoAsync()).Times(0);

    // The number in the message is the numeric value of the status, so renumbering the enum would
    // break these two expectations.
    EXPECT_CALL(tracker, ReportArbitraryError(std::string_view("Unexpected consent status: 2")));
    service.listener->OnConsentInfoUpdated(ConsentStatus::PERSONALIZED);
    EXPECT_CALL(tracker, ReportArbitraryError(std::string_view("Unexpected consent status: 1")));
    service.listener->OnConsentInfoUpdated(ConsentStatus::NON_PERSONALIZED);
    EXPECT_CALL(tracker, ReportArbitraryError(std::string_view("Consent status update error.")));
    // The expected report is a fixed text without the reason given here.
    service.listener->OnFailedToUpdateConsentInfo("network unreachable");

    EXPECT_TRUE(user.EuOrUnknownLocation());
    EXPECT_EQ(adsLocations, std::vector<bool>{true});
}

// The local consent layer asks no one: the location is unknown, so ads stay non-personalised, and the
// answer is written on every start.
TEST_F(ConsentLocationProviderTest, TheLocalConsentServiceAnswersLocationUnknown)
{
    user.SetEuOrUnknownLocation(false);
    Library::Location::LocalConsentService service;
    ConsentLocationProvider provider = Provider(service);
    // The local service answers during the request itself, so everything must be expected before
    // Initialize. The two tracker expectations are told apart by their argument and not by order;
    // the order is checked by the callback's list below.
    EXPECT_CALL(tracker, UpdateRoughLocation(false));
    EXPECT_CALL(persistency, UpdateUserInfoAsync());
    EXPECT_CALL(tracker, UpdateRoughLocation(true));
    provider.Initialize();
    EXPECT_TRUE(user.EuOrUnknownLocation());
    EXPECT_EQ(adsLocations, (std::vector<bool>{false, true}));
}

TEST_F(ConsentLocationProviderTest, RefusesABlankPublisherOrMissingServices)
{
    ScriptedConsentService service;
    try
    {
        // The callback is left out here and in the calls below, so it is optional, unlike the
        // pointers.
        ConsentLocationProvider(" ", &service, &persistency, &tracker);
        FAIL() << "a blank publisher id was accepted";
    }
    catch (const Library::Utils::ArgumentException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "publisherId");
    }
    // Each of these three calls has one null pointer and is otherwise valid, so the exception can
    // only come from that pointer.
    EXPECT_THROW(ConsentLocationProvider("pub-test", nullptr, &persistency, &tracker),
                 Library::Utils::ArgumentNullException);
    EXPECT_THROW(ConsentLocationProvider("pub-test", &service, nullptr, &tracker),
                 Library::Utils::ArgumentNullException);
    EXPECT_THROW(ConsentLocationProvider("pub-test", &service, &persistency, nullptr),
                 Library::Utils::ArgumentNullException);
}

TEST_F(ConsentLocationProviderTest, TheDisabledProviderPassesTheStoredAnswerAndAsksNothing)
{
    user.SetEuOrUnknownLocation(false);
    DisabledLocationProvider provider(&persistency, &tracker,
                                      [this](bool euOrUnknown) { adsLocations.push_back(euOrUnknown); });
    EXPECT_CALL(tracker, UpdateRoughLocation(false));
    // The answer comes from the record itself, so there is nothing new to save.
    EXPECT_CALL(persistency, UpdateUserInfoAsync()).Times(0);
    provider.Initialize();
    EXPECT_TRUE(provider.Initialized());
    EXPECT_EQ(adsLocations, std::vector<bool>{false});
    EXPECT_THROW(provider.Initialize(), Library::Utils::InvalidOperationException);
}

} // namespace
} // namespace Korvale::Tavrine::Common::Location

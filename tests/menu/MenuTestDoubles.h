/*
 * Header-only test doubles that write the calls of interest into public counters and vectors and
 * take their answers from public fields. A test sets the answer fields first, runs the menu code,
 * then reads the recordings in call order. Nothing here clears a recording, so counts and lists
 * cover the whole life of the object. Pointers are not owned in either direction: recorded items
 * belong to the caller, and the banner that is handed out is a member of the ads double and lives
 * only as long as it does.
 */
#pragma once

// Recorders for the menu's outside parts: its music, the ads service and the analytics tracker, so a
// test can read what the menu asked of them and script what they answer.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/ads/IAdsManager.h"
#include "library/ads/IBannerAdUnitWrapper.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/utils/Exceptions.h"
#include "menu/audio/IMenuAudioManager.h"
#include "menu/levelselection/model/LevelSelectionItem.h"

#include <deque>
#include <span>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Menu::Testing
{

// Being a Component as well as the audio interface, it can be added to a scene object and then
// wired in as an IMenuAudioManager pointer.
class RecordingMenuAudio final : public Engine::Component, public Audio::IMenuAudioManager
{
public:
    void Initialize() override { ++initializeCount; }
    void PlayRootMusic() override { ++rootMusicCount; }
    void PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* item) override
    {
        // Null is refused before anything is recorded, so demoLoops never holds a null. The
        // exception names levelSelectionItem rather than this parameter, the same name
        // MenuAudioManager's own test expects.
        if (item == nullptr)
        {
            throw Library::Utils::ArgumentNullException("levelSelectionItem");
        }
        demoLoops.push_back(item);
    }
    void PerformUpdate() override { ++updateCount; }
    void StartGlobalMute(float duration) override { globalMutes.push_back(duration); }
    void StopGlobalMute() override { ++stopGlobalMuteCount; }
    // Records the ratio without a range check and keeps repeated values, so a test can also tell
    // how often the volume was sent.
    void SetMusicVolume(float ratio) override { musicVolumes.push_back(ratio); }
    float RelativePulse() const override { return 0.0F; }
    float PulsingNoteScale() const override { return pulsingNoteScale; }

    float pulsingNoteScale = 1.0F;
    int initializeCount = 0;
    int rootMusicCount = 0;
    int updateCount = 0;
    int stopGlobalMuteCount = 0;
    // Only the addresses are kept: an item must outlive any test code that dereferences its entry.
    std::vector<const LevelSelection::Model::LevelSelectionItem*> demoLoops;
    std::vector<float> globalMutes;
    std::vector<float> musicVolumes;
};

// Counts destruction only; load requests are accepted and leave no trace.
class RecordingBanner final : public Library::Ads::IBannerAdUnitWrapper
{
public:
    void Destroy() override { ++destroyCount; }
    void LoadAndShow(bool, const std::vector<std::string>&) override {}
    int destroyCount = 0;
};

// Answers banner requests from a script (NotAvailable once it runs out) and shows an interstitial
// only when told to, keeping its close action for the test to call.
class ScriptedAdsManager final : public Library::Ads::IAdsManager
{
public:
    bool EuOrUnknownLocation() const override { return true; }
    void UpdateRoughLocation(bool) override {}
    void Initialize() override {}
    // The unit is recorded even when the answer is no. The close action is kept only when the
    // answer is yes, and a later shown interstitial replaces the action of an earlier one.
    bool ShowInterstitial(std::string_view unitId, AdClosedAction adClosedAction) override
    {
        interstitialUnits.emplace_back(unitId);
        if (showInterstitials)
        {
            closeAction = std::move(adClosedAction);
        }
        return showInterstitials;
    }
    // The three banner vectors grow together, so one index describes one request. With
    // bannerResults holding NotAvailable and then Added, the first call returns NotAvailable, the
    // second returns Added with a banner, and a third finds the queue empty and returns
    // NotAvailable again.
    Library::Ads::BannerResult ShowBanner(std::string_view unitId, Library::Ads::BannerPosition position,
                                          Engine::Vector2 maxSize,
                                          Library::Ads::IBannerAdUnitWrapper*& banner) override
    {
        bannerUnits.emplace_back(unitId);
        bannerPositions.push_back(position);
        bannerSizes.push_back(maxSize);
        if (bannerResults.empty())
        {
            return Library::Ads::BannerResult::NotAvailable;
        }
        const Library::Ads::BannerResult result = bannerResults.front();
        bannerResults.pop_front();
        // The caller's pointer is written for Added alone; with other results it keeps whatever
        // value it had.
        if (result == Library::Ads::BannerResult::Added)
        {
            banner = &addedBanner;
        }
        return result;
    }

    bool showInterstitials = false;
    AdClosedAction closeAction;
    std::deque<Library::Ads::BannerResult> bannerResults;
    std::vector<std::string> interstitialUnits;
    std::vector<std::string> bannerUnits;
    std::vector<Library::Ads::BannerPosition> bannerPositions;
    std::vector<Engine::Vector2> bannerSizes;
    // Each Added answer hands out this same object, so its destroyCount sums over all banners
    // given.
    RecordingBanner addedBanner;
};

// Keeps the names of the events without parameters, in order.
class EventRecordingTracker final : public Library::Analytics::IAnalyticsTracker
{
public:
    bool EuOrUnknownLocation() const override { return true; }
    void UpdateRoughLocation(bool) override {}
    void Initialize() override {}
    // All overloads append to the one list and drop their values, so a test finds an event by name
    // whichever overload reported it.
    void ReportCustomEvent(std::string_view eventName, std::span<const std::string_view>,
                           std::span<const std::string_view>) override
    {
        events.emplace_back(eventName);
    }
    void ReportCustomEvent(std::string_view eventName) override { events.emplace_back(eventName); }
    void ReportCustomEvent(std::string_view eventName, std::int64_t) override
    {
        events.emplace_back(eventName);
    }
    void ReportCustomEvent(std::string_view eventName, std::string_view) override
    {
        events.emplace_back(eventName);
    }
    // Errors and exceptions are not recorded, so they never show up in events or Count.
    void ReportArbitraryError(std::string_view) override {}
    void ReportException(const std::exception&) override {}

    int Count(std::string_view name) const
    {
        int count = 0;
        for (const std::string& event : events)
        {
            count += event == name ? 1 : 0;
        }
        return count;
    }

    std::vector<std::string> events;
};

} // namespace Korvale::Tavrine::Menu::Testing

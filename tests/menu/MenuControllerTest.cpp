// The menu controller: what the menu shows first, the back key, the settings and exit dialogs, the
// review prompt, the level-end ad and the banner, and where a started level goes.

#include "common/LinksRegistry.h"
#include "common/ads/AdsRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/HeadlessEngineSettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "library/scene/ui/TextButtonController.h"
#include "menu/CalibrationPanelController.h"
#include "menu/ExitPanelController.h"
#include "menu/PlayButtonController.h"
#include "menu/ReviewOverlayPanelController.h"
#include "menu/SettingsPanelController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "tests/menu/MenuSceneRig.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

namespace Korvale::Tavrine::Menu::Testing
{

using Library::Scene::UI::TextButtonController;
namespace
{

using Game::General::GameMode;
using Library::Ads::BannerResult;

// Four normal levels won: the review prompt is due after the next game of a normal level.
void WinFourLevels(MenuSceneRig& rig)
{
    // Stars alone are not the whole state of a won level: the lock is cleared too, so the four
    // records look as they would after real play.
    for (const char* name : {"dawnfield", "tidepool", "emberhall", "neonharbor"})
    {
        rig.Record(name).SetLocked(false);
        rig.Record(name).SetStarsCount(1);
    }
}

// Describes a menu reached by coming back from a game of `level`. The seed receives the rig and
// prepares its records; a test without special progress leaves it out.
MenuSceneRigOptions AfterGameOf(const char* level, std::function<void(MenuSceneRig&)> seed = {})
{
    MenuSceneRigOptions options;
    options.playedLevel = level;
    options.seed = std::move(seed);
    return options;
}

TEST(MenuController, AFreshStartShowsTheMainMenuWithItsMusicAndAsksForTheBanner)
{
    MenuSceneRig rig;
    rig.Open();
    EXPECT_TRUE(rig.Root().IsShown());
    EXPECT_FALSE(rig.Selection().IsShown());
    EXPECT_FALSE(rig.Overlay().IsShown());
    EXPECT_EQ(rig.Audio().initializeCount, 1);
    EXPECT_EQ(rig.Audio().rootMusicCount, 1);
    EXPECT_TRUE(rig.Audio().demoLoops.empty());
    // Stops the test when no banner was asked for, since the next lines index the first request.
    ASSERT_EQ(rig.Ads().bannerUnits.size(), 1U);
    EXPECT_EQ(rig.Ads().bannerUnits[0], Common::Ads::AdsRegistry::MENU_TOP_BANNER_UNIT_ID);
    EXPECT_EQ(rig.Ads().bannerPositions[0], Library::Ads::BannerPosition::Top);
    // 1280 pixels wide, a strip of 50 canvas units at 4/3 pixels each: 0.8 of the width, 2 pixels
    // less than the height.
    EXPECT_NEAR(rig.Ads().bannerSizes[0].x, 1024.0F, 0.5F);
    // 50 * 4 / 3 is 66.67, less 2 gives 64.67. The tolerance of 0.5 accepts 65 but not 64.
    EXPECT_NEAR(rig.Ads().bannerSizes[0].y, 50.0F * 4.0F / 3.0F - 2.0F, 0.5F);
    // No game was played before this start, so there is no level end for an ad to follow.
    EXPECT_TRUE(rig.Ads().interstitialUnits.empty());

    rig.Tap(*rig.Root().Parts().playButton->ImageButton().BackImage());
    EXPECT_TRUE(rig.Selection().IsShown());
    EXPECT_FALSE(rig.Root().IsShown());
    ASSERT_EQ(rig.Audio().demoLoops.size(), 1U);
    // Compares addresses: the demo must be asked for with the selected item itself, not with an
    // equal one.
    EXPECT_EQ(rig.Audio().demoLoops[0], &rig.Selection().SelectedItem());
    rig.Tap(*rig.Selection().Parts().backButton);
    EXPECT_TRUE(rig.Root().IsShown());
    EXPECT_FALSE(rig.Selection().IsShown());
}

TEST(MenuController, TheMainMenuTellsOnceThatProgressCouldNotBeSaved)
{
    MenuSceneRig rig;
    rig.Open();
    // The reference is held across the frames below, so it shows the same text object before and
    // after the failed write.
    const Engine::Text& notice = *rig.Root().Parts().storageNoticeText;
    EXPECT_FALSE(notice.Owner().IsActiveSelf());

    // A non-empty directory stands where the file belongs, so it can neither be opened for writing
    // as a file nor be replaced by a rename.
    std::filesystem::create_directories(rig.Headless().DataDirectory() / "persist" / "general.dat" / "x");
    // Two writes are asked for so that a repeated failure is covered; the last line of the test
    // still expects a single problem.
    for (int write = 0; write < 2; ++write)
    {
        rig.Persistency().UpdateGeneralInfoAsync();
    }
    // The write finishes in its own real time, not in the rig's frames, so the wait goes by the
    // steady clock. Ten seconds is a limit for a run that fails; the loop ends as soon as the
    // notice appears.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!notice.Owner().IsActiveSelf() && std::chrono::steady_clock::now() < until)
    {
        // The sleep gives the background write time to finish, and the frame then lets the menu
        // notice the result.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        rig.RunFrame();
    }

    ASSERT_TRUE(notice.Owner().IsActiveSelf());
    std::string shown = notice.GetText();
    // Works on a copy and turns line breaks into spaces, so the check depends on the wording and
    // not on where the notice is wrapped.
    std::replace(shown.begin(), shown.end(), '\n', ' ');
    EXPECT_EQ(shown, "Progress could not be saved: access to the storage was refused.");
    EXPECT_EQ(rig.Persistency().StorageProblems().size(), 1U);
}

TEST(MenuController, TheBackKeyClosesWhatIsOpenOrAsksBeforeLeavingTheGame)
{
    MenuSceneRig rig;
    rig.Open();
    rig.PressBack();
    EXPECT_TRUE(rig.Overlay().ExitShown());
    rig.Tap(*rig.Root().Parts().playButton->ImageButton().BackImage());
    EXPECT_FALSE(rig.Selection().IsShown()) << "the dialog keeps the menu behind it from touches";
    // The same key that opened the dialog now closes it, and the main menu is still there behind
    // it.
    rig.PressBack();
    EXPECT_FALSE(rig.Overlay().IsShown());
    EXPECT_TRUE(rig.Root().IsShown());

    rig.Menu().HandlePlayButtonClick();
    rig.RunFrame();
    ASSERT_TRUE(rig.Selection().IsShown());
    rig.PressBack();
    EXPECT_TRUE(rig.Root().IsShown());
    EXPECT_FALSE(rig.Overlay().IsShown());
    // From the level list the back key goes one step up, to the main menu. Neither the exit dialog
    // nor a quit may come from that press.
    EXPECT_FALSE(rig.Headless().Settings().QuitRequested());
}

TEST(MenuController, TheSettingsOpenThePrivacyPolicyAndTheExitDialogQuits)
{
    MenuSceneRig rig;
    rig.Open();
    rig.Tap(*rig.Root().Parts().settingsButton);
    ASSERT_TRUE(rig.Overlay().SettingsShown());
    const auto& settings = rig.Overlay().Parts().settingsPanel->Parts();
    rig.Tap(*settings.privacyPolicyButtonController->ButtonText());
    EXPECT_EQ(rig.Headless().Settings().LastOpenedAddress(), Common::LinksRegistry::PRIVACY_POLICY_URL);
    // Opening the address must not close the dialog; the OK button does that.
    EXPECT_TRUE(rig.Overlay().SettingsShown());
    rig.Tap(*settings.okButtonController->ButtonText());
    EXPECT_FALSE(rig.Overlay().IsShown());

    // The panel's parts can be taken while the overlay is hidden, and the one reference serves
    // both times the dialog is opened.
    const auto& exit = rig.Overlay().Parts().exitPanel->Parts();
    rig.PressBack();
    rig.Tap(*exit.cancelButtonController);
    EXPECT_FALSE(rig.Overlay().IsShown());
    // Checked before the dialog is opened again, so that the quit expected at the end can come
    // from the confirm button alone.
    EXPECT_FALSE(rig.Headless().Settings().QuitRequested());
    rig.PressBack();
    rig.Tap(*exit.confirmButtonController);
    EXPECT_TRUE(rig.Headless().Settings().QuitRequested());
}

TEST(MenuController, TheSettingsVolumeSlidersAreDraggedAndStored)
{
    MenuSceneRig rig;
    rig.Open();
    rig.Tap(*rig.Root().Parts().settingsButton);
    const auto& settings = rig.Overlay().Parts().settingsPanel->Parts();
    // Comparing the whole list also checks that the volume was applied exactly once while the menu
    // opened.
    EXPECT_EQ(rig.Audio().musicVolumes, std::vector<float>{1.0F})
        << "the stored volume, applied at the start";
    EXPECT_EQ(settings.musicVolumeText->GetText(), "Music  100%");
    // A point on a slider's track, over the screen canvas's pixels, `share` of the way along.
    const auto at = [](const Engine::Slider& slider, float share)
    {
        const auto corners = slider.HitArea()->GetWorldCorners();
        // Corners 0 and 2 give the two ends of the track and corners 0 and 1 its height. With ends
        // at 100 and 300, a share of 0.8 gives x = 100 + 200 * 0.8 = 260, halfway up the track.
        return Engine::Vector2{corners[0].x + (corners[2].x - corners[0].x) * share,
                               (corners[0].y + corners[1].y) * 0.5F};
    };
    rig.Press(MenuSceneRig::ScreenCentre(*settings.musicSlider.knobImage));
    rig.MoveTo(at(*settings.musicSlider.slider, 0.8F), 4);
    // Read while the knob is still held, so the music must change during the drag and not just at
    // the release.
    EXPECT_FLOAT_EQ(rig.Audio().musicVolumes.back(), 0.8F) << "the menu's music follows the knob";
    rig.Release();
    // A share of 0.001 keeps the point just inside the track's left edge. The value there is about
    // 0.1 percent, which is stored as 0.
    rig.Tap(at(*settings.effectsSlider.slider, 0.001F));
    const auto& general = rig.Persistency().GeneralInfo();
    EXPECT_EQ(general.MusicVolumePercent(), 80);
    EXPECT_EQ(general.EffectsVolumePercent(), 0) << "a tap on the effects track's left end";
    EXPECT_EQ(settings.effectsSource->Volume(), 0.0F) << "the calibration's click follows the effects volume";
    EXPECT_EQ(settings.musicVolumeText->GetText(), "Music  80%");
    EXPECT_EQ(settings.effectsVolumeText->GetText(), "Effects  0%");
}

// Taps the calibration's clicks with Space `lag` seconds after each is heard, one a click, while the
// run lasts; `wild` holds click indices tapped 0.2 s off instead.
void TapAlong(MenuSceneRig& rig, CalibrationPanelController& calibration, double lag,
              const std::vector<int>& wild = {})
{
    Engine::AudioSystem& audio = rig.Headless().Context().audio;
    int next = 0;
    // Two limits are needed: the run may end by itself before all clicks are tapped, and no click
    // past the last may be asked for its time.
    while (calibration.IsRunning() && next < CalibrationPanelController::CLICKS_COUNT)
    {
        const bool isWild = std::find(wild.begin(), wild.end(), next) != wild.end();
        // The click is heard later than it is scheduled by the output latency, so that is added
        // first. A wild tap uses 0.2 in place of `lag`, not on top of it.
        const double due = calibration.ClickTime(next) + audio.OutputLatency() + (isWild ? 0.2 : lag);
        // The next frame's clock, as the press is read against it.
        const double clockNextFrame = audio.ClockTime() + 1.0 / 60.0;
        // Presses in the frame that reaches the due time, so the age given below is never
        // negative.
        if (clockNextFrame >= due)
        {
            // The second argument tells how long before the frame's clock the key went down, which
            // makes the tap finer than a frame. With the clock at 9.990 the next frame is at
            // 10.0067; a tap due at 10.000 is then 0.0067 s old.
            rig.Headless().Input().PressKey(Engine::Key::Space, clockNextFrame - due);
            rig.RunFrame();
            // The frame run at the end of the loop sees the key up, so the next tap counts as a
            // new press.
            rig.Headless().Input().ReleaseKey(Engine::Key::Space);
            ++next;
        }
        rig.RunFrame();
    }
}

TEST(MenuController, TheCalibrationTurnsTapsAlongTheClickIntoTheStoredAudioOffset)
{
    MenuSceneRig rig;
    rig.Open();
    rig.Tap(*rig.Root().Parts().settingsButton);
    rig.Tap(*rig.Overlay().Parts().settingsPanel->Parts().calibrateButtonController->ButtonText());
    ASSERT_TRUE(rig.Overlay().CalibrationShown());
    // The panel and its parts are kept by reference through all three runs below, also while the
    // overlay is closed.
    auto& calibration = *rig.Overlay().Parts().calibrationPanel;
    const auto& parts = calibration.Parts();
    rig.Tap(*parts.startButtonController->ButtonText());
    ASSERT_TRUE(calibration.IsRunning());
    EXPECT_EQ(parts.statusText->GetText(), "Taps: 0 of 32");

    // Thirty taps come 40 ms late and two come 200 ms late. A plain mean would be (30 * 40 + 2 *
    // 200) / 32 = 50 ms, outside the 40 ± 3 accepted below, so the two stray taps must really be
    // left out.
    TapAlong(rig, calibration, 0.040, {5, 17});
    EXPECT_FALSE(calibration.IsRunning()) << "ends at the 32nd tap";
    // The estimate is optional and is dereferenced next, so an empty one has to stop the test
    // here.
    ASSERT_TRUE(calibration.LastEstimate().has_value());
    EXPECT_EQ(calibration.LastEstimate()->droppedTaps, 2);
    const int stored = rig.Persistency().GeneralInfo().AudioOffsetMilliseconds();
    EXPECT_NEAR(stored, 40, 3);
    // The text is built from the stored number, so a result of 39 or 41 would still have to match
    // it. The spread is 0 because the kept taps share one lag.
    EXPECT_EQ(parts.statusText->GetText(), "Audio offset +" + std::to_string(stored) +
                                               " ms, spread ±0 ms\nSteady taps: a good calibration.");
    EXPECT_FALSE(parts.clickSource->IsPlaying());

    // Too few taps leave the stored offset as it was.
    rig.Tap(*parts.startButtonController->ButtonText());
    // No key is pressed, so the run has to end by itself within the limit.
    rig.RunUntil([&] { return !calibration.IsRunning(); }, 30.0);
    EXPECT_EQ(parts.statusText->GetText(), "Too few taps. Try again.");
    // A failed run clears the previous estimate, while the offset stored from it stays.
    EXPECT_FALSE(calibration.LastEstimate().has_value());
    EXPECT_EQ(rig.Persistency().GeneralInfo().AudioOffsetMilliseconds(), stored);

    // Leaving the screen ends its run; its back button returns to the settings.
    rig.Tap(*parts.startButtonController->ButtonText());
    // The back key closes the whole overlay, unlike the panel's own back button, which leads to
    // the settings at the end of this test.
    rig.PressBack();
    EXPECT_FALSE(rig.Overlay().IsShown());
    // The run is checked after one more frame, which gives the hidden panel its chance to stop it.
    rig.RunFrame();
    EXPECT_FALSE(calibration.IsRunning());
    rig.Tap(*rig.Root().Parts().settingsButton);
    rig.Tap(*rig.Overlay().Parts().settingsPanel->Parts().calibrateButtonController->ButtonText());
    rig.Tap(*parts.backButtonController->ButtonText());
    EXPECT_TRUE(rig.Overlay().SettingsShown());
}

TEST(MenuController, AfterFourNormalLevelsWonTheReviewPromptComesOnceInsteadOfAnAd)
{
    MenuSceneRig rig(AfterGameOf("dawnfield", WinFourLevels));
    // The same time and level bring an ad in the level-end ad test. Without this step the missing
    // ad would prove nothing about the prompt taking its place.
    rig.AdvanceGameTime(200.0);
    rig.Open();
    auto& selection = rig.Selection();
    ASSERT_TRUE(selection.IsShown());
    // The finished game is cleared from the shared state once the menu has opened.
    EXPECT_FALSE(rig.Services().GameCharacteristic().IsGameSet());
    ASSERT_TRUE(selection.RateDialogShown());
    // The flag is set when the prompt appears, before any answer, so closing it with the back key
    // still counts as having been asked.
    EXPECT_TRUE(rig.Persistency().GeneralInfo().AskedForReview());
    EXPECT_EQ(rig.Tracker().Count("rate_asked"), 1);
    // Long enough for an ad to show if one were coming: the ad test sees its request within 0.3 s.
    rig.RunSeconds(1.0);
    EXPECT_TRUE(rig.Ads().interstitialUnits.empty());
    EXPECT_EQ(rig.Ads().bannerUnits.size(), 1U);

    // The back key closes the prompt only.
    rig.PressBack();
    EXPECT_FALSE(selection.RateDialogShown());
    EXPECT_TRUE(selection.IsShown());
    // The back key has closed the prompt, so it is opened directly to reach its rate button.
    selection.ShowRateDialog();
    rig.RunFrame();
    rig.Tap(*selection.Parts().reviewOverlayPanel->Parts().rateButtonController->ButtonText());
    EXPECT_EQ(rig.Tracker().Count("rate_intended"), 1);
    EXPECT_EQ(rig.Headless().Settings().LastOpenedAddress(), Common::LinksRegistry::MARKET_APP_URL);
    EXPECT_FALSE(selection.RateDialogShown());
}

TEST(MenuController, NeitherThePromptNorAnAdFollowsTheTutorial)
{
    // The seed and the game time are those of the review prompt's test. The played level is the
    // one difference, so it alone must hold back both prompt and ad.
    MenuSceneRig rig(AfterGameOf("tutorial", WinFourLevels));
    rig.AdvanceGameTime(200.0);
    rig.Open();
    rig.RunSeconds(1.0);
    EXPECT_FALSE(rig.Selection().RateDialogShown());
    EXPECT_FALSE(rig.Persistency().GeneralInfo().AskedForReview());
    EXPECT_TRUE(rig.Ads().interstitialUnits.empty());
    EXPECT_EQ(rig.Ads().bannerUnits.size(), 1U);
}

TEST(MenuController, ThePromptIsNotAskedTwice)
{
    MenuSceneRig rig(AfterGameOf("dawnfield",
                                 [](MenuSceneRig& rig)
                                 {
                                     // Uses the seed's own parameter, which hides the outer `rig`
                                     // that is still being constructed. The flag is thus in place
                                     // before the menu opens and decides about the prompt.
                                     WinFourLevels(rig);
                                     rig.Services().PersistencyManager().GeneralInfo().SetAskedForReview(
                                         true);
                                 }));
    rig.Open();
    EXPECT_FALSE(rig.Selection().RateDialogShown());
    EXPECT_EQ(rig.Tracker().Count("rate_asked"), 0);
}

TEST(MenuController, ALevelEndAdCoversTheMenuUntilItClosesAndTheBannerComesAfter)
{
    // Both answers of the ad service must end in the same state: overlay gone and one banner asked
    // for. They differ in what ends the wait, the close call or the lack of an ad.
    for (const bool adShown : {true, false})
    {
        SCOPED_TRACE(adShown ? "an ad was shown" : "no ad to show");
        MenuSceneRig rig(AfterGameOf("dawnfield"));
        rig.Ads().showInterstitials = adShown;
        rig.AdvanceGameTime(200.0);
        rig.Open();
        ASSERT_TRUE(rig.Menu().LevelEndAdInProgress());
        EXPECT_TRUE(rig.Overlay().IsShown());
        // The overlay is up as a bare cover, with neither of these dialogs on it.
        EXPECT_FALSE(rig.Overlay().ExitShown());
        EXPECT_FALSE(rig.Overlay().SettingsShown());
        rig.PressBack();
        EXPECT_TRUE(rig.Selection().IsShown()) << "the back key waits for the ad";
        EXPECT_FALSE(rig.Overlay().ExitShown());
        EXPECT_TRUE(rig.Ads().interstitialUnits.empty()) << "the overlay stands a moment first";

        rig.RunSeconds(0.3);
        ASSERT_EQ(rig.Ads().interstitialUnits.size(), 1U);
        EXPECT_EQ(rig.Ads().interstitialUnits[0], Common::Ads::AdsRegistry::LEVEL_END_INTERSTITIAL_UNIT_ID);
        if (adShown)
        {
            // The time of the last ad is moved forward when one is shown. The clock was advanced
            // by 200 s before the menu opened, so the new value must lie beyond that.
            EXPECT_GT(rig.Services().LevelEndAd().lastShowTime, 200.0F);
            // A whole second passes with the ad open, to show that time alone neither uncovers the
            // menu nor brings the banner.
            rig.RunSeconds(1.0);
            EXPECT_TRUE(rig.Menu().LevelEndAdInProgress());
            EXPECT_TRUE(rig.Ads().bannerUnits.empty());
            // Stands for the player closing the ad; the next frame has to clear the overlay.
            rig.Ads().closeAction();
        }
        rig.RunFrame();
        EXPECT_FALSE(rig.Menu().LevelEndAdInProgress());
        EXPECT_FALSE(rig.Overlay().IsShown());
        EXPECT_EQ(rig.Ads().bannerUnits.size(), 1U);
    }
}

TEST(MenuController, AnAdThatClosesAfterTheMenuIsGoneFindsNothingToDo)
{
    // Declared outside the inner block so that the callback outlives the rig and the menu it came
    // from.
    std::function<void()> lateClose;
    {
        MenuSceneRig rig(AfterGameOf("dawnfield"));
        rig.Ads().showInterstitials = true;
        rig.AdvanceGameTime(200.0);
        rig.Open();
        rig.RunSeconds(0.3);
        // Calling an empty function object would throw, so the test stops here if no ad was
        // opened.
        ASSERT_TRUE(rig.Ads().closeAction);
        lateClose = rig.Ads().closeAction;
    }
    // There is no value to compare: the call has to return normally although the rig has been
    // destroyed.
    lateClose();
}

TEST(MenuController, TheBannerIsAskedForOnceMoreWhenTheServiceWasNotReady)
{
    struct Case
    {
        const char* name;
        // The service's answers in the order of the requests. In the cases below TryLater is the
        // one first answer that leads to a second request.
        std::deque<BannerResult> answers;
        std::size_t requests;
        // Too little room is reported to analytics once, whether it is the first or the second
        // answer; the other results report nothing.
        int spaceEvents;
        bool kept;
    };
    const Case cases[] = {
        {"not ready twice", {BannerResult::TryLater, BannerResult::TryLater}, 2, 0, false},
        {"then too little room", {BannerResult::TryLater, BannerResult::NotEnoughSpace}, 2, 1, false},
        {"too little room", {BannerResult::NotEnoughSpace}, 1, 1, false},
        {"then added", {BannerResult::TryLater, BannerResult::Added}, 2, 0, true},
        {"none to show", {BannerResult::NotAvailable}, 1, 0, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        MenuSceneRig rig;
        rig.Ads().bannerResults = test.answers;
        rig.Open();
        // Runs past the retry delay, so that a second request has been made wherever one is due.
        rig.RunSeconds(MenuController::BANNER_RETRY_DELAY + 0.5);
        EXPECT_EQ(rig.Ads().bannerUnits.size(), test.requests);
        EXPECT_EQ(rig.Tracker().Count(MenuController::ANALYTICS_BANNER_SPACE_NA_EVENT_NAME),
                  test.spaceEvents);
        // The menu holds a banner just in the case that ends with Added; after the other answers
        // the pointer stays null.
        EXPECT_EQ(rig.Menu().Banner() != nullptr, test.kept);
    }
}

TEST(MenuController, LeavingTheMenuTakesTheBannerAwayAndAPendingRetryStops)
{
    MenuSceneRig rig;
    rig.Ads().bannerResults = {BannerResult::Added};
    rig.Open();
    ASSERT_NE(rig.Menu().Banner(), nullptr);
    rig.Menu().HandlePlayButtonClick();
    rig.RunFrame();
    rig.Selection().SelectedLevelDetail().HandleTutorialStartClick();
    // The scene changes after the menu has faded out, so the test waits for it instead of checking
    // at once.
    ASSERT_TRUE(rig.RunUntil([&rig] { return !rig.InMenu(); }, 2.0));
    // Exactly one: the banner has to be taken away, and not a second time during the change of
    // scene.
    EXPECT_EQ(rig.Ads().addedBanner.destroyCount, 1);

    MenuSceneRig retrying;
    // The second answer would add a banner, but it must stay unused because the menu is left
    // before the retry is due.
    retrying.Ads().bannerResults = {BannerResult::TryLater, BannerResult::Added};
    retrying.Open();
    retrying.Menu().HandlePlayButtonClick();
    retrying.RunFrame();
    retrying.Selection().SelectedLevelDetail().HandleTutorialStartClick();
    ASSERT_TRUE(retrying.RunUntil([&retrying] { return !retrying.InMenu(); }, 2.0));
    // The delay started when the menu opened, and time has passed since. Another full delay
    // therefore goes beyond the moment the retry would have come.
    retrying.RunSeconds(MenuController::BANNER_RETRY_DELAY);
    EXPECT_EQ(retrying.Ads().bannerUnits.size(), 1U);
}

TEST(MenuController, AStartedLevelFadesTheMenuOutAndGoesToItsScene)
{
    struct Case
    {
        const char* name;
        const char* level;
        GameMode mode;
        bool helpShown;
        // The scenes that exist besides the usual ones. When the intro or the help is not among
        // them, the level goes straight to GameScene, even with the help not yet seen.
        std::vector<std::string> scenes;
        const char* expected;
    };
    const Case cases[] = {
        {"the tutorial, with its intro",
         "tutorial",
         GameMode::Sustained,
         false,
         {"TutorialIntroScene"},
         "TutorialIntroScene"},
        {"the tutorial, before its intro exists", "tutorial", GameMode::Sustained, false, {}, "GameScene"},
        {"Sustained", "dawnfield", GameMode::Sustained, false, {"HelpScene"}, "GameScene"},
        {"Perfect, help seen", "dawnfield", GameMode::Perfect, true, {"HelpScene"}, "GameScene"},
        {"Perfect, help not seen", "dawnfield", GameMode::Perfect, false, {"HelpScene"}, "HelpScene"},
        {"Strict, help not seen", "dawnfield", GameMode::NotSustained, false, {"HelpScene"}, "HelpScene"},
        {"Blind, help seen", "dawnfield", GameMode::BlindNotSustained, true, {"HelpScene"}, "GameScene"},
        {"Blind, before the help exists", "dawnfield", GameMode::BlindNotSustained, false, {}, "GameScene"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        MenuSceneRigOptions options;
        options.emptyScenes = test.scenes;
        options.lastLevel = test.level;
        const bool helpShown = test.helpShown;
        options.seed = [helpShown](MenuSceneRig& rig)
        {
            // The rows share this finished record, so they differ just in level, mode, help and
            // scenes. One flag sets the three help marks together.
            auto& record = rig.Record("dawnfield");
            record.SetStarsCount(3);
            record.SetNotSustainedFinished(true);
            record.SetBlindNotSustainedFinished(true);
            auto& general = rig.Services().PersistencyManager().GeneralInfo();
            general.SetNonSustainedHelpShown(helpShown);
            general.SetBlindNonSustainedHelpShown(helpShown);
            general.SetPerfectHelpShown(helpShown);
        };
        MenuSceneRig rig(std::move(options));
        rig.Open();
        rig.Menu().HandlePlayButtonClick();
        rig.RunFrame();
        auto& card = rig.Selection().SelectedLevelDetail();
        switch (test.mode)
        {
        case GameMode::Sustained:
            // Compared as a std::string because `level` is a plain pointer, and == on two pointers
            // would compare addresses. The tutorial and a Sustained level share the mode but start
            // through different handlers.
            std::string(test.level) == "tutorial" ? card.HandleTutorialStartClick()
                                                  : card.HandleSustainedStartClick();
            break;
        case GameMode::NotSustained:
            card.HandleNotSustainedStartClick();
            break;
        case GameMode::BlindNotSustained:
            card.HandleBlindNotSustainedStartClick();
            break;
        case GameMode::Perfect:
            card.HandlePerfectStartClick();
            break;
        }
        ASSERT_TRUE(rig.Selection().IsLoading());
        EXPECT_EQ(rig.Services().GameCharacteristic().Mode(), test.mode);
        // The list can no longer be moved to another level once a start is under way.
        EXPECT_TRUE(rig.Selection().Parts().listLeftButton->Disabled());
        ASSERT_EQ(rig.Audio().globalMutes.size(), 1U);
        EXPECT_FLOAT_EQ(rig.Audio().globalMutes[0], 0.5F);
        // The back key does nothing while the level loads.
        rig.PressBack();
        EXPECT_TRUE(rig.Selection().IsShown());

        // 0.4 s is short of the 0.5 given to the mute, so the menu must still be open and the mute
        // still in force. The scene then has to change within one more second.
        rig.RunSeconds(0.4);
        EXPECT_TRUE(rig.InMenu()) << "the notes are still fading";
        EXPECT_EQ(rig.Audio().stopGlobalMuteCount, 0);
        ASSERT_TRUE(rig.RunUntil([&rig] { return !rig.InMenu(); }, 1.0));
        EXPECT_EQ(rig.ActiveScene().Name(), test.expected);
    }
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing

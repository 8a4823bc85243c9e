// How the planet fails: a section whose clips, whole before play, cannot be loaded or no longer fit
// stops the game in its error state instead of leaving it on the section's pre part; a music clock that
// stands still is reported once, but not while the game is paused; and tuning values out of range are
// refused.

#include "engine/audio/AudioSystem.h"
#include "game/scene/planet/NotesReservoir.h"
#include "library/utils/Exceptions.h"
#include "tests/game/scene/planet/PlanetRig.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

namespace Korvale::Tavrine::Game::Scene::Planet::Testing
{
namespace
{

using Level::PartCharacteristic;
using Library::Utils::InvalidOperationException;

// One way to damage the next section's audio, with the exact message expected. Clips are named
// without their extension; lengths are in seconds.
struct SectionFailure
{
    const char* name;
    std::vector<std::string> missingClips;
    std::map<std::string, double> clipLengths;
    const char* message;
};

class SectionLoading : public testing::TestWithParam<SectionFailure>
{
};

TEST_P(SectionLoading, AFailureOfTheNextSectionsLoadingReachesTheGameControllersGuard)
{
    // The files change under the game once it has started: before play the level's clips were whole.
    PlanetRig rig;
    const auto audio = rig.Headless().Context().resources.ContentRoot() / ORBIT_AUDIO;
    for (const auto& name : GetParam().missingClips)
    {
        // remove returns false when there was no such file, so a misspelt clip name fails here and
        // not later as a puzzling timeout.
        ASSERT_TRUE(std::filesystem::remove(audio / (name + ".wav")));
    }
    for (const auto& [name, length] : GetParam().clipLengths)
    {
        constexpr int RATE = Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE;
        // The clip is overwritten in place with silence, as only its length matters: 1.0 gives
        // RATE samples, which the message reports as 1.000 s.
        Korvale::Testing::WriteMonoWav(
            audio / (name + ".wav"), std::vector<float>(static_cast<std::size_t>(length * RATE), 0.0F), RATE);
    }

    ASSERT_TRUE(rig.RunUntil([&rig] { return rig.failure.has_value(); }, 30.0));

    EXPECT_EQ(*rig.failure, GetParam().message);
    // The game must have stopped on section 1's pre part with its tracks not marked as loaded. The
    // two checks after that show the failure counts neither as an analytics error nor as a won or
    // lost level.
    EXPECT_EQ(rig.CurrentPart().characteristic, PartCharacteristic::Pre(1));
    EXPECT_FALSE(rig.CurrentPart().sectionTracksLoaded);
    EXPECT_TRUE(rig.analytics.errors.empty());
    EXPECT_TRUE(rig.finishes.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Failures, SectionLoading,
    testing::Values(SectionFailure{"MissingClip",
                                   {"c_right"},
                                   {},
                                   "Loaded audio resource 'Levels/planet/orbit/audio/c_right' is null."},
                    // Verse C's right notes reach beat 7.25, past the end of a one-second track.
                    SectionFailure{"ClipTooShort",
                                   {},
                                   {{"c_right", 1.0}},
                                   "Invalid note track position, staff: Right (note 4 of section 1, verse 0 "
                                   "'Levels/planet/orbit/verses/c.verse.json'; the hand's track "
                                   "'Levels/planet/orbit/audio/c_right' lasts 1.000 s)."}),
    [](const testing::TestParamInfo<SectionFailure>& info) { return info.param.name; });

// Counts only this exact text, so other analytics errors do not disturb the result.
int StagnantAudioReports(const PlanetRig& rig)
{
    return static_cast<int>(
        std::count(rig.analytics.errors.begin(), rig.analytics.errors.end(), "Stagnant audio"));
}

// With pauseGame false only the music stops and game time runs on, which is the fault the planet
// must report. With true the time scale drops to 0 as well, as in a real pause.
void PauseMusic(PlanetRig& rig, bool pauseGame)
{
    rig.Headless().Host().Audio().SetPaused(true);
    if (pauseGame)
    {
        rig.Headless().Host().Clock().SetTimeScale(0.0F);
    }
}

// Undoes both forms of pause; setting the time scale to 1 changes nothing if only the music was
// stopped.
void ResumeMusic(PlanetRig& rig)
{
    rig.Headless().Host().Audio().SetPaused(false);
    rig.Headless().Host().Clock().SetTimeScale(1.0F);
}

TEST(StagnantAudio, AClockStandingStillForMoreThanTwoSecondsOfGameTimeIsReportedOnce)
{
    PlanetRig rig;
    ASSERT_TRUE(rig.RunUntil(
        [&rig] {
            return rig.CurrentPart().characteristic == PartCharacteristic{0, 0, 0};
        }));
    PauseMusic(rig, false);
    // The progress goes on with game time for a moment, then stands still; it is reported just over
    // two seconds after it last moved.
    const Engine::IFrameClock& clock = rig.Headless().Host().Clock();
    float progress = rig.CurrentPart().timeProgress;
    float lastChange = clock.TimeSinceSceneLoad();
    float reportedAt = -1.0F;
    // Five seconds at 60 frames a second leave room after the first report for a repeated one to
    // show up in the final count.
    for (int frame = 0; frame < 5 * 60; ++frame)
    {
        rig.RunFrame();
        // The exact comparison is wanted: the smallest movement restarts the measured wait.
        if (rig.CurrentPart().timeProgress != progress)
        {
            progress = rig.CurrentPart().timeProgress;
            lastChange = clock.TimeSinceSceneLoad();
        }
        if (reportedAt < 0.0F && StagnantAudioReports(rig) > 0)
        {
            reportedAt = clock.TimeSinceSceneLoad();
        }
    }
    ASSERT_GT(reportedAt, 0.0F);
    EXPECT_GT(reportedAt - lastChange, 2.0F);
    // The report must come on the first frame or so after the two seconds. At 60 frames a second a
    // wait of 2.017 passes and one of 2.033 is too late.
    EXPECT_LT(reportedAt - lastChange, 2.0F + 1.5F / 60.0F);
    EXPECT_EQ(StagnantAudioReports(rig), 1);
    EXPECT_TRUE(rig.Planet().StagnantAudioErrorReported());
}

TEST(StagnantAudio, APauseLongerThanTwoSecondsIsNotReported)
{
    PlanetRig rig;
    ASSERT_TRUE(rig.RunUntil(
        [&rig] {
            return rig.CurrentPart().characteristic == PartCharacteristic{0, 0, 0};
        }));
    const float progress = rig.CurrentPart().timeProgress;
    PauseMusic(rig, true);
    // The condition is never true, so this simply runs for the given time, longer than the two
    // seconds that would count as stagnant.
    rig.RunUntil([] { return false; }, 3.0);
    EXPECT_EQ(rig.CurrentPart().timeProgress, progress);
    ResumeMusic(rig);
    // Running on after the pause gives a wait wrongly counted during it the chance to be reported.
    rig.RunUntil([] { return false; }, 1.0);

    EXPECT_GT(rig.CurrentPart().timeProgress, progress);
    EXPECT_TRUE(rig.analytics.errors.empty());
    ASSERT_TRUE(rig.RunToFinish());
    EXPECT_EQ(rig.finishes, std::vector<bool>{true});
    EXPECT_TRUE(rig.analytics.errors.empty());
}

struct TuningCase
{
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture anything. Each changes only
    // its own fields and leaves the others at their defaults.
    void (*apply)(PlanetController::Settings&);
    const char* message;
};

class PlanetTuning : public testing::TestWithParam<TuningCase>
{
};

// A bad value can surface in two ways: as an exception while the rig is being built, or later,
// once the game runs, as the failure the rig keeps. Either way the message must match.
TEST_P(PlanetTuning, AValueOutOfRangeIsRefusedWhenThePlanetInitializesOrItsFirstStaffIsMade)
{
    RigOptions options;
    GetParam().apply(options.settings.planet);
    // The optional lets the rig be built inside the try block and still be alive for the run after
    // it.
    std::optional<PlanetRig> rig;
    try
    {
        rig.emplace(options);
    }
    catch (const InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(), GetParam().message);
        return;
    }
    // Reached only when the planet accepted its settings, so the refusal has to come while the
    // game runs.
    ASSERT_TRUE(rig->RunUntil([&rig] { return rig->failure.has_value(); }, 5.0));
    EXPECT_EQ(*rig->failure, GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Values, PlanetTuning,
    testing::Values(
        TuningCase{"NegativeStartDelay", [](PlanetController::Settings& s) { s.startDelay = -0.1F; },
                   "startDelay cannot be < 0"},
        TuningCase{"AppearanceTooLow", [](PlanetController::Settings& s) { s.appearanceRatio = 0.09F; },
                   "appearanceRatio out of range"},
        TuningCase{"AppearanceTooHigh", [](PlanetController::Settings& s) { s.appearanceRatio = 1.01F; },
                   "appearanceRatio out of range"},
        TuningCase{"DisappearanceTooLow", [](PlanetController::Settings& s) { s.disappearanceRatio = 0.09F; },
                   "disappearanceRatio out of range"},
        TuningCase{"DisappearanceTooHigh",
                   [](PlanetController::Settings& s) { s.disappearanceRatio = 0.51F; },
                   "disappearanceRatio out of range"},
        TuningCase{"NoFocusWindow", [](PlanetController::Settings& s) { s.noteFocusTimeSpan = 0.0F; },
                   "noteFocusTimeSpan cannot be <= 0"},
        // Values the planet accepts, but whose span behind a staff leaves no room for the window.
        TuningCase{"BackSpanTooShortForTheWindow",
                   [](PlanetController::Settings& s)
                   {
                       s.disappearanceRatio = 0.15F;
                       s.noteFocusTimeSpan = 0.4F;
                   },
                   "Too small back beats."}),
    [](const testing::TestParamInfo<TuningCase>& info) { return info.param.name; });

struct SpanCase
{
    float appearanceRatio;
    float disappearanceRatio;
    int beatsPerCycle;
    double front;
    double back;
    // Null when both spans are expected to be valid. A span that is not reached because of the
    // failure is given as 0 and not compared.
    const char* failure;
};

class StaffSpans : public testing::TestWithParam<SpanCase>
{
};

TEST_P(StaffSpans, TheVisibleSpanFollowsThePlanetsRatiosWithinItsBounds)
{
    const SpanCase& span = GetParam();
    PlanetController::Settings settings;
    settings.appearanceRatio = span.appearanceRatio;
    settings.disappearanceRatio = span.disappearanceRatio;
    PlanetController planet(settings, {});
    NotesReservoir notes(nullptr, nullptr);
    CircularStaffController staff(8);
    // The staff is given pointers to the planet and the notes, which are declared before it and so
    // outlive it.
    staff.Initialize(&planet, &notes);
    Level::StaffData data;
    data.beatsPerCycle = span.beatsPerCycle;
    try
    {
        // The front span is asked for first, so its failure hides the back one; in the last case
        // the front passes with 5.0 and only the back throws.
        EXPECT_NEAR(staff.CalculateFrontBeats(data), span.front, 1e-6);
        EXPECT_NEAR(staff.CalculateBackBeats(data), span.back, 1e-6);
        // Getting here means nothing was thrown, which is wrong for a case that names a failure.
        EXPECT_EQ(span.failure, nullptr);
    }
    catch (const InvalidOperationException& failure)
    {
        ASSERT_NE(span.failure, nullptr) << failure.what();
        EXPECT_STREQ(failure.what(), span.failure);
    }
}

INSTANTIATE_TEST_SUITE_P(Spans, StaffSpans,
                         testing::Values(SpanCase{0.2F, 0.5F, 16, 3.2, 8.0, nullptr},
                                         SpanCase{0.2F, 0.1F, 16, 3.2, 1.6, nullptr},
                                         SpanCase{0.15F, 0.25F, 16, 0, 0, "Front beats too low"},
                                         SpanCase{1.0F, 0.25F, 8, 8.0, 2.0, nullptr},
                                         SpanCase{0.5F, 0.1F, 10, 5.0, 0, "Back beats too low"}));

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Planet::Testing

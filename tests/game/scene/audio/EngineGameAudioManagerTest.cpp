// The game audio manager on the engine's offline device: what a player hears when parts follow each
// other, when a hand is muted and unmuted, and how far the timeline thinks the music has played.

#include "common/audio/AudioHandler.h"
#include "engine/resources/ResourceManager.h"
#include "tests/game/scene/audio/GameAudioTestKit.h"

#include <gtest/gtest.h>
#include <optional>

namespace Korvale::Tavrine::Game::Scene::Audio::Testing
{

using Common::Audio::AudioHandler;
namespace
{

using Level::PartCharacteristic;
using Library::Utils::ArgumentException;
using Library::Utils::ArgumentNullException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;

// A length in sample frames, not in seconds.
constexpr std::int64_t HALF_SECOND = RATE / 2;

// A sample whose value gives away its position: frame RATE / 2 is 0.25, and a clip of one second
// stays below 0.5. A test can thus tell from the output alone which part of the clip is being
// heard.
float Ramp(std::int64_t frame)
{
    return 0.5F * static_cast<float>(frame) / static_cast<float>(RATE);
}

TEST(AudioHandler, ABackClipEndsLogicallyOverlapBeforeItsEndAndABeatClipAtItsEnd)
{
    // Six tenths of a second of silence in one channel; only the length matters here.
    const Engine::AudioClip clip(std::vector<float>(static_cast<std::size_t>(RATE * 6 / 10)), 1, RATE);
    // A back track ends 0.15 s early for the game, 0.6 − 0.15 = 0.45, which leaves room for the
    // next part to overlap it. The hands' tracks keep their full length.
    EXPECT_FLOAT_EQ(AudioHandler::GetLogicalAudioClipLength(&clip, AudioTrackType::Back), 0.45F);
    EXPECT_FLOAT_EQ(AudioHandler::GetLogicalAudioClipLength(&clip, AudioTrackType::Left), 0.6F);
    EXPECT_FLOAT_EQ(AudioHandler::GetLogicalAudioClipLength(&clip, AudioTrackType::Right), 0.6F);
    for (const AudioTrackType type : {AudioTrackType::Back, AudioTrackType::Left, AudioTrackType::Right})
    {
        // The raw length ignores the type, so the back track's overlap isn't taken off here.
        EXPECT_FLOAT_EQ(AudioHandler::GetRawAudioClipLength(&clip, type), 0.6F);
    }
    ExpectFailure<ArgumentNullException>(
        [] { AudioHandler::GetLogicalAudioClipLength(nullptr, AudioTrackType::Back); },
        "Value cannot be null.", "clip");
    ExpectFailure<ArgumentNullException>(
        [] { AudioHandler::GetRawAudioClipLength(nullptr, AudioTrackType::Left); }, "Value cannot be null.",
        "clip");
}

TEST(EngineGameAudioManager, InitializeBuildsNineCentredSourcesFromTheTemplatesAndRestoresTheGlobalVolume)
{
    // Left uninitialised so that the state before and after Initialize can be compared.
    GameAudioScene scene({.trackVolume = 0.8F, .fxVolume = 0.6F, .initialize = false});
    Engine::AudioSystem& audio = scene.Headless().Host().Audio();
    // Set away from 1 so that the reset done by Initialize can be seen.
    audio.SetGlobalVolume(0.3F);
    EXPECT_FALSE(scene.Manager().Initialized());
    ExpectFailure<InvalidOperationException>([&] { scene.Manager().Tick(); },
                                             "The game audio manager is not initialized.");

    scene.Manager().Initialize();

    EXPECT_TRUE(scene.Manager().Initialized());
    EXPECT_EQ(audio.GlobalVolume(), 1.0F);
    ASSERT_EQ(scene.AudioObject().ChildCount(), 9U);
    for (int slot = 0; slot < 9; ++slot)
    {
        SCOPED_TRACE(slot);
        EXPECT_EQ(scene.SourceAt(slot).Pan(), 0.0F);
        // The two volumes differ on purpose: slot 8, the last, takes the effects' volume and the
        // eight before it the tracks' volume.
        EXPECT_FLOAT_EQ(scene.SourceAt(slot).Volume(), slot == 8 ? 0.6F : 0.8F);
    }
}

TEST(EngineGameAudioManager, LoadsClipsByPathAndRefusesWhatIsLoadedOrLoading)
{
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    scene.WriteConstantClip("Music/a", HALF_SECOND, 0.1F);
    scene.WriteConstantClip("Music/b", HALF_SECOND, 0.1F);
    Engine::ResourceManager& resources = scene.Headless().Context().resources;

    manager.LoadAudioClip("Music/a");
    EXPECT_TRUE(manager.IsLoaded("Music/a"));
    ASSERT_NE(manager.GetAudioClip("Music/a"), nullptr);
    // Asking for an unknown clip gives null, while asking for its length just below is an error.
    EXPECT_EQ(manager.GetAudioClip("Music/none"), nullptr);
    // 0.5 − 0.15 = 0.35 for the back track, and the full 0.5 for a hand's track.
    EXPECT_FLOAT_EQ(manager.GetAudioClipLogicalLength("Music/a", AudioTrackType::Back), 0.35F);
    EXPECT_FLOAT_EQ(manager.GetAudioClipLogicalLength("Music/a", AudioTrackType::Left), 0.5F);
    ExpectFailure<ArgumentNullException>(
        [&] { manager.GetAudioClipLogicalLength("Music/none", AudioTrackType::Back); },
        "Value cannot be null.", "clip");
    ExpectFailure<InvalidOperationException>([&] { manager.LoadAudioClip("Music/a"); },
                                             "Unable to load resource 'Music/a' - already loaded.");
    ExpectFailure<InvalidOperationException>([&] { manager.LoadAudioClip("Music/missing"); },
                                             "Loaded audio resource 'Music/missing' is null.");
    ExpectFailure<ArgumentException>([&] { manager.IsLoaded(""); }, "Argument cannot be null or empty.",
                                     "resourcePath");

    // From here until the load is done the clip is neither loaded nor free. Loading it again by
    // either method and unloading it are all refused, so one path can't have two operations
    // running at once.
    const auto load = manager.LoadAudioClipAsync("Music/b");
    EXPECT_TRUE(manager.IsBeingLoaded("Music/b"));
    EXPECT_FALSE(manager.IsLoaded("Music/b"));
    ExpectFailure<InvalidOperationException>([&] { manager.LoadAudioClip("Music/b"); },
                                             "Unable to load resource 'Music/b' - loading in progress.");
    ExpectFailure<InvalidOperationException>([&] { manager.LoadAudioClipAsync("Music/b"); },
                                             "Unable to load resource 'Music/b' - loading in progress.");
    ExpectFailure<InvalidOperationException>([&] { manager.UnloadClip("Music/b"); },
                                             "Unable to unload resource 'Music/b' - loading in progress.");
    std::vector<std::string_view> toLoad;
    std::vector<std::string_view> toUnload;
    // Refused as long as Music/b is on its way, since it couldn't be counted as present or as
    // absent.
    ExpectFailure<InvalidOperationException>(
        [&] { manager.ResolveClipsLoadUnload({"Music/a"}, toLoad, toUnload); },
        "Loading has to be finished when resolving next clips load / unload.");

    scene.RunFramesUntilDone(*load);
    EXPECT_TRUE(manager.IsLoaded("Music/b"));
    EXPECT_FALSE(manager.IsBeingLoaded("Music/b"));

    // With a and b loaded, c and d are missing and a is no longer wanted. Music/b is in both sets
    // and so appears in neither list. The clips to load keep the order in which they were asked
    // for.
    manager.ResolveClipsLoadUnload({"Music/c", "Music/b", "Music/d"}, toLoad, toUnload);
    EXPECT_EQ(toLoad, (std::vector<std::string_view>{"Music/c", "Music/d"}));
    EXPECT_EQ(toUnload, (std::vector<std::string_view>{"Music/a"}));

    // Unloading has to reach the engine's resource manager too; forgetting the path in the game's
    // manager alone would keep the audio in memory.
    manager.UnloadClip("Music/a");
    EXPECT_FALSE(manager.IsLoaded("Music/a"));
    EXPECT_FALSE(resources.IsLoaded("Music/a"));
    ExpectFailure<InvalidOperationException>(
        [&] { manager.UnloadClip("Music/a"); },
        "Unable to unload audio resource 'Music/a' - resource not loaded.");
}

TEST(EngineGameAudioManager, AnAsynchronousLoadThatFindsNoClipIsReportedWithoutStoppingTheGame)
{
    GameAudioScene scene;
    const auto load = scene.Manager().LoadAudioClipAsync("Music/missing");
    // The failure is found when the load completes, inside the frame loop, where there is no
    // caller to catch it. It therefore goes to the analytics and the log.
    scene.RunFramesUntilDone(*load);
    scene.RunFrame();

    // A failed load must leave neither mark behind; a path still marked as loading would be
    // refused on every later attempt.
    EXPECT_FALSE(scene.Manager().IsLoaded("Music/missing"));
    EXPECT_FALSE(scene.Manager().IsBeingLoaded("Music/missing"));
    const std::string reason =
        "Unable to process loading completed of audio resource 'Music/missing' - invalid asset result.";
    // The analytics receive the bare reason, while the log puts a sentence in front of it.
    EXPECT_EQ(scene.analytics.exceptions, std::vector<std::string>{reason});
    EXPECT_EQ(scene.logger.Texts(Korvale::Testing::RecordingLogger::Level::Error),
              std::vector<std::string>{"Audio clip loading failed. " + reason});
}

TEST(EngineGameAudioManager, ClipsAreLetGoOfWhenTheManagerGoesAndLoadsThatCompleteLaterAtOnce)
{
    GameAudioScene scene;
    scene.WriteConstantClip("Music/a", HALF_SECOND, 0.1F);
    scene.WriteConstantClip("Music/b", HALF_SECOND, 0.1F);
    Engine::ResourceManager& resources = scene.Headless().Context().resources;
    scene.Manager().LoadAudioClip("Music/a");
    // Still under way when the manager is destroyed, so the test covers a clip already held and
    // one that arrives afterwards.
    const auto load = scene.Manager().LoadAudioClipAsync("Music/b");
    ASSERT_TRUE(resources.IsLoaded("Music/a"));

    scene.AudioObject().Destroy();
    // Sleeping gives the load real time to finish, and the frame lets its completion be processed.
    // The limit of 5000 rounds keeps a load that never ends from hanging the test.
    for (int i = 0; i < 5000 && !load->IsDone(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scene.Headless().RunFrame();
    }
    ASSERT_TRUE(load->IsDone());

    EXPECT_FALSE(resources.IsLoaded("Music/a"));
    // This clip finished loading when its manager had already gone. It still has to be released,
    // or nothing would be left to do so.
    EXPECT_FALSE(resources.IsLoaded("Music/b"));
}

TEST(EngineGameAudioManager, PositionsAreReadOnlyAtTick)
{
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    scene.WriteConstantClip("Music/back", HALF_SECOND, 0.1F);
    manager.LoadAudioClip("Music/back");
    scene.RunFrame();
    manager.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.0F);
    EXPECT_TRUE(manager.IsScheduledUnsafe(0));

    // Runs the engine's frames without the manager's Tick. The audio moves on, which the next line
    // makes sure of, while the manager still answers with what it last read.
    scene.Headless().RunFrames(3);
    ASSERT_GT(scene.TrackSource(0, AudioTrackType::Back).Position(), 0.0);
    EXPECT_TRUE(manager.IsScheduledUnsafe(0, AudioTrackType::Back));
    EXPECT_FALSE(manager.IsPlaying(0));
    EXPECT_FALSE(manager.IsPlayingLogical(0));

    // A single Tick takes over the new position and turns the sub from scheduled into playing.
    // Answers can therefore change only at this point, not in the middle of a frame.
    manager.Tick();
    EXPECT_FALSE(manager.IsScheduledUnsafe(0));
    EXPECT_TRUE(manager.IsPlaying(0, AudioTrackType::Back));
    EXPECT_TRUE(manager.IsPlayingLogical(0, AudioTrackType::Back));
    EXPECT_FALSE(manager.IsPlaying(0, AudioTrackType::Left));
    // The other sub was never scheduled, so it must not follow the first.
    EXPECT_FALSE(manager.IsPlaying(1));
}

TEST(EngineGameAudioManager, RefusesToScheduleWhatCannotPlay)
{
    // One refusal: prepare brings a new scene into the state that makes the call wrong, and act
    // makes the call.
    struct Case
    {
        const char* name;
        std::function<void(EngineGameAudioManager&, GameAudioScene&)> prepare;
        std::function<void(EngineGameAudioManager&)> act;
        std::string message;
        // Present when an argument is at fault. Without it the state of the manager is, and an
        // InvalidOperationException is expected.
        std::optional<std::string> paramName;
    };
    const auto none = [](EngineGameAudioManager&, GameAudioScene&) {
    };
    const Case cases[] = {
        {"a clip that is not loaded", none,
         [](EngineGameAudioManager& m) { m.PlayScheduled(AudioTrackType::Back, 0, "Music/other", 0.0F); },
         "Clip not loaded.", "clipResourcePath"},
        {"a negative delay", none,
         [](EngineGameAudioManager& m) { m.PlayScheduled(AudioTrackType::Back, 0, "Music/back", -0.01F); },
         ArgumentOutOfRangeException::DEFAULT_MESSAGE, "delay"},
        {"a sub that does not exist", none,
         [](EngineGameAudioManager& m) { m.PlayScheduled(AudioTrackType::Left, 2, "Music/back", 0.0F); },
         ArgumentOutOfRangeException::DEFAULT_MESSAGE, "audioSubIndex"},
        {"the progress of a sub that does not exist", none,
         [](EngineGameAudioManager& m)
         {
             // Sub −1 lies just below the valid range of 0 and 1; the case before this one tries
             // 2, just above it.
             bool finished = false;
             m.GetSubProgress(-1, 0.0F, 0.0F, finished);
         },
         ArgumentOutOfRangeException::DEFAULT_MESSAGE, "audioSubIndex"},
        {"a slot already scheduled",
         [](EngineGameAudioManager& m, GameAudioScene&)
         { m.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.5F); },
         [](EngineGameAudioManager& m) { m.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.5F); },
         "Unable to schedule play - sub '0' already scheduled.", std::nullopt},
        {"a slot that is playing",
         [](EngineGameAudioManager& m, GameAudioScene& s)
         {
             // With no delay and three frames the slot has gone from scheduled to playing, which
             // is refused with a message of its own.
             m.PlayScheduled(AudioTrackType::Right, 1, "Music/back", 0.0F);
             s.RunFrames(3);
         },
         [](EngineGameAudioManager& m) { m.PlayScheduled(AudioTrackType::Right, 1, "Music/back", 0.0F); },
         "Unable to schedule play - sub '1' currently playing.", std::nullopt},
        {"after another sub that is itself only scheduled",
         [](EngineGameAudioManager& m, GameAudioScene&)
         { m.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.5F); },
         [](EngineGameAudioManager& m) { m.PlaySchelduledAfter(AudioTrackType::Back, 1, "Music/back"); },
         "Unable to schedule after when the other sub is also scheduled.", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so that a slot occupied by one case doesn't cause the refusal
        // in the next.
        GameAudioScene scene;
        scene.WriteConstantClip("Music/back", HALF_SECOND, 0.1F);
        scene.Manager().LoadAudioClip("Music/back");
        scene.RunFrame();
        c.prepare(scene.Manager(), scene);
        const auto act = [&]
        {
            c.act(scene.Manager());
        };
        if (!c.paramName)
        {
            ExpectFailure<InvalidOperationException>(act, c.message);
        }
        else if (c.message == "Clip not loaded.")
        {
            // Matched by its message because it too names a parameter, but is thrown as the plain
            // ArgumentException and not as an out-of-range one.
            ExpectFailure<ArgumentException>(act, c.message, *c.paramName);
        }
        else
        {
            ExpectFailure<ArgumentOutOfRangeException>(act, c.message, *c.paramName);
        }
    }
}

TEST(EngineGameAudioManager, APartWithNothingBeforeItStartsShortlyAfterTheTick)
{
    GameAudioScene scene;
    scene.WriteConstantClip("Music/back", HALF_SECOND, 0.5F);
    scene.Manager().LoadAudioClip("Music/back");
    scene.RunFrame();
    // With nothing on the other sub to follow, the part starts 0.05 s, RATE / 20 frames, after the
    // clock's present reading.
    const std::int64_t expectedStart = scene.Clock() + RATE / 20;
    scene.Manager().PlaySchelduledAfter(AudioTrackType::Back, 0, "Music/back");
    scene.RunFrames(10);

    // A constant clip jumps from 0 to its value at its first sample, so two neighbouring frames
    // pin the start down exactly.
    EXPECT_EQ(scene.Output(expectedStart - 1), 0.0F);
    EXPECT_EQ(scene.Output(expectedStart), 0.5F);
}

TEST(EngineGameAudioManager, APartScheduledWhileTheGameIsPausedWaitsWithTheAudioClock)
{
    GameAudioScene scene;
    Engine::AudioSystem& audio = scene.Headless().Host().Audio();
    scene.WriteConstantClip("Music/back", HALF_SECOND, 0.5F);
    scene.Manager().LoadAudioClip("Music/back");
    // Paused before the frame and before scheduling, so the delay below is counted on a clock that
    // stands still.
    audio.SetPaused(true);
    scene.RunFrame();
    const std::int64_t pausedAt = scene.Clock();
    scene.Manager().PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.1F);
    scene.RunFrames(10);
    // Ten frames pass without the clock moving. If it did move, the delay of 0.1 s would run out
    // during the pause and the part would start at once, or too early, on resuming.
    EXPECT_EQ(scene.Clock(), pausedAt);
    for (std::int64_t frame = 0; frame < scene.RecordedFrames(); ++frame)
    {
        ASSERT_EQ(scene.Output(frame), 0.0F) << "sound while paused at " << frame;
    }

    audio.SetPaused(false);
    scene.RunFrames(10);
    // The recording runs on while paused; the audio clock does not.
    const std::int64_t pausedFrames = scene.RecordedFrames() - scene.Clock();
    // The start is known on the audio clock, pausedAt plus 0.1 s, but the output is looked up in
    // the recording. Adding the frames recorded during the pause converts one into the other.
    const std::int64_t start = pausedAt + RATE / 10 + pausedFrames;
    EXPECT_EQ(scene.Output(start - 1), 0.0F);
    EXPECT_EQ(scene.Output(start), 0.5F);
}

// Plays the clip on sub 0 and asks for its progress every frame, as the planet does for the current
// part; returns the progress and finished flag of each frame with the back track's position.
struct ProgressSample
{
    float progress;
    bool finished;
    // Where the source itself stands in its clip, to compare with the progress that the manager
    // reports.
    double position;
};

// Advances one frame before asking, so progress and position describe the same moment. The caller
// passes in the progress it was given last, because the manager works out the new one from that
// and the time elapsed.
ProgressSample NextProgress(GameAudioScene& scene, int sub, float oldProgress)
{
    scene.RunFrame();
    ProgressSample sample{};
    sample.progress = scene.Manager().GetSubProgress(sub, oldProgress, scene.DeltaTime(), sample.finished);
    sample.position = scene.TrackSource(sub, AudioTrackType::Back).Position();
    return sample;
}

TEST(EngineGameAudioManager, APartReportsFinishedAtItsLogicalLengthAndKeepsReportingItUntilScheduledAgain)
{
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    scene.WriteConstantClip("Music/back", HALF_SECOND, 0.5F);
    manager.LoadAudioClip("Music/back");
    scene.RunFrame();
    manager.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.05F);
    // 0.5 − 0.15 = 0.35 s, clearly before the physical end of the clip.
    const float logicalLength = 0.5F - AudioHandler::OVERLAP;

    ProgressSample last{0.0F, false, 0.0};
    int frames = 0;
    for (; frames < 100; ++frames)
    {
        const ProgressSample sample = NextProgress(scene, 0, last.progress);
        if (sample.finished)
        {
            // The two checks together place the end on the first frame whose position is past the
            // logical length: not earlier, and not a frame late.
            EXPECT_GT(sample.position, logicalLength);
            EXPECT_LE(last.position, logicalLength);
            // The position has already run past, but the progress stops exactly at the logical
            // length, so a part never seems longer than it is.
            EXPECT_EQ(sample.progress, logicalLength);
            break;
        }
        EXPECT_GE(sample.progress, last.progress);
        EXPECT_NEAR(sample.progress, sample.position, 1e-4);
        last = sample;
    }
    ASSERT_LT(frames, 100);

    // On past the clip's physical end, where its position returns to 0.
    for (int i = 0; i < 20; ++i)
    {
        const ProgressSample sample = NextProgress(scene, 0, logicalLength);
        EXPECT_TRUE(sample.finished);
        EXPECT_EQ(sample.progress, logicalLength);
    }
    // The source is back at 0, yet the loop above still saw the part as finished. A position of 0
    // alone must therefore not be taken for a new start.
    EXPECT_EQ(scene.TrackSource(0, AudioTrackType::Back).Position(), 0.0);

    // Scheduling the same sub again is what clears the finished state. The first reading then has
    // to start near 0 and not at the old 0.35.
    manager.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.0F);
    const ProgressSample again = NextProgress(scene, 0, 0.0F);
    EXPECT_FALSE(again.finished);
    EXPECT_LT(again.progress, 0.1F);
}

TEST(EngineGameAudioManager, EveryProgressReadingIsReportedToTheStatistics)
{
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    scene.WriteConstantClip("Music/back", HALF_SECOND, 0.5F);
    manager.LoadAudioClip("Music/back");
    scene.RunFrame();
    manager.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.05F);
    const float logicalLength = 0.5F - AudioHandler::OVERLAP;

    std::vector<ProgressSample> samples;
    std::vector<float> oldProgress;
    float progress = 0.0F;
    // Runs up to and including the frame that reports the end, so the last sample is the one whose
    // progress is held at the logical length.
    for (int frame = 0; frame < 100 && (samples.empty() || !samples.back().finished); ++frame)
    {
        // Stored before the call, as the statistics have to show the value that went in next to
        // the one that came out.
        oldProgress.push_back(progress);
        samples.push_back(NextProgress(scene, 0, progress));
        progress = samples.back().progress;
    }
    ASSERT_TRUE(samples.back().finished);

    const auto& stats = scene.stats;
    // Each reading leaves one raw and one processed record, so index i means the same frame in all
    // the lists.
    ASSERT_EQ(stats.raw.size(), samples.size());
    ASSERT_EQ(stats.processed.size(), samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(stats.processed[i].oldTime, oldProgress[i]);
        EXPECT_EQ(stats.processed[i].newTime, samples[i].progress);
        EXPECT_EQ(stats.processed[i].timeElapsed, scene.DeltaTime());
        EXPECT_EQ(stats.raw[i].timeElapsed, scene.DeltaTime());
        if (i > 0)
        {
            // The raw times form an unbroken chain: each starts from the time the one before it
            // ended with.
            EXPECT_EQ(stats.raw[i].oldTime, stats.raw[i - 1].newTime);
        }
    }
    EXPECT_GT(stats.raw.back().newTime, 0.0);
    EXPECT_EQ(stats.processed.back().newTime, logicalLength);
}

TEST(EngineGameAudioManager, APartChainedOnTheOtherSubStartsAtTheLogicalEndOfTheCurrentBackTrack)
{
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    // The clips have different constant values, so the output tells which of them sound: 0.25 the
    // first, 0.5 the second, 0.75 both.
    const std::int64_t firstFrames = HALF_SECOND;
    const std::int64_t secondFrames = RATE * 4 / 10;
    scene.WriteConstantClip("Music/first", firstFrames, 0.25F);
    scene.WriteConstantClip("Music/second", secondFrames, 0.5F);
    manager.LoadAudioClip("Music/first");
    manager.LoadAudioClip("Music/second");
    scene.RunFrame();
    const std::int64_t firstStart = scene.Clock() + RATE / 10;
    manager.PlayScheduled(AudioTrackType::Back, 0, "Music/first", 0.1F);

    float progress = 0.0F;
    bool chained = false;
    for (int frame = 0; frame < 100; ++frame)
    {
        const ProgressSample sample = NextProgress(scene, 0, progress);
        progress = sample.progress;
        // Waits until the first part is well under way, since following a sub that is itself only
        // scheduled is refused. The flag keeps the second part from being scheduled twice.
        if (!chained && progress > 0.2F)
        {
            manager.PlaySchelduledAfter(AudioTrackType::Back, 1, "Music/second");
            chained = true;
        }
        if (sample.finished)
        {
            // The handover: the next part starts on this very frame, and its progress is its own position.
            EXPECT_TRUE(manager.IsScheduledUnsafe(1, AudioTrackType::Back) ||
                        manager.IsPlaying(1, AudioTrackType::Back));
            // Starts out true so that the check below proves that the call has written to it.
            bool nextFinished = true;
            // With an old progress and an elapsed time of 0 there is nothing to estimate from, so
            // the answer has to come from the source's own position.
            const float next = manager.GetSubProgress(1, 0.0F, 0.0F, nextFinished);
            EXPECT_FALSE(nextFinished);
            EXPECT_NEAR(next, scene.TrackSource(1, AudioTrackType::Back).Position(), 1e-5);
            break;
        }
    }
    ASSERT_TRUE(chained);
    // Enough frames for the whole second clip: 0.4 s are 24 frames of a sixtieth of a second.
    scene.RunFrames(40);

    // The second part comes in OVERLAP_FRAMES before the first one physically ends: 0.5 − 0.15 =
    // 0.35 s after the first began.
    const std::int64_t secondStart = firstStart + firstFrames - OVERLAP_FRAMES;
    // Read in order, the samples show the first clip alone, then both for the length of the
    // overlap, then the second alone and at last silence. Each change is checked on the exact
    // frame.
    EXPECT_EQ(scene.Output(secondStart - 1), 0.25F);
    EXPECT_EQ(scene.Output(secondStart), 0.75F);
    EXPECT_EQ(scene.Output(firstStart + firstFrames - 1), 0.75F);
    EXPECT_EQ(scene.Output(firstStart + firstFrames), 0.5F);
    EXPECT_EQ(scene.Output(secondStart + secondFrames - 1), 0.5F);
    EXPECT_EQ(scene.Output(secondStart + secondFrames), 0.0F);
    // A gap of even one frame between the parts would be heard as a click, so every frame from the
    // first start to the last end is looked at.
    for (std::int64_t frame = firstStart; frame < secondStart + secondFrames; ++frame)
    {
        ASSERT_GT(scene.Output(frame), 0.0F) << "silence at frame " << frame;
    }
}

TEST(EngineGameAudioManager, TheProgressRunsOnWhileThePositionStandsStillUpToTheBufferLimitReportedOnce)
{
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    // Two seconds leave room for both stalls and the run between them without reaching the end of
    // the clip.
    scene.WriteConstantClip("Music/back", RATE * 2, 0.5F);
    manager.LoadAudioClip("Music/back");
    scene.RunFrame();
    manager.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.05F);
    float progress = 0.0F;
    for (int i = 0; i < 12; ++i)
    {
        progress = NextProgress(scene, 0, progress).progress;
    }
    const auto position = static_cast<float>(scene.TrackSource(0, AudioTrackType::Back).Position());
    ASSERT_GT(position, 0.1F);
    const float delta = scene.DeltaTime();

    // Frames go by while the mixer publishes no new position.
    const auto stall = [&](int frames)
    {
        std::vector<float> ahead;
        for (int i = 0; i < frames; ++i)
        {
            // Tick without running the engine: the manager reads the same position again while a
            // frame's worth of time is still passed to GetSubProgress.
            manager.Tick();
            bool finished = false;
            progress = manager.GetSubProgress(0, progress, delta, finished);
            ahead.push_back(progress -
                            static_cast<float>(scene.TrackSource(0, AudioTrackType::Back).Position()));
        }
        return ahead;
    };
    const std::vector<float> ahead = stall(30);
    // During the first 19 readings the progress moves on by the full elapsed time, so the game
    // keeps flowing although the audio reports nothing new.
    for (int i = 0; i < 19; ++i)
    {
        EXPECT_NEAR(ahead[static_cast<std::size_t>(i)], static_cast<float>(i + 1) * delta, 1e-4) << i;
    }
    EXPECT_NEAR(ahead[19], 20 * delta, 1e-4);
    // The 20th reading reaches the limit. From then on the lead is frozen, which keeps the game
    // from running away from music that has really stopped.
    EXPECT_GE(ahead[19], EngineGameAudioManager::TIME_BUFFER_THRESHOLD);
    for (std::size_t i = 20; i < ahead.size(); ++i)
    {
        EXPECT_EQ(ahead[i], ahead[19]) << i;
    }
    // Ten more readings at the limit follow and still there is one report, so a long stall doesn't
    // flood the analytics.
    EXPECT_EQ(scene.analytics.errors, std::vector<std::string>{"Progress buffer error threshold: 0.33"});

    // The audio moves again: the progress never goes back and falls in with the position.
    for (int i = 0; i < 40; ++i)
    {
        const ProgressSample sample = NextProgress(scene, 0, progress);
        // After the stall the progress is ahead of the position. It must wait for the audio or
        // slow down, but not jump back, as that would move the game backwards.
        EXPECT_GE(sample.progress, progress);
        progress = sample.progress;
    }
    EXPECT_NEAR(progress, scene.TrackSource(0, AudioTrackType::Back).Position(), 2e-3);

    stall(30);
    // A second stall of the same length adds no further report, although the audio recovered in
    // between.
    EXPECT_EQ(scene.analytics.errors.size(), 1U);
}

TEST(EngineGameAudioManager, MutingAHandMutesItOnBothSubsAndThePartThatFollowsInheritsIt)
{
    // The muted volume is a share of the track's volume: 0.8 × 0.5 = 0.4, so a muted hand can
    // still be heard faintly here.
    GameAudioScene scene({.trackVolume = 0.8F, .mutedVolumeRatio = 0.5F});
    EngineGameAudioManager& manager = scene.Manager();
    // The back track is silent and the hands have different values, so the output is the sum of
    // the hands and shows what each contributes.
    scene.WriteConstantClip("Music/back", HALF_SECOND, 0.0F);
    scene.WriteConstantClip("Music/left", HALF_SECOND, 0.25F);
    scene.WriteConstantClip("Music/right", HALF_SECOND, 0.125F);
    for (const char* path : {"Music/back", "Music/left", "Music/right"})
    {
        manager.LoadAudioClip(path);
    }
    const auto schedule = [&](int sub, bool after)
    {
        for (const auto& [type, path] :
             {std::pair{AudioTrackType::Back, "Music/back"}, std::pair{AudioTrackType::Left, "Music/left"},
              std::pair{AudioTrackType::Right, "Music/right"}})
        {
            // The back track comes first in the list, before the hands of the same part.
            after ? manager.PlaySchelduledAfter(type, sub, path)
                  : manager.PlayScheduled(type, sub, path, 0.05F);
        }
    };
    const auto lastOutput = [&]
    {
        return scene.Output(scene.Clock() - 1);
    };
    scene.RunFrame();
    schedule(0, false);
    scene.RunFrames(10);
    // 0.25 × 0.8 + 0.125 × 0.8 = 0.3 with both hands at full volume.
    EXPECT_NEAR(lastOutput(), 0.25F * 0.8F + 0.125F * 0.8F, 1e-6);

    // The result says whether anything changed, so muting a hand that is already muted returns
    // false. Unmute below follows the same rule.
    EXPECT_TRUE(manager.Mute(AudioTrackType::Left));
    EXPECT_FALSE(manager.Mute(AudioTrackType::Left));
    // Sub 1 has nothing to play yet but must be muted as well; otherwise the hand would come back
    // at full volume as soon as the next part starts there.
    for (int sub = 0; sub < 2; ++sub)
    {
        EXPECT_FLOAT_EQ(scene.TrackSource(sub, AudioTrackType::Left).Volume(), 0.4F);
        EXPECT_FLOAT_EQ(scene.TrackSource(sub, AudioTrackType::Right).Volume(), 0.8F);
    }
    scene.RunFrames(2);
    EXPECT_NEAR(lastOutput(), 0.25F * 0.4F + 0.125F * 0.8F, 1e-6);

    // The next part on sub 1 plays its left track muted from its first sample.
    schedule(1, true);
    // Sub 0 began after 0.05 s and its clip lasts 0.5 s, so it is over after 0.55 s. With the 12
    // frames already run, 25 more make about 0.62 s, and only sub 1 is left to be heard.
    scene.RunFrames(25);
    ASSERT_FALSE(manager.IsPlaying(0));
    ASSERT_TRUE(manager.IsPlaying(1, AudioTrackType::Left));
    EXPECT_NEAR(lastOutput(), 0.25F * 0.4F + 0.125F * 0.8F, 1e-6);

    // An empty brief asks for a plain unmute without a replay, so the volume returns at once on
    // both subs.
    EXPECT_TRUE(manager.Unmute(AudioTrackType::Left, {}));
    EXPECT_FALSE(manager.Unmute(AudioTrackType::Left, {}));
    for (int sub = 0; sub < 2; ++sub)
    {
        EXPECT_FLOAT_EQ(scene.TrackSource(sub, AudioTrackType::Left).Volume(), 0.8F);
    }
    scene.RunFrames(2);
    EXPECT_NEAR(lastOutput(), 0.25F * 0.8F + 0.125F * 0.8F, 1e-6);
}

// A left track whose every sample tells its position, the back track silent, and the left hand muted.
struct BriefScene
{
    BriefScene()
    {
        // The back track contributes nothing, so what is heard is the left track alone, whether
        // from its own source or from a replay.
        scene.WriteConstantClip("Music/back", RATE, 0.0F);
        scene.WriteClip("Music/left", RATE, Ramp);
        manager.LoadAudioClip("Music/back");
        manager.LoadAudioClip("Music/left");
        scene.RunFrame();
        // The frame that a delay of 0.05 s leads to. The tests need it to work out where the main
        // track stands at any later frame.
        mainStart = scene.Clock() + RATE / 20;
        manager.PlayScheduled(AudioTrackType::Back, 0, "Music/back", 0.05F);
        manager.PlayScheduled(AudioTrackType::Left, 0, "Music/left", 0.05F);
        scene.RunFrames(5);
        // Muted only after the track has begun, so it keeps running silently and has moved on by
        // the time it is unmuted.
        manager.Mute(AudioTrackType::Left);
        scene.RunFrames(2);
    }

    GameAudioScene scene;
    // Refers into the scene, which therefore has to be declared before it.
    EngineGameAudioManager& manager = scene.Manager();
    std::int64_t mainStart = 0;
};

TEST(EngineGameAudioManager, ABriefReplayPlaysForItsDurationWhileTheMainTrackStaysMuted)
{
    BriefScene brief;
    GameAudioScene& scene = brief.scene;
    EXPECT_EQ(scene.Output(scene.Clock() - 1), 0.0F);

    // Asks for a replay of the left track from 0.1 s into its clip, on sub 0, for the part given.
    EXPECT_TRUE(brief.manager.Unmute(AudioTrackType::Left, BriefInfo(0.1F, 0, PartCharacteristic{0, 0, 0})));
    const std::int64_t briefStart = scene.Clock();
    // Unmute returned true, and yet the main source stays at 0: a replay and the main track
    // sounding together would be heard as two places of one clip.
    EXPECT_FLOAT_EQ(scene.TrackSource(0, AudioTrackType::Left).Volume(), 0.0F);
    scene.RunFrames(25);

    const auto duration =
        static_cast<std::int64_t>(EngineGameAudioManager::DEFAULT_BRIEF_NOTE_DURATION * RATE);
    // The step of 97 frames spreads the checks over the whole replay without comparing every
    // sample. At offset k the ramp must read as frame RATE / 10 + k of the clip.
    for (std::int64_t k = 0; k < duration; k += 97)
    {
        ASSERT_FLOAT_EQ(scene.Output(briefStart + k), Ramp(RATE / 10 + k)) << k;
    }
    // Both end within a frame of the duration; then the main track sounds at its own position.
    const std::int64_t mainAgain = briefStart + duration + 2 * FRAMES_PER_TICK;
    for (std::int64_t frame = mainAgain; frame < scene.Clock(); frame += 101)
    {
        // The main track went on running while muted, so it returns at the place it would have
        // reached anyway, not at the one where it was muted.
        ASSERT_FLOAT_EQ(scene.Output(frame), Ramp(frame - brief.mainStart)) << frame;
    }
    EXPECT_FLOAT_EQ(scene.TrackSource(0, AudioTrackType::Left).Volume(), 1.0F);
    // Slot 6 is the source that played the left hand's replay.
    EXPECT_FALSE(scene.SourceAt(6).IsPlaying());
}

TEST(EngineGameAudioManager, ClearingBriefsKeepsTheOneFromThePartGivenAndEndsTheOthers)
{
    BriefScene brief;
    GameAudioScene& scene = brief.scene;
    // An undefined part would match no replay, so it is refused instead of ending them all.
    ExpectFailure<ArgumentException>(
        [&] { brief.manager.ClearBriefNotFromPart(PartCharacteristic::Undefined()); },
        "ClearBriefNotFromPart cannot have undefined part.", "part");
    const PartCharacteristic origin{0, 0, 0};
    brief.manager.Unmute(AudioTrackType::Left, BriefInfo(0.1F, 0, origin));
    scene.RunFrames(2);

    // The part given is the one the replay came from, so the replay goes on sounding and its
    // source keeps its clip.
    brief.manager.ClearBriefNotFromPart(origin);
    scene.RunFrames(2);
    EXPECT_GT(scene.Output(scene.Clock() - 1), 0.0F);
    EXPECT_NE(scene.SourceAt(6).Clip(), nullptr);

    // A different part is given now, so the same replay no longer matches and is cut short.
    brief.manager.ClearBriefNotFromPart(PartCharacteristic::Pre(1));
    scene.RunFrames(2);
    // The main track is still held muted for what was left of the replay.
    EXPECT_EQ(scene.Output(scene.Clock() - 1), 0.0F);
    // The clip is taken off the source too, not just stopped.
    EXPECT_EQ(scene.SourceAt(6).Clip(), nullptr);
}

TEST(EngineGameAudioManager, EffectsPlayOverEachOther)
{
    GameAudioScene scene;
    // Both values are binary fractions, so their sum of 0.375 is exact and can be compared without
    // a tolerance.
    scene.WriteConstantClip("Sfx/long", HALF_SECOND, 0.125F);
    scene.WriteConstantClip("Sfx/short", RATE / 10, 0.25F);
    scene.Manager().LoadAudioClip("Sfx/long");
    scene.Manager().LoadAudioClip("Sfx/short");
    ExpectFailure<ArgumentNullException>([&] { scene.Manager().PlaySfx(nullptr); }, "Value cannot be null.",
                                         "audioClip");

    scene.Manager().PlaySfx(scene.Manager().GetAudioClip("Sfx/long"));
    scene.RunFrames(2);
    // Started while the first effect is still sounding; it has to be added to it and not cut it
    // off.
    scene.Manager().PlaySfx(scene.Manager().GetAudioClip("Sfx/short"));
    scene.RunFrames(2);
    EXPECT_EQ(scene.Output(scene.Clock() - 1), 0.375F);
    // The short effect lasts 0.1 s, 6 frames, and has ended by now. The long one, with its 0.5 s,
    // goes on alone.
    scene.RunFrames(10);
    EXPECT_EQ(scene.Output(scene.Clock() - 1), 0.125F);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Audio::Testing

// The menu's music on the engine's offline device: what a player hears when the root theme gives way
// to a level's demo and back, how each piece loops without a gap, which demo plays when levels are
// selected quickly, which clips stay loaded, the fade before a level, the pulse of the scenery, and the
// root theme that loads while the menu's frames go on.

#include "tests/menu/audio/MenuAudioTestKit.h"

#include <cmath>
#include <fstream>
#include <future>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Menu::Audio::Testing
{
namespace
{

using Library::Utils::ArgumentNullException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;

TEST(MenuAudioManager, InitializeBuildsTwoGroupsOfTwoSourcesAndRestoresTheGlobalVolume)
{
    MenuAudioScene scene({.initialize = false});
    MenuAudioManager& manager = scene.Manager();
    scene.Audio().SetGlobalVolume(0.3F);
    ExpectFailure<InvalidOperationException>([&] { manager.PlayRootMusic(); },
                                             "The menu audio manager is not initialized.");

    manager.Initialize();

    EXPECT_EQ(scene.Audio().GlobalVolume(), 1.0F);
    ASSERT_EQ(scene.AudioObject().ChildCount(), 4U);
    for (int group = 0; group < 2; ++group)
    {
        EXPECT_EQ(scene.StateOf(group), State::Idle);
        for (int unit = 0; unit < 2; ++unit)
        {
            SCOPED_TRACE(testing::Message() << "group " << group << ", unit " << unit);
            EXPECT_FLOAT_EQ(scene.SourceAt(group, unit).Volume(), 0.8F);
            EXPECT_EQ(scene.SourceAt(group, unit).Pan(), 0.0F);
            EXPECT_FALSE(scene.SourceAt(group, unit).IsPlaying());
        }
    }
    ExpectFailure<InvalidOperationException>([&] { manager.Initialize(); },
                                             "The menu audio manager is already initialized.");
    // No piece was chosen yet: the notes keep their size, although the root curve starts at 1.5.
    scene.RunFrames(3);
    EXPECT_EQ(manager.PulsingNoteScale(), 1.0F);
}

TEST(MenuAudioManager, RefusesSettingsItCannotPlayWithAndBuildsNothing)
{
    struct Case
    {
        SceneTuning tuning;
        std::string message;
    };
    const Case cases[] = {
        {{.muteDuration = 0.001F, .initialize = false}, "Mute duration too low."},
        {{.unMuteDuration = 0.0F, .initialize = false}, "Un-mute duration too low."},
        {{.maxLoadedClipsCount = 1, .initialize = false}, "Maximum loaded clips count has to be > 1."},
        {{.rootPulsePeriod = 0.0F, .initialize = false}, "Root pulse period too low."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        MenuAudioScene scene(c.tuning);
        ExpectFailure<InvalidOperationException>([&] { scene.Manager().Initialize(); }, c.message);
        EXPECT_EQ(scene.AudioObject().ChildCount(), 0U);
    }

    MenuAudioScene scene({.initialize = false});
    MenuAudioManager::Settings loud = scene.Settings();
    loud.audioSourceVolume = 1.5F;
    ExpectFailure<ArgumentOutOfRangeException>(
        [&]
        {
            scene.AudioObject().CreateChild("Other").AddComponent<MenuAudioManager>(scene.Audio(),
                                                                                    scene.Resources(), loud);
        },
        "The music's volume must be within 0 … 1.", "audioSourceVolume");
}

TEST(MenuAudioManager, RefusesAMissingItemAndAFadeOfNoDuration)
{
    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    ExpectFailure<ArgumentNullException>([&] { manager.PlayLevelDemoLoop(nullptr); }, "Value cannot be null.",
                                         "levelSelectionItem");
    for (const float duration : {0.001F, 0.0F, -1.0F})
    {
        ExpectFailure<ArgumentOutOfRangeException>([&] { manager.StartGlobalMute(duration); },
                                                   ArgumentOutOfRangeException::DEFAULT_MESSAGE, "duration");
    }
}

// Volume 0.8, fading in over 0.5 s (1.6 a second) and out over 0.25 s (3.2 a second).
TEST(MenuAudioManager, CrossFadesFromOneGroupToTheOtherWhenThePieceChanges)
{
    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& level = scene.AddLevel("a", 2.0);

    manager.PlayRootMusic();
    // With both groups idle, group 1 is taken first; its first source plays at once, from silence.
    EXPECT_EQ(scene.StateOf(1), State::PlayingRoot);
    EXPECT_EQ(scene.StateOf(0), State::Idle);
    EXPECT_EQ(scene.ClipSeconds(1), 4.0);
    EXPECT_EQ(scene.Volume(1), 0.0F);
    EXPECT_TRUE(scene.SourceAt(1, 0).IsPlaying());
    EXPECT_FALSE(scene.SourceAt(1, 1).IsPlaying());
    scene.RunFrames(15);
    EXPECT_NEAR(scene.Volume(1), 0.4F, 1e-4F);
    scene.RunFrames(20);
    EXPECT_FLOAT_EQ(scene.Volume(1), 0.8F);

    // The root theme fades out at once, while the demo is still loading.
    manager.PlayLevelDemoLoop(&level.item);
    EXPECT_EQ(scene.StateOf(1), State::Diminishing);
    EXPECT_EQ(scene.StateOf(0), State::Idle);
    scene.RunUntilPlaying(level, 0);
    EXPECT_EQ(scene.StateOf(0), State::PlayingLevel);
    scene.RunFramesUntil([&] { return scene.StateOf(1) == State::Idle; });
    EXPECT_EQ(scene.ClipSeconds(1), 0.0);
    EXPECT_EQ(scene.Volume(1), 0.0F);
    scene.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(scene.Volume(0), 0.8F);

    // Back to the root theme: both pieces sound while one fades in and the other out.
    manager.PlayRootMusic();
    EXPECT_EQ(scene.StateOf(1), State::PlayingRoot);
    EXPECT_EQ(scene.StateOf(0), State::Diminishing);
    scene.RunFrames(6);
    EXPECT_NEAR(scene.Volume(1), 0.16F, 1e-4F);
    EXPECT_NEAR(scene.Volume(0), 0.48F, 1e-4F);
    EXPECT_EQ(scene.ClipSeconds(0), 2.0);
    scene.RunFrames(10);
    EXPECT_EQ(scene.StateOf(0), State::Idle);
    EXPECT_EQ(scene.ClipSeconds(0), 0.0);
    EXPECT_NEAR(scene.Volume(1), 16.0F / 60.0F * 1.6F, 1e-4F);

    // The demo is loaded now: it starts in the same call.
    manager.PlayLevelDemoLoop(&level.item);
    EXPECT_EQ(scene.StateOf(0), State::PlayingLevel);
    EXPECT_EQ(scene.ClipSeconds(0), 2.0);
    EXPECT_EQ(scene.StateOf(1), State::Diminishing);
}

TEST(MenuAudioManager, ThePlayersMusicVolumeScalesPlayingAndFadingPiecesAndFadesStillEnd)
{
    MenuAudioScene early({.initialize = false});
    early.Manager().SetMusicVolume(0.25F);
    early.Manager().Initialize();
    EXPECT_FLOAT_EQ(early.SourceAt(0, 1).Volume(), 0.2F) << "a volume set before the sources exist";

    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& level = scene.AddLevel("a", 2.0);
    manager.PlayRootMusic();
    scene.RunFrames(15);
    manager.SetMusicVolume(0.5F);
    EXPECT_NEAR(scene.Volume(1), 0.2F, 1e-4F) << "halfway through its fade-in";
    scene.RunFrames(40);
    EXPECT_FLOAT_EQ(scene.Volume(1), 0.4F);
    manager.SetMusicVolume(1.0F);
    EXPECT_FLOAT_EQ(scene.Volume(1), 0.8F);

    manager.SetMusicVolume(0.0F);
    EXPECT_EQ(scene.Volume(1), 0.0F);
    manager.PlayLevelDemoLoop(&level.item);
    scene.RunUntilPlaying(level, 0);
    scene.RunFramesUntil([&] { return scene.StateOf(1) == State::Idle; });
    EXPECT_EQ(scene.Volume(0), 0.0F);
    manager.SetMusicVolume(0.5F);
    EXPECT_FLOAT_EQ(scene.Volume(0), 0.4F);

    for (float ratio : {-0.1F, 1.5F, std::nanf("")})
    {
        ExpectFailure<ArgumentOutOfRangeException>([&] { manager.SetMusicVolume(ratio); },
                                                   "The music volume must be within 0 … 1.", "ratio");
    }
}

TEST(MenuAudioManager, SwitchingBackWhileTheOtherGroupStillFadesOutTakesItOverAtOnce)
{
    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& level = scene.AddLevel("a", 2.0);
    manager.PlayLevelDemoLoop(&level.item);
    scene.RunUntilPlaying(level, 1);
    manager.PlayRootMusic();
    scene.RunSeconds(1.0);
    ASSERT_EQ(scene.StateOf(1), State::Idle);

    manager.PlayLevelDemoLoop(&level.item);
    scene.RunFrames(6);
    ASSERT_EQ(scene.StateOf(0), State::Diminishing);
    const float cutAt = scene.Volume(0);
    ASSERT_GT(cutAt, 0.0F);
    const double rootPosition = scene.SourceAt(0, 0).Position();

    manager.PlayRootMusic();

    // The root theme starts again from its beginning and from silence on the group that was fading.
    EXPECT_EQ(scene.StateOf(0), State::PlayingRoot);
    EXPECT_EQ(scene.StateOf(1), State::Diminishing);
    EXPECT_EQ(scene.Volume(0), 0.0F);
    scene.RunFrame();
    EXPECT_LT(scene.SourceAt(0, 0).Position(), rootPosition);
    EXPECT_NEAR(scene.Volume(0), 0.8F / 0.5F / 60.0F, 1e-4F);
}

// A 10 s clip is 9.85 s long logically: at 4.925 s, half of that, the second source is scheduled to
// start 4.925 s later, where the first pass logically ends; once it plays, the sources swap roles and
// the first one takes the third pass. Each pass starts with a click that marks its first sample.
TEST(MenuAudioManager, LoopsEachPieceWithoutAGapOnItsTwoSources)
{
    MenuAudioScene scene({.frameTime = 0.025,
                          .rootSeconds = 10.0,
                          .rootSample = [](std::int64_t frame) { return frame == 0 ? 1.0F : 0.0F; },
                          .unMuteDuration = 0.1F});
    MenuAudioManager& manager = scene.Manager();
    Engine::AudioSystem& audio = scene.Audio();
    manager.PlayRootMusic();
    scene.RunFrame();
    Engine::AudioSource& first = scene.SourceAt(1, 0);
    Engine::AudioSource& second = scene.SourceAt(1, 1);
    const std::int64_t start = audio.ClockFrames() - first.PositionFrames();
    const std::int64_t pass = RATE * 985 / 100;
    const std::int64_t half = pass / 2;

    while (first.PositionFrames() < half)
    {
        EXPECT_FALSE(second.IsPlaying()) << "scheduled at " << first.Position() << " s";
        scene.RunFrame();
    }
    EXPECT_DOUBLE_EQ(first.Position(), 4.925);
    EXPECT_TRUE(second.IsScheduled());
    EXPECT_EQ(audio.ClockFrames(), start + half);

    while (audio.ClockFrames() < start + pass + half)
    {
        EXPECT_FALSE(first.IsScheduled()) << "at " << audio.ClockTime() << " s";
        scene.RunFrame();
    }
    // The second source plays its pass; the first, done with its own, is scheduled for the third.
    EXPECT_TRUE(first.IsScheduled());
    EXPECT_DOUBLE_EQ(second.Position(), 4.925);
    while (audio.ClockFrames() < start + 2 * pass + 1200)
    {
        scene.RunFrame();
    }

    const auto& recorded = scene.Headless().OfflineAudio().Recording();
    auto output = [&](std::int64_t frame)
    {
        return recorded[static_cast<std::size_t>(2 * frame)];
    };
    for (const std::int64_t passStart : {start + pass, start + 2 * pass})
    {
        SCOPED_TRACE(passStart);
        EXPECT_FLOAT_EQ(output(passStart), 0.8F);
        EXPECT_EQ(output(passStart - 1), 0.0F);
        EXPECT_EQ(output(passStart + 1), 0.0F);
    }
}

TEST(MenuAudioManager, QuickSelectionsPlayTheLatestLevelOnceItsClipHasLoaded)
{
    struct Case
    {
        const char* name;
        std::vector<int> selections;
        int playing;
        int alsoLoaded;
    };
    const Case cases[] = {
        {"A then B", {0, 1}, 1, 0},
        {"A, B, then A again", {0, 1, 0}, 0, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MenuAudioScene scene;
        MenuAudioManager& manager = scene.Manager();
        DemoLevel* levels[] = {&scene.AddLevel("a", 2.0), &scene.AddLevel("b", 2.5)};
        manager.PlayRootMusic();
        // In one frame, so no clip can have arrived in between.
        for (const int selection : c.selections)
        {
            manager.PlayLevelDemoLoop(&levels[selection]->item);
        }
        // The root theme fades out; the selections wait, one after the other, on the other group.
        EXPECT_EQ(scene.StateOf(1), State::Diminishing);
        EXPECT_EQ(scene.StateOf(0), State::Idle);

        const DemoLevel& playing = *levels[c.playing];
        const DemoLevel& loaded = *levels[c.alsoLoaded];
        // A path is loaded once however often it is selected: a second completion would fail the update.
        scene.RunUntilEarlierLoadsCompleted();
        scene.RunUntilPlaying(playing, 0);
        EXPECT_TRUE(scene.Resources().IsLoaded(loaded.DemoPath()));
        scene.RunSeconds(0.5);
        EXPECT_EQ(scene.StateOf(0), State::PlayingLevel);
        EXPECT_EQ(scene.ClipSeconds(0), playing.seconds);
        EXPECT_EQ(scene.StateOf(1), State::Idle);

        // The level that plays already: nothing changes, the demo plays on.
        const double position = scene.SourceAt(0, 0).Position();
        manager.PlayLevelDemoLoop(&playing.item);
        scene.RunFrame();
        EXPECT_EQ(scene.StateOf(1), State::Idle);
        EXPECT_GT(scene.SourceAt(0, 0).Position(), position);
        EXPECT_FLOAT_EQ(scene.Volume(0), 0.8F);

        // The other level's clip arrived, was kept and plays at once.
        manager.PlayLevelDemoLoop(&loaded.item);
        EXPECT_EQ(scene.StateOf(1), State::PlayingLevel);
        EXPECT_EQ(scene.ClipSeconds(1), loaded.seconds);
    }
}

// With room for two demo clips, the earliest loaded clip that neither group plays or fades out is let
// go of when a third one arrives.
TEST(MenuAudioManager, KeepsOnlyTheAllowedNumberOfDemoClipsLoadedBesidesThoseInUse)
{
    // A long fade-out, so that a piece still sounds when the next clip has loaded.
    MenuAudioScene scene({.muteDuration = 5.0F});
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& a = scene.AddLevel("a", 2.0);
    DemoLevel& b = scene.AddLevel("b", 2.5);
    DemoLevel& c = scene.AddLevel("c", 3.0);
    Engine::ResourceManager& resources = scene.Resources();

    manager.PlayLevelDemoLoop(&a.item);
    scene.RunUntilPlaying(a, 1);
    manager.PlayLevelDemoLoop(&b.item);
    scene.RunUntilPlaying(b, 0);
    scene.RunFramesUntil([&] { return scene.StateOf(1) == State::Idle; });
    // A is loaded, unused; B plays.
    manager.PlayLevelDemoLoop(&c.item);
    scene.RunUntilPlaying(c, 1);
    EXPECT_FALSE(resources.IsLoaded(a.DemoPath()));
    EXPECT_TRUE(resources.IsLoaded(b.DemoPath()));
    EXPECT_TRUE(resources.IsLoaded(c.DemoPath()));

    // B, loaded before C, plays again at once and C fades out; then A is selected, so B, faded in
    // by now, fades out while A loads. When A arrives, B is the earliest clip but still sounds: C goes
    // instead.
    scene.RunFramesUntil([&] { return scene.StateOf(0) == State::Idle; });
    manager.PlayLevelDemoLoop(&b.item);
    ASSERT_EQ(scene.ClipSeconds(0), b.seconds);
    scene.RunSeconds(0.5);
    manager.PlayLevelDemoLoop(&a.item);
    EXPECT_EQ(scene.StateOf(0), State::Diminishing);
    scene.RunUntilPlaying(a, 1);
    EXPECT_EQ(scene.ClipSeconds(0), b.seconds);
    EXPECT_TRUE(resources.IsLoaded(b.DemoPath()));
    EXPECT_FALSE(resources.IsLoaded(c.DemoPath()));
    EXPECT_TRUE(resources.IsLoaded(a.DemoPath()));
}

TEST(MenuAudioManager, FadesTheWholeOutputOutBeforeALevelAndStopsWhereItIsTold)
{
    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    Engine::AudioSystem& audio = scene.Audio();
    manager.PlayRootMusic();

    manager.StartGlobalMute(0.5F);
    scene.RunFrames(15);
    EXPECT_NEAR(audio.GlobalVolume(), 0.5F, 1e-4F);
    manager.StopGlobalMute();
    scene.RunFrames(10);
    EXPECT_NEAR(audio.GlobalVolume(), 0.5F, 1e-4F);

    // Faster from where it stands: 0.5 over 0.25 s.
    manager.StartGlobalMute(0.25F);
    scene.RunFrames(14);
    EXPECT_NEAR(audio.GlobalVolume(), 0.5F - 14.0F / 60.0F * 2.0F, 1e-4F);
    scene.RunFrame();
    EXPECT_EQ(audio.GlobalVolume(), 0.0F);
    scene.RunFrames(5);
    EXPECT_EQ(audio.GlobalVolume(), 0.0F);
    // The pieces themselves were not touched.
    EXPECT_FLOAT_EQ(scene.Volume(1), 0.8F);
}

// The root pulse lasts 0.5 s and its curve falls from 1.5 to 0.5; the demo's pulse lasts 1 s and its
// curve rises from 0 to 1.
TEST(MenuAudioManager, PulsesWithThePlayingPieceAndHoldsThePulseUntilANewPieceCatchesUp)
{
    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& level = scene.AddLevel("a", 2.0);
    DemoLevel& shortLoop = scene.AddLevel("short", 0.5, 10.0F);
    manager.PlayLevelDemoLoop(&level.item);
    scene.RunUntilPlaying(level, 1);
    manager.PlayLevelDemoLoop(&shortLoop.item);
    scene.RunUntilPlaying(shortLoop, 0);

    // Past the root theme's first pass whatever pulse it took over, and 0.3 s into a pulse.
    manager.PlayRootMusic();
    scene.RunSeconds(4.3);
    EXPECT_NEAR(manager.RelativePulse(), 0.6F, 1e-4F);
    EXPECT_NEAR(manager.PulsingNoteScale(), 0.9F, 1e-3F);

    manager.PlayLevelDemoLoop(&level.item);
    scene.RunFrames(18);
    EXPECT_NEAR(manager.RelativePulse(), 0.6F, 1e-4F) << "the pulse jumped back with the new piece";
    EXPECT_NEAR(manager.PulsingNoteScale(), 0.6F, 1e-3F);
    scene.RunFrames(21);
    EXPECT_NEAR(manager.RelativePulse(), 0.65F, 1e-4F);

    // A pulse of 10 s would take 6.5 s to catch up; the loop passing to its second source after
    // 0.35 s ends the wait first.
    manager.PlayLevelDemoLoop(&shortLoop.item);
    scene.RunFrames(18);
    EXPECT_NEAR(manager.RelativePulse(), 0.65F, 1e-4F);
    scene.RunFramesUntil([&] { return manager.RelativePulse() < 0.65F; });
    EXPECT_LT(manager.RelativePulse(), 0.05F);
}

TEST(MenuAudioManager, AFailedDemoLoadIsRaisedOnceAtTheNextUpdate)
{
    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& missing = scene.AddLevel("missing", 2.0);
    std::filesystem::remove(scene.Content() / (missing.DemoPath() + ".wav"));
    manager.PlayRootMusic();
    manager.PlayLevelDemoLoop(&missing.item);

    std::string failure;
    for (int i = 0; i < 5000 && failure.empty(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scene.Headless().RunFrame();
        try
        {
            manager.PerformUpdate();
        }
        catch (const InvalidOperationException& error)
        {
            failure = error.Message();
        }
    }
    EXPECT_EQ(
        failure,
        "Unable to process loading completed of audio resource 'Levels/t/missing/audio/demo' - invalid asset "
        "result.");
    // Raised once; the menu's music goes on, and the root theme takes the group the demo waited on.
    scene.RunFrames(3);
    manager.PlayRootMusic();
    EXPECT_EQ(scene.StateOf(0), State::PlayingRoot);
}

// Holds the asset loader's one worker until the test lets it go: loads asked for after it cannot
// complete before then, however fast the machine decodes.
struct LoaderGate
{
    explicit LoaderGate(MenuAudioScene& scene)
    {
        struct Blocker
        {
        };
        std::ofstream(scene.Content() / "gate.block") << "x";
        scene.Resources().RegisterType<Blocker>("blocker", {".block"},
                                                [opened = opened.get_future().share()](const std::string&)
                                                {
                                                    opened.wait();
                                                    return std::make_shared<const Blocker>();
                                                });
        scene.Resources().LoadAsync<Blocker>("gate");
    }
    ~LoaderGate() { Open(); }
    void Open()
    {
        if (!isOpen)
        {
            opened.set_value();
            isOpen = true;
        }
    }

    std::promise<void> opened;
    bool isOpen = false;
};

// Frames that do not wait for the loads asked for, as on a device whose loader runs beside the frame.
void RunFramesWithoutWaiting(MenuAudioScene& scene, int count)
{
    for (int i = 0; i < count; ++i)
    {
        scene.Headless().Time().Step(Korvale::Testing::HeadlessEngine::FRAME_TIME);
        scene.Headless().Host().RunFrame();
        scene.Manager().PerformUpdate();
    }
}

TEST(MenuAudioManager, TheRootThemeLoadsBesideTheFramesAndFadesInWhenItArrives)
{
    MenuAudioScene scene({.initialize = false, .rootLoaded = false});
    MenuAudioManager& manager = scene.Manager();
    LoaderGate gate(scene);
    manager.Initialize();
    manager.PlayRootMusic();
    manager.PlayRootMusic();
    EXPECT_TRUE(manager.WaitingForRootMusic());
    const double startedAt = scene.Headless().Context().clock.GameTime();
    RunFramesWithoutWaiting(scene, 30);
    EXPECT_NEAR(scene.Headless().Context().clock.GameTime() - startedAt, 0.5, 1e-6);
    EXPECT_TRUE(manager.WaitingForRootMusic());
    EXPECT_FALSE(scene.Resources().IsLoaded(ROOT_PATH));
    EXPECT_EQ(scene.StateOf(0), State::Idle);
    EXPECT_EQ(scene.StateOf(1), State::Idle);
    EXPECT_EQ(manager.PulsingNoteScale(), 1.0F);

    gate.Open();
    scene.RunFramesUntil([&] { return !manager.WaitingForRootMusic(); });
    const int group = scene.StateOf(0) == State::PlayingRoot ? 0 : 1;
    EXPECT_EQ(scene.StateOf(group), State::PlayingRoot);
    EXPECT_EQ(scene.ClipSeconds(group), 4.0);
    EXPECT_LT(scene.Volume(group), 0.8F);
    scene.RunSeconds(0.6);
    EXPECT_FLOAT_EQ(scene.Volume(group), 0.8F);
    EXPECT_EQ(scene.StateOf(MenuAudioManager::GetOtherIndex(group)), State::Idle);
}

TEST(MenuAudioManager, ALevelChosenWhileTheRootThemeLoadsPlaysAndTheThemeWaitsToBeAskedForAgain)
{
    MenuAudioScene scene({.initialize = false, .rootLoaded = false});
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& level = scene.AddLevel("a", 2.0);
    manager.Initialize();
    manager.PlayRootMusic();
    manager.PlayLevelDemoLoop(&level.item);
    EXPECT_FALSE(manager.WaitingForRootMusic());
    scene.RunUntilEarlierLoadsCompleted();
    scene.RunFrames(3);
    EXPECT_TRUE(scene.Resources().IsLoaded(ROOT_PATH));
    const int group = scene.StateOf(0) == State::PlayingLevel ? 0 : 1;
    EXPECT_EQ(scene.StateOf(group), State::PlayingLevel);
    EXPECT_EQ(scene.StateOf(MenuAudioManager::GetOtherIndex(group)), State::Idle);

    // Arrived meanwhile: asked for now, it plays at once.
    manager.PlayRootMusic();
    EXPECT_EQ(scene.StateOf(MenuAudioManager::GetOtherIndex(group)), State::PlayingRoot);
    EXPECT_EQ(scene.StateOf(group), State::Diminishing);
}

TEST(MenuAudioManager, ARootThemeThatFailsToLoadIsRaisedAtTheNextUpdate)
{
    MenuAudioScene scene({.initialize = false, .rootLoaded = false});
    std::ofstream(scene.Content() / (std::string(ROOT_PATH) + ".wav"), std::ios::trunc) << "not a sound";
    MenuAudioManager& manager = scene.Manager();
    manager.Initialize();
    manager.PlayRootMusic();
    scene.Headless().RunFrame();
    ExpectFailure<InvalidOperationException>([&] { manager.PerformUpdate(); },
                                             "Unable to load the root music clip 'Menu/audio/root'.");
    manager.PerformUpdate();
    EXPECT_TRUE(manager.WaitingForRootMusic());
}

TEST(MenuAudioManager, LetsGoOfItsClipsWhenItGoesAndOfDemosThatArriveAfterwards)
{
    MenuAudioScene scene;
    MenuAudioManager& manager = scene.Manager();
    DemoLevel& played = scene.AddLevel("a", 2.0);
    DemoLevel& pending = scene.AddLevel("b", 2.5);
    DemoLevel& other = scene.AddLevel("c", 3.0);
    Engine::ResourceManager& resources = scene.Resources();
    manager.PlayLevelDemoLoop(&played.item);
    scene.RunUntilPlaying(played, 1);
    manager.PlayLevelDemoLoop(&pending.item);
    ASSERT_TRUE(resources.IsLoaded(ROOT_PATH));

    scene.AudioObject().Destroy();
    // Loads complete in the order they were asked for: once this one is done, the demo's is too.
    const auto probe = resources.LoadAsync<Engine::AudioClip>(other.DemoPath());
    for (int i = 0; i < 5000 && !probe->IsDone(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scene.Headless().RunFrame();
    }
    ASSERT_TRUE(probe->IsDone());

    EXPECT_TRUE(resources.IsLoaded(other.DemoPath()));
    EXPECT_FALSE(resources.IsLoaded(played.DemoPath()));
    EXPECT_FALSE(resources.IsLoaded(pending.DemoPath()));
    EXPECT_FALSE(resources.IsLoaded(ROOT_PATH));
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Audio::Testing

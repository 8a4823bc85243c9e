// Section audio loading: only the playing section's music (and what starts the next one) is held, a
// new section's clips load while its pre track plays, and nothing is let go of while it still sounds.

#include "game/scene/audio/GameAudioLoadManager.h"

#include "engine/core/AsyncOperation.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "tests/game/scene/audio/GameAudioTestKit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Audio::Testing
{
namespace
{

using Level::LevelDefinition;
using Level::LevelSection;
using Level::LevelVerse;
using Level::PartCharacteristic;
using Library::Utils::ArgumentNullException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::InvalidOperationException;
using Paths = std::vector<std::string>;
using PathViews = std::vector<std::string_view>;
using ::testing::_;
using ::testing::NiceMock;
using ::testing::Return;

// Builds a verse from three paths. The staff data of each hand has to be emplaced before its track
// can be set, so a verse made here has both hands filled.
std::shared_ptr<const LevelVerse> Verse(const std::string& back, const std::string& left,
                                        const std::string& right)
{
    auto verse = std::make_shared<LevelVerse>();
    verse->backTrackResource = back;
    verse->leftStaffData.emplace().audioTrackResource = left;
    verse->rightStaffData.emplace().audioTrackResource = right;
    return verse;
}

struct SectionTracks
{
    std::string pre;
    std::vector<std::shared_ptr<const LevelVerse>> verses;
};

// Builds a level whose section indices follow the order of the given list. The sections are taken
// by value, so the verses and the post path can be moved out of them without touching the caller's
// data.
std::shared_ptr<const LevelDefinition> MakeLevel(std::vector<SectionTracks> sections, std::string post)
{
    auto level = std::make_shared<LevelDefinition>();
    for (auto& tracks : sections)
    {
        auto section = std::make_shared<LevelSection>();
        section->preTrackResource = tracks.pre;
        section->verses = std::move(tracks.verses);
        level->levelSections.push_back(section);
    }
    level->postTrackResource = std::move(post);
    return level;
}

// Section 0 and 1 share their verses' back track and right track; each has its own pre track and
// left track.
std::shared_ptr<const LevelDefinition> SharingLevel()
{
    return MakeLevel(
        {{"M/pre0", {Verse("M/back", "M/l0", "M/r")}}, {"M/pre1", {Verse("M/back", "M/l1", "M/r")}}},
        "M/post");
}

// Pins down both the content and the order of the collected list: the section's pre track, then
// back, left and right of each verse in turn, then the next section's pre track, or the level's
// post track if no section follows. A path already in the list is not added again, so its first
// position counts.
TEST(GameAudioLoadManager, CollectsEachTrackOfASectionOnceAndWhatStartsThePartAfterIt)
{
    struct Case
    {
        const char* name;
        std::shared_ptr<const LevelDefinition> level;
        int section;
        PathViews expected;
    };
    // In the case of verses sharing tracks, the first verse gives a/back, a/l1 and a/r. The second
    // adds only a/l2, which therefore comes after a/r and before a/post. In the last case the next
    // section's pre track equals this one's, so the list ends after four entries.
    const Case cases[] = {
        {"a level of one section",
         MakeLevel({{"a/pre", {Verse("a/back", "a/l", "a/r")}}}, "a/post"),
         0,
         {"a/pre", "a/back", "a/l", "a/r", "a/post"}},
        {"verses sharing tracks",
         MakeLevel({{"a/pre", {Verse("a/back", "a/l1", "a/r"), Verse("a/back", "a/l2", "a/r")}}}, "a/post"),
         0,
         {"a/pre", "a/back", "a/l1", "a/r", "a/l2", "a/post"}},
        {"a section before another", SharingLevel(), 0, {"M/pre0", "M/back", "M/l0", "M/r", "M/pre1"}},
        {"the last section", SharingLevel(), 1, {"M/pre1", "M/back", "M/l1", "M/r", "M/post"}},
        {"a next pre track already collected",
         MakeLevel({{"a/pre", {Verse("a/back", "a/l", "a/r")}}, {"a/pre", {Verse("a/back", "a/l", "a/r")}}},
                   "a/post"),
         0,
         {"a/pre", "a/back", "a/l", "a/r"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        GameAudioLoadManager loader;
        loader.CollectTracks(c.section, *c.level);
        EXPECT_EQ(loader.AudioClipResourceCollection(), c.expected);
    }
    GameAudioLoadManager loader;
    // The level has two sections, so 1 is the last valid index and 2 is the first one refused.
    ExpectFailure<ArgumentOutOfRangeException>([&] { loader.CollectTracks(2, *SharingLevel()); },
                                               ArgumentOutOfRangeException::DEFAULT_MESSAGE, "secionIndex");
}

// Writes half a second of constant sound for each path of the sharing level. Passing false leaves
// out M/l1, which only section 1 needs, so loading section 0 still works and the change to section
// 1 fails.
void WriteSharingLevelClips(GameAudioScene& scene, bool withLeftOfSection1 = true)
{
    for (const char* path : {"M/pre0", "M/back", "M/l0", "M/r", "M/pre1", "M/post"})
    {
        scene.WriteConstantClip(path, RATE / 2, 0.125F);
    }
    if (withLeftOfSection1)
    {
        scene.WriteConstantClip("M/l1", RATE / 2, 0.125F);
    }
}

// The first section is loaded synchronously: the clips are checked right after the call, with no
// frame run in between, and no load is left in progress. M/l1 and M/post are needed only from
// section 1 on and must stay unloaded.
TEST(GameAudioLoadManager, LoadsTheFirstSectionsClipsAndTheNextPreTrack)
{
    GameAudioScene scene;
    WriteSharingLevelClips(scene);
    auto& loader = scene.AudioObject().AddComponent<GameAudioLoadManager>();
    loader.Initialize(&scene.Manager());

    loader.LoadFirstSectionAudio(SharingLevel());

    for (const char* path : {"M/pre0", "M/back", "M/l0", "M/r", "M/pre1"})
    {
        EXPECT_TRUE(scene.Manager().IsLoaded(path)) << path;
    }
    for (const char* path : {"M/l1", "M/post"})
    {
        EXPECT_FALSE(scene.Manager().IsLoaded(path)) << path;
    }
    EXPECT_FALSE(loader.LoadingInProgress());
}

// Section 0's verse has played on sub 0 and section 1's pre part has just started on sub 1, as when
// the planet starts the section's load.
struct SectionChange
{
    // Brings real playback to the moment of a section change. Section 0's clips must be loaded
    // before anything is scheduled, and sub 0 must be playing before the pre part is queued,
    // because that part is placed after the track on the other sub.
    SectionChange(bool withLeftOfSection1 = true)
    {
        WriteSharingLevelClips(scene, withLeftOfSection1);
        loader.Initialize(&manager);
        loader.LoadFirstSectionAudio(level);
        scene.RunFrame();
        for (const auto& [type, path] :
             {std::pair{AudioTrackType::Back, "M/back"}, std::pair{AudioTrackType::Left, "M/l0"},
              std::pair{AudioTrackType::Right, "M/r"}})
        {
            manager.PlayScheduled(type, 0, path, 0.05F);
        }
        scene.RunFrames(15);
        manager.PlaySchelduledAfter(AudioTrackType::Back, 1, "M/pre1");
        // Waits for the pre part to start in fact, not just to be scheduled. The limit of 100
        // frames keeps a part that never starts from hanging the test; the caller asserts on
        // IsPlaying to tell the two outcomes apart.
        for (int i = 0; i < 100 && !manager.IsPlaying(1, AudioTrackType::Back); ++i)
        {
            scene.RunFrame();
        }
    }

    // Starts the load as a task on the audio object. The callback records the section index, which
    // lets a test tell a load that finished from one that merely ended. It captures this, so the
    // fixture must stay in place while the task runs.
    void Start()
    {
        scene.AudioObject().StartTask(loader.LoadSectionAudioAsync(
            1, level, [this](int section) { finishedSections.push_back(section); }, 1));
    }

    // The scene must stay declared first: the manager and loader references below are initialised
    // from it, in declaration order, before the constructor body runs.
    GameAudioScene scene;
    EngineGameAudioManager& manager = scene.Manager();
    GameAudioLoadManager& loader = scene.AudioObject().AddComponent<GameAudioLoadManager>();
    std::shared_ptr<const LevelDefinition> level = SharingLevel();
    std::vector<int> finishedSections;
};

TEST(GameAudioLoadManager, ASectionChangeKeepsSharedClipsAndLetsGoOfTheRestOnlyOnceTheirSubIsStopped)
{
    SectionChange change;
    EngineGameAudioManager& manager = change.manager;
    GameAudioScene& scene = change.scene;
    ASSERT_TRUE(manager.IsPlaying(1, AudioTrackType::Back));
    // Holding these pointers keeps both clips alive, so a reloaded clip could not turn up at the
    // same address. Equal pointers at the end therefore prove that the shared clips were kept and
    // not loaded anew.
    const auto sharedBack = manager.GetAudioClip("M/back");
    const auto sharedRight = manager.GetAudioClip("M/r");

    const double started = scene.Headless().Host().Clock().GameTime();
    change.Start();
    EXPECT_TRUE(change.loader.LoadingInProgress());
    // Section 0 left pre0, back, l0, r and pre1 loaded, while section 1 needs pre1, back, l1, r
    // and post. The difference is two clips to load and two to unload, and both lists are already
    // filled when Start returns, before a frame has run.
    EXPECT_EQ(change.loader.AudioClipsToLoad(), (PathViews{"M/l1", "M/post"}));
    EXPECT_EQ(change.loader.AudioClipsToUnload(), (PathViews{"M/l0", "M/pre0"}));

    bool unloadSeen = false;
    for (int i = 0; i < 5000 && change.finishedSections.empty(); ++i)
    {
        // The clips load asynchronously here, so the loop gives them real time as well as frames;
        // 5000 quick frames alone could be over before a load is done.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        scene.RunFrame();
        if (!unloadSeen && !manager.IsLoaded("M/l0"))
        {
            // Checked once, on the first frame that finds M/l0 gone. By then at least a quarter of
            // a second of game time must have passed, less a small allowance for rounding, and
            // none of sub 0's three sources may still hold a clip, since unloading comes after the
            // stop.
            unloadSeen = true;
            EXPECT_GE(scene.Headless().Host().Clock().GameTime() - started, 0.25 - 1e-6);
            for (const AudioTrackType type :
                 {AudioTrackType::Back, AudioTrackType::Left, AudioTrackType::Right})
            {
                EXPECT_EQ(scene.TrackSource(0, type).Clip(), nullptr);
            }
        }
    }
    ASSERT_EQ(change.finishedSections, std::vector<int>{1});
    EXPECT_TRUE(unloadSeen);
    EXPECT_FALSE(change.loader.LoadingInProgress());

    for (const char* path : {"M/pre1", "M/back", "M/l1", "M/r", "M/post"})
    {
        EXPECT_TRUE(manager.IsLoaded(path)) << path;
    }
    for (const char* path : {"M/pre0", "M/l0"})
    {
        EXPECT_FALSE(manager.IsLoaded(path)) << path;
        // The resource manager is asked too, so a clip that the audio manager has dropped but that
        // is still held in the resources would fail the test.
        EXPECT_FALSE(scene.Headless().Context().resources.IsLoaded(path)) << path;
    }
    EXPECT_EQ(manager.GetAudioClip("M/back"), sharedBack);
    EXPECT_EQ(manager.GetAudioClip("M/r"), sharedRight);
    // The section's pre part plays on undisturbed.
    EXPECT_NE(scene.TrackSource(1, AudioTrackType::Back).Clip(), nullptr);
}

// M/l1 has no file and comes first in the load list. Its failure ends the task, so M/post is never
// loaded and the callback never runs, yet LoadingInProgress must still drop back to false or later
// loads would be refused.
TEST(GameAudioLoadManager, AClipThatFailsToLoadEndsTheLoadWithoutReportingTheSectionLoaded)
{
    SectionChange change(false);
    change.Start();
    for (int i = 0; i < 5000 && change.loader.LoadingInProgress(); ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        change.scene.RunFrame();
    }
    // Extra frames give a late callback or a late load of M/post the chance to show up before the
    // checks.
    change.scene.RunFrames(5);

    EXPECT_FALSE(change.loader.LoadingInProgress());
    EXPECT_TRUE(change.finishedSections.empty());
    EXPECT_TRUE(
        change.scene.Headless().Log().Contains("A task failed: Loaded audio resource 'M/l1' is null."));
    EXPECT_FALSE(change.manager.IsLoaded("M/post"));
}

// Stands in for the whole audio manager interface. A method given no default action returns a zero
// value, such as false, 0 or a null pointer, so whatever the loader depends on has to be set up in
// MockedLoad.
class MockGameAudioManager : public GameAudioManager
{
public:
    MOCK_METHOD(bool, Initialized, (), (const, override));
    MOCK_METHOD(void, Initialize, (), (override));
    MOCK_METHOD(std::shared_ptr<const Engine::AudioClip>, GetAudioClip, (std::string_view),
                (const, override));
    MOCK_METHOD(float, GetAudioClipLogicalLength, (std::string_view, AudioTrackType), (const, override));
    MOCK_METHOD(void, Tick, (), (override));
    MOCK_METHOD(void, LoadAudioClip, (std::string_view), (override));
    MOCK_METHOD(std::shared_ptr<const Engine::IAsyncOperation>, LoadAudioClipAsync, (std::string_view),
                (override));
    MOCK_METHOD(bool, IsLoaded, (std::string_view), (const, override));
    MOCK_METHOD(bool, IsBeingLoaded, (std::string_view), (const, override));
    MOCK_METHOD(void, UnloadClip, (std::string_view), (override));
    MOCK_METHOD(void, ResolveClipsLoadUnload, (const PathViews&, PathViews&, PathViews&), (const, override));
    MOCK_METHOD(bool, IsScheduledUnsafe, (int, AudioTrackType), (const, override));
    MOCK_METHOD(bool, IsScheduledUnsafe, (int), (const, override));
    MOCK_METHOD(bool, IsPlaying, (int, AudioTrackType), (const, override));
    MOCK_METHOD(bool, IsPlaying, (int), (const, override));
    MOCK_METHOD(bool, IsPlayingLogical, (int, AudioTrackType, float, float), (const, override));
    MOCK_METHOD(bool, IsPlayingLogical, (int, AudioTrackType), (const, override));
    MOCK_METHOD(bool, IsPlayingLogical, (int), (const, override));
    MOCK_METHOD(int, GetOtherSubIndex, (int), (const, override));
    MOCK_METHOD(void, PlayScheduled, (AudioTrackType, int, std::string_view, float), (override));
    MOCK_METHOD(void, PlaySchelduledAfter, (AudioTrackType, int, std::string_view), (override));
    MOCK_METHOD(void, StopPlayback, (int), (override));
    MOCK_METHOD(void, StopPlayback, (), (override));
    MOCK_METHOD(float, GetSubProgress, (int, float, float, bool&), (override));
    MOCK_METHOD(bool, Mute, (AudioTrackType), (override));
    MOCK_METHOD(bool, Unmute, (AudioTrackType, BriefInfo), (override));
    MOCK_METHOD(void, PlaySfx, (std::shared_ptr<const Engine::AudioClip>), (override));
    MOCK_METHOD(float, GetBriefDuration, (), (const, override));
    MOCK_METHOD(void, ClearBriefNotFromPart, (PartCharacteristic), (override));
    MOCK_METHOD(void, ResolveMuteState, (float), (override));
};

// An operation that is complete from the start. With it, the frames counted between two calls come
// from the loader's own waiting and not from a clip that takes time to load.
struct DoneOperation final : Engine::IAsyncOperation
{
    bool IsDone() const override { return true; }
    float Progress() const override { return 1.0F; }
};

// The load manager over a mock audio manager that writes down, with the frame, every call that
// changes what is loaded or playing.
struct MockedLoad
{
    MockedLoad()
    {
        loader.Initialize(&audio);
        // Without this the mock would report a duration of 0.
        ON_CALL(audio, GetBriefDuration())
            .WillByDefault(Return(EngineGameAudioManager::DEFAULT_BRIEF_NOTE_DURATION));
        ON_CALL(audio, GetOtherSubIndex(_)).WillByDefault([](int sub) { return sub == 0 ? 1 : 0; });
        ON_CALL(audio, IsLoaded(_)).WillByDefault(Return(true));
        ON_CALL(audio, ResolveClipsLoadUnload(_, _, _))
            .WillByDefault(
                [this](const PathViews& required, PathViews& toLoad, PathViews& toUnload)
                {
                    // Only the number of required clips is noted. For section 1 it is 5: pre1,
                    // back, l1, r and post. The lists handed back are the fixed ones below, not
                    // worked out from what is required.
                    Note("resolve " + std::to_string(required.size()));
                    toLoad = load;
                    toUnload = unload;
                });
        ON_CALL(audio, StopPlayback(_))
            .WillByDefault([this](int sub) { Note("stop " + std::to_string(sub)); });
        ON_CALL(audio, ClearBriefNotFromPart(_))
            .WillByDefault([this](PartCharacteristic part) { Note("clear " + part.ToString()); });
        ON_CALL(audio, UnloadClip(_))
            .WillByDefault([this](std::string_view path) { Note("unload " + std::string(path)); });
        ON_CALL(audio, LoadAudioClipAsync(_))
            .WillByDefault(
                [this](std::string_view path)
                {
                    Note("load " + std::string(path));
                    return std::make_shared<DoneOperation>();
                });
    }

    // The three vectors grow together, so one index gives a call, its frame and its game time.
    void Note(const std::string& call)
    {
        calls.push_back(call);
        frames.push_back(engine.Host().Clock().FrameCount());
        times.push_back(engine.Host().Clock().GameTime());
    }

    void Start(int section = 1)
    {
        object.StartTask(loader.LoadSectionAudioAsync(
            section, level, [this](int index) { Note("finished " + std::to_string(index)); }, 1));
    }

    // Relies on LoadingInProgress being true as soon as Start returns. If a load gets stuck, the
    // loop gives up after 200 frames and the comparison of the calls fails instead of the test
    // hanging.
    void RunUntilFinished()
    {
        for (int i = 0; i < 200 && loader.LoadingInProgress(); ++i)
        {
            engine.RunFrame();
        }
    }

    PathViews load{"M/l1", "M/post"};
    PathViews unload{"M/l0", "M/pre0"};
    // The engine comes before the object, and the object before its components, because each is
    // made from the one above it.
    Korvale::Testing::HeadlessEngine engine;
    Engine::SceneObject& object = engine.OpenScene("LoadTest", [](Engine::Scene&) {}).CreateObject("Audio");
    NiceMock<MockGameAudioManager>& audio = object.AddComponent<NiceMock<MockGameAudioManager>>();
    GameAudioLoadManager& loader = object.AddComponent<GameAudioLoadManager>();
    std::shared_ptr<const LevelDefinition> level = SharingLevel();
    Paths calls;
    std::vector<long long> frames;
    std::vector<double> times;
};

TEST(GameAudioLoadManager, WaitsForTheTailThenStopsTheOtherSubBeforeUnloadingAndLoadsOneClipAtATime)
{
    MockedLoad mocked;
    mocked.engine.RunFrame();
    const double started = mocked.engine.Host().Clock().GameTime();
    mocked.Start();
    mocked.RunUntilFinished();

    // This has to be an assertion that stops the test, as the checks below pick calls by position:
    // 1 is the stop, 3 and 4 are the unloads, 5 and 6 the loads and 7 the finish.
    ASSERT_EQ(mocked.calls,
              (Paths{"resolve 5", "stop 0", "clear Section: 1, Verse: -1, Cycle: 0", "unload M/l0",
                     "unload M/pre0", "load M/l1", "load M/post", "finished 1"}));
    EXPECT_GE(mocked.times[1] - started, 0.25 - 1e-6);
    // Two frames after each unload and after each completed load.
    for (std::size_t i = 3; i + 1 < mocked.frames.size(); ++i)
    {
        EXPECT_GE(mocked.frames[i + 1] - mocked.frames[i], 2) << mocked.calls[i];
    }
    EXPECT_FALSE(mocked.loader.LoadingInProgress());
}

// The refusals are thrown by the call itself: the returned tasks are never started. A refused call
// must also leave the loader as it was, so the failed Initialize keeps the earlier audio manager,
// which the later load still uses.
TEST(GameAudioLoadManager, RefusesOverlappingLoadsAndLeavesTheRunningOneAlone)
{
    MockedLoad mocked;
    ExpectFailure<ArgumentNullException>([&] { mocked.loader.Initialize(nullptr); }, "Value cannot be null.",
                                         "audioManager");
    ExpectFailure<ArgumentNullException>(
        [&]
        {
            (void)mocked.loader.LoadSectionAudioAsync(
                1, nullptr, [](int) {}, 1);
        },
        "Value cannot be null.", "levelDefinition");
    ExpectFailure<ArgumentNullException>(
        [&] { (void)mocked.loader.LoadSectionAudioAsync(1, mocked.level, {}, 1); }, "Value cannot be null.",
        "loadingFinishedCallback");
    ExpectFailure<ArgumentNullException>([&] { mocked.loader.LoadFirstSectionAudio(nullptr); },
                                         "Value cannot be null.", "levelDefinition");
    EXPECT_FALSE(mocked.loader.LoadingInProgress());

    mocked.Start();
    ExpectFailure<InvalidOperationException>(
        [&]
        {
            (void)mocked.loader.LoadSectionAudioAsync(
                1, mocked.level, [](int) {}, 1);
        },
        "Unable to load section audio async when some async loading already in progress.");
    ExpectFailure<InvalidOperationException>(
        [&] { mocked.loader.LoadFirstSectionAudio(mocked.level); },
        "Unable to load first section audio when some async loading already in progress.");
    mocked.RunUntilFinished();

    // A single resolve shows that neither refused call got as far as working out clips, and the
    // closing entry shows that the first load still ran to its end.
    EXPECT_EQ(std::count(mocked.calls.begin(), mocked.calls.end(), "resolve 5"), 1);
    EXPECT_EQ(mocked.calls.back(), "finished 1");
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Audio::Testing

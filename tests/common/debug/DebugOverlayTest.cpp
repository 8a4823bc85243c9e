// The developer overlay on the services' object over the shipped content: off it draws and measures
// nothing whatever keys are pressed; on, F3 shows and hides it per scene, F4 opens its command line,
// whose commands change the stored level records through the persistency manager, so they reach
// the record's file, and whose refusals show on the overlay.

#include "common/Services.h"
#include "common/debug/DebugManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/AggregateModel.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "engine/ui/Canvas.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "library/utils/Exceptions.h"
#include "support/HeadlessEngine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace Korvale::Tavrine::Common::Debug
{
namespace
{

using Engine::Key;

// Drives the real services with simulated keys, typed text and frames. Input takes effect through
// the frames the helpers run after it, so a test that types or changes the scene directly must run
// a frame itself before it reads the figures.
class DebugOverlayTest : public ::testing::Test
{
protected:
    // Loads the levels and their records before the first frame, so commands have something to
    // work on. The overlay option is fixed here, when the services are built.
    void Start(bool overlay)
    {
        Services::Options options;
        options.developmentMode = true;
        options.debugOverlay = overlay;
        services = std::make_unique<Services>(engine.Context(), std::move(options));
        services->VerifyInitialization();
        engine.RunFrame();
    }

    // The level's record as the background writer left it on disk once the run ended as quitting
    // does, with every queued record written.
    nlohmann::json StoredRecordAfterQuitting(const char* resourceName)
    {
        // The id has to be looked up first, since the reset on the next line destroys the registry
        // that LevelId walks. After that reset the fixture has no services, so Overlay, Record and
        // LevelId must not be called again in the same test.
        const std::string fileName = LevelId(resourceName) + ".dat";
        services.reset();
        // Matches on the file name alone, wherever the record lies below the data directory.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(engine.DataDirectory()))
        {
            if (entry.path().filename() == fileName)
            {
                std::ifstream file(entry.path());
                return nlohmann::json::parse(file);
            }
        }
        // A null document, returned when no file was found. Calling value() on it throws, so a
        // missing file fails the test and cannot pass on the defaults.
        return {};
    }

    // Tests name levels by resource name, while records are looked up by id, so this walks the
    // registry to translate. An unknown name throws and ends the test with that name in the
    // message.
    std::string LevelId(const char* resourceName)
    {
        const auto& registry = services->LevelRegistry();
        for (int i = 0; i < registry.LevelsCount(); ++i)
        {
            if (registry.GetLevelInfo(i).ResourceName() == resourceName)
            {
                return registry.GetLevelInfo(i).Id();
            }
        }
        throw std::runtime_error(std::string("no level ") + resourceName);
    }

    DebugManager& Overlay() { return services->DebugManager(); }
    Persistency::Model::LevelPersistentInfo& Record(const char* resourceName)
    {
        return services->PersistencyManager().GetLevelInfo(LevelId(resourceName));
    }

    // One frame with the key down and one with it up, so that two presses of the same key in a
    // row, as with Backspace below, arrive as two presses.
    void Press(Key key)
    {
        engine.Input().PressKey(key);
        engine.RunFrame();
        engine.Input().ReleaseKey(key);
        engine.RunFrame();
    }

    // The command line must already be open, or the text is ignored. The text gets its own frame
    // before Enter, so the line is complete when it is carried out.
    void Run(const std::string& line)
    {
        engine.Input().TypeText(line);
        engine.RunFrame();
        Press(Key::Enter);
    }

    // Copies the text, so a result kept by a test does not change when later frames rewrite the
    // figures.
    std::string Figures() { return std::string(Overlay().FiguresText()); }

    // Declared before the services, which are built on its context, so it is constructed first and
    // destroyed last.
    Testing::HeadlessEngine engine{TAVRINE_CONTENT_DIR};
    std::unique_ptr<Services> services;
};

TEST_F(DebugOverlayTest, OffItDrawsMeasuresAndRecordsNothingWhateverIsPressed)
{
    Start(false);
    for (const Key key : {Key::F3, Key::F4})
    {
        Press(key);
    }
    // The direct calls must be ignored just as the keys are, since the option alone decides
    // whether the overlay exists.
    Overlay().SetActive(true);
    Overlay().SetCommandLineActive(true);
    engine.RunFrame();
    EXPECT_FALSE(Overlay().IsEnabled());
    EXPECT_FALSE(Overlay().Active());
    EXPECT_FALSE(Overlay().CommandLineActive());
    EXPECT_EQ(Overlay().View(), nullptr);
    EXPECT_TRUE(Overlay().FiguresText().empty());

    // In game is the scene in which an enabled overlay turns its profiler on, so the profiler
    // staying off here is due to the option and not to the menu.
    Overlay().SetSceneMode(DebugSceneMode::InGame);
    FrameProfiler& profiler = Overlay().Profiler();
    profiler.Begin();
    profiler.Mark("audio");
    profiler.End();
    EXPECT_FALSE(profiler.IsEnabled());
    EXPECT_EQ(profiler.PhasesCount(), 0U);
    Overlay().RecordJudgedPress({true, -12.0F, JudgedPress::Outcome::Match});
    EXPECT_EQ(Overlay().JudgedPresses().Count(), 0U);
}

TEST_F(DebugOverlayTest, OnItShowsTheFiguresAndF3HidesItInTheSceneItIsIn)
{
    Start(true);
    ASSERT_TRUE(Overlay().Active());
    ASSERT_NE(Overlay().View(), nullptr);
    EXPECT_TRUE(Overlay().View()->GetCanvas()->IsEnabled());
    const std::string menuFigures = Figures();
    EXPECT_NE(menuFigures.find("menu"), std::string::npos) << menuFigures;
    EXPECT_NE(menuFigures.find("frames/s"), std::string::npos);
    EXPECT_NE(menuFigures.find("output latency"), std::string::npos);
    EXPECT_NE(menuFigures.find("audio offset 0 ms"), std::string::npos);
    // The menu has no game frame to time and no presses.
    EXPECT_EQ(menuFigures.find("game frame"), std::string::npos);
    EXPECT_TRUE(Overlay().PressesText().empty());

    Press(Key::F3);
    EXPECT_FALSE(Overlay().Active());
    EXPECT_FALSE(Overlay().View()->GetCanvas()->IsEnabled());
    EXPECT_TRUE(Overlay().FiguresText().empty());

    // The game has its own flag: still shown there, with its frame's phases.
    Overlay().SetSceneMode(DebugSceneMode::InGame);
    engine.RunFrame();
    EXPECT_TRUE(Overlay().Active());
    EXPECT_TRUE(Overlay().Profiler().IsEnabled());
    EXPECT_NE(Figures().find("in game"), std::string::npos);
    EXPECT_NE(Figures().find("game frame"), std::string::npos);
    // The menu's flag was switched off by F3 before the game scene and must still be off on
    // return; the next F3 turns it on again.
    Overlay().SetSceneMode(DebugSceneMode::Menu);
    engine.RunFrame();
    EXPECT_FALSE(Overlay().Active());
    Press(Key::F3);
    EXPECT_TRUE(Overlay().Active());
}

TEST_F(DebugOverlayTest, CommandsChangeTheStoredRecordsThroughThePersistencyManager)
{
    Start(true);
    // The level has to start locked, or the unlock command below would prove nothing.
    ASSERT_TRUE(Record("stormcrown").Locked());
    Press(Key::F4);
    ASSERT_TRUE(Overlay().CommandLineActive());
    Run("unlock stormcrown");
    EXPECT_NE(Figures().find("stormcrown is unlocked."), std::string::npos) << Figures();
    Run("stars stormcrown 2");
    Run("diamonds stormcrown 7");
    EXPECT_NE(Figures().find("stormcrown has 7 diamonds."), std::string::npos) << Figures();
    EXPECT_FALSE(Record("stormcrown").Locked());
    EXPECT_EQ(Record("stormcrown").StarsCount(), 2);
    // The totals follow at once, as after a game.
    const auto& totals = services->PersistencyManager().AggregateModel();
    // Lower bounds, because the totals run over all levels and this test sets the figures of only
    // one.
    EXPECT_GE(totals.TotalStarsCount(), 2);
    EXPECT_GE(totals.TotalDiamondsCount(), 7);

    const nlohmann::json stored = StoredRecordAfterQuitting("stormcrown");
    // Each default differs from the expected value, so a key missing from the file fails the
    // check.
    EXPECT_EQ(stored.value("locked", true), false) << stored;
    EXPECT_EQ(stored.value("stars", -1), 2) << stored;
    EXPECT_EQ(stored.value("diamonds", -1), 7) << stored;
}

TEST_F(DebugOverlayTest, TypingEditsTheLineAndRefusalsShowOnTheOverlayWithNothingChanged)
{
    Start(true);
    const int stars = Record("dawnfield").StarsCount();
    // Opening the command line shows the overlay even where it was hidden.
    Press(Key::F3);
    Press(Key::F4);
    EXPECT_TRUE(Overlay().Active());

    engine.Input().TypeText("stars dawnfield 33");
    engine.RunFrame();
    EXPECT_NE(Figures().find("> stars dawnfield 33_"), std::string::npos) << Figures();
    Press(Key::Backspace);
    Press(Key::Backspace);
    // Two presses of Backspace remove both digits and leave the space, so the 9 typed next
    // completes 'stars dawnfield 9', which is out of range.
    EXPECT_NE(Figures().find("> stars dawnfield _"), std::string::npos) << Figures();
    Run("9");
    EXPECT_NE(Figures().find("error: 'stars' needs a whole number from 0 to 3, not '9'."), std::string::npos)
        << Figures();
    // This reads as a fresh command, so Enter cleared the refused line. Its shape is right and
    // only the lookup of the level can refuse it.
    Run("stars nowhere 1");
    EXPECT_NE(Figures().find("error: There is no level named 'nowhere'."), std::string::npos) << Figures();
    EXPECT_EQ(Record("dawnfield").StarsCount(), stars);

    // Closed, typing is the game's again and the line stays as it was.
    Press(Key::F4);
    EXPECT_FALSE(Overlay().CommandLineActive());
    engine.Input().TypeText("unlock stormcrown");
    engine.RunFrame();
    // Empty because the last Enter cleared the line, and the text typed after closing was not
    // added to it.
    EXPECT_TRUE(Overlay().CommandLine().Line().empty());
}

TEST_F(DebugOverlayTest, BeforeTheRecordsAreLoadedACommandIsRefused)
{
    Services::Options options;
    options.developmentMode = true;
    options.debugOverlay = true;
    // Built by hand and not through Start, which would load the records. The command line can be
    // opened even so, but a well-formed command has no records to act on.
    services = std::make_unique<Services>(engine.Context(), std::move(options));
    Overlay().SetCommandLineActive(true);
    Run("unlock stormcrown");
    EXPECT_NE(Figures().find("error: The levels and their records are not loaded yet."), std::string::npos)
        << Figures();
}

TEST(JudgedPressRing, KeepsTheLastTwentyNewestFirst)
{
    JudgedPressRing ring;
    // Adds offsets 0 to 24 to a ring that holds 20, so 0 to 4 are pushed out. Index 0 is then the
    // newest, 24, and index 19 the oldest kept, 24 - 19 = 5.
    for (int i = 0; i < 25; ++i)
    {
        ring.Add({i % 2 == 0, static_cast<float>(i), JudgedPress::Outcome::Match});
    }
    ASSERT_EQ(ring.Count(), JudgedPressRing::CAPACITY);
    EXPECT_EQ(ring.At(0).offsetMilliseconds, 24.0F);
    EXPECT_EQ(ring.At(19).offsetMilliseconds, 5.0F);
    // 20 equals the count, the first index past the end.
    EXPECT_THROW(ring.At(20), Library::Utils::ArgumentOutOfRangeException);
    // After a clear the count starts again from zero and index 0 finds the new press, although the
    // ring had already wrapped.
    ring.Clear();
    ring.Add({false, -3.0F, JudgedPress::Outcome::Hop});
    ASSERT_EQ(ring.Count(), 1U);
    EXPECT_EQ(ring.At(0).offsetMilliseconds, -3.0F);
}

TEST(FrameProfiler, KeepsTheLastCompletedFramesPhasesInOrder)
{
    FrameProfiler profiler;
    profiler.SetEnabled(true);
    profiler.Begin();
    profiler.Mark("audio");
    profiler.Mark("planet");
    // Phases marked since Begin stay hidden until End, so a reader in the middle of a frame sees
    // only the last completed one.
    EXPECT_EQ(profiler.PhasesCount(), 0U);
    profiler.End();
    ASSERT_EQ(profiler.PhasesCount(), 2U);
    EXPECT_STREQ(profiler.PhaseAt(0).name, "audio");
    EXPECT_STREQ(profiler.PhaseAt(1).name, "planet");
    // At least the sum, since the total may also hold time that belongs to no marked phase.
    EXPECT_GE(profiler.TotalMilliseconds(),
              profiler.PhaseAt(0).milliseconds + profiler.PhaseAt(1).milliseconds);
    profiler.Begin();
    // Five marks more than the profiler can hold; the count must stop at the limit.
    for (std::size_t i = 0; i < FrameProfiler::MAX_PHASES + 5; ++i)
    {
        profiler.Mark("phase");
    }
    profiler.End();
    EXPECT_EQ(profiler.PhasesCount(), FrameProfiler::MAX_PHASES);
}

} // namespace
} // namespace Korvale::Tavrine::Common::Debug

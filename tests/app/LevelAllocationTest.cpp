// A whole shipped level played by the scripted player on the headless engine, from the first frame in
// which its timeline plays to its win, counting the heap allocations that the main thread makes in
// each frame: section changes included, a level allocates nothing once it plays. The asset thread's
// decoding is not counted here. TAVRINE_TRACE_ALLOCATIONS=N prints the call stacks of the first N
// counted.

#include "bench/game/GameSceneHarness.h"
#include "bench/support/AllocationCounter.h"
#include "game/level/ActivePartDescription.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Korvale::Bench::AllocationCounter;
using Korvale::Bench::GameSceneHarness;
using GameState = Korvale::Tavrine::Game::Scene::Game::GameController::State;

constexpr double LEVEL_LIMIT_SECONDS = 1800.0;

struct AllocatingFrame
{
    long long frame = 0;
    long long allocations = 0;
    int sectionIndex = 0;
};

struct PlayedLevel
{
    GameState state = GameState::Starting;
    std::string failure;
    int sectionsPlayed = 0;
    long long playingFrames = 0;
    std::vector<AllocatingFrame> allocatingFrames;
};

PlayedLevel PlayCountingAllocations(const std::string& levelResource)
{
    PlayedLevel played;
    played.allocatingFrames.reserve(4096);
    GameSceneHarness harness(levelResource);
    int lastSection = -1;
    AllocationCounter::TraceOnThisThread(0);
    bool tracing = false;
    while (!harness.Ended() && harness.PlayedSeconds() < LEVEL_LIMIT_SECONDS)
    {
        const bool playing = harness.CurrentPart() != nullptr && harness.State() == GameState::Running;
        if (playing && !tracing)
        {
            tracing = true;
            AllocationCounter::TraceOnThisThread(AllocationCounter::TraceCountFromEnvironment());
        }
        const long long before = AllocationCounter::CountOnThisThread();
        harness.RunFrame();
        const long long allocations = AllocationCounter::CountOnThisThread() - before;
        // The frame in which the level is won shows the result and stores the progress.
        if (!playing || harness.Ended())
        {
            continue;
        }
        ++played.playingFrames;
        const int section = harness.CurrentPart()->characteristic.sectionIndex;
        if (section != lastSection)
        {
            lastSection = section;
            ++played.sectionsPlayed;
        }
        if (allocations > 0 && played.allocatingFrames.size() < played.allocatingFrames.capacity())
        {
            played.allocatingFrames.push_back({harness.Frames(), allocations, section});
        }
    }
    AllocationCounter::TraceOnThisThread(0);
    played.state = harness.State();
    played.failure = harness.FailureMessage();
    return played;
}

std::string Describe(const std::vector<AllocatingFrame>& frames)
{
    std::string text;
    for (const auto& frame : frames)
    {
        text += "frame " + std::to_string(frame.frame) + " (section " + std::to_string(frame.sectionIndex) +
                "): " + std::to_string(frame.allocations) + " allocations\n";
    }
    return text;
}

class LevelAllocations : public testing::TestWithParam<const char*>
{
};

TEST_P(LevelAllocations, NoFrameOfAPlayingLevelAllocatesOnTheMainThread)
{
    const PlayedLevel played = PlayCountingAllocations(GetParam());
    ASSERT_EQ(played.state, GameState::Win) << played.failure;
    // Every section's change, with its clips let go of and the next ones loaded, was counted.
    EXPECT_GT(played.sectionsPlayed, 1);
    EXPECT_GT(played.playingFrames, 600);
    EXPECT_TRUE(played.allocatingFrames.empty()) << Describe(played.allocatingFrames);
}

// Every shipped level after the tutorial, each with scenery of its own: rings, blades, moving layers,
// rain and snow change with their sections.
INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelAllocations,
                         testing::Values("stormcrown", "dawnfield", "copperline", "emberhall", "glassgarden",
                                         "neonharbor", "tidepool"));

} // namespace

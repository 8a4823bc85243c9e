// The densest catalogue level played from the opening of its game scene to its win by the scripted
// player, headless, as fast as the machine allows: how many times faster than real time it runs, the
// memory the process holds in RAM while the level plays (sampled once a second of game time), how
// many frames of its verses allocated on the heap on any thread, and how many of all the frames in
// which the level plays allocated on the main thread, section changes included, and how many
// allocations those were.

#include "bench/game/GameSceneHarness.h"
#include "bench/game/LevelDensity.h"
#include "bench/support/AllocationCounter.h"
#include "bench/support/ResidentMemory.h"
#include "game/level/ActivePartDescription.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

namespace
{

using Korvale::Bench::AllocationCounter;
using Korvale::Bench::GameSceneHarness;
using Korvale::Bench::LevelDensity;
using Korvale::Bench::ResidentMemory;
using GameState = Korvale::Tavrine::Game::Scene::Game::GameController::State;
using PartType = Korvale::Tavrine::Game::Level::ActivePartDescription::PartType;

constexpr double LEVEL_LIMIT_SECONDS = 1800.0;
constexpr long long SAMPLE_EVERY_FRAMES = 60;

void DensestLevelPlayedByAutoplay(benchmark::State& state)
{
    const LevelDensity::Densest& densest = LevelDensity::DensestShippedLevel();
    const double residentBefore = ResidentMemory::CurrentMebibytes();
    double residentPeak = 0.0;
    double playedSeconds = 0.0;
    double wallSeconds = 0.0;
    long long verseFrames = 0;
    long long allocatingVerseFrames = 0;
    long long playingFrames = 0;
    long long mainThreadAllocatingFrames = 0;
    long long mainThreadAllocations = 0;
    for (auto _ : state)
    {
        const auto start = std::chrono::steady_clock::now();
        GameSceneHarness harness(densest.level.ResourceName());
        while (!harness.Ended() && harness.PlayedSeconds() < LEVEL_LIMIT_SECONDS)
        {
            const auto* part = harness.CurrentPart();
            const bool inVerse = part != nullptr && part->type == PartType::Verse;
            const bool playing = part != nullptr && harness.State() == GameState::Running;
            const long long allocationsBefore = AllocationCounter::Count();
            const long long mainBefore = AllocationCounter::CountOnThisThread();
            harness.RunFrame();
            if (inVerse && harness.CurrentPart() == part)
            {
                ++verseFrames;
                allocatingVerseFrames += AllocationCounter::Count() > allocationsBefore ? 1 : 0;
            }
            if (playing && !harness.Ended())
            {
                const long long mainAllocations = AllocationCounter::CountOnThisThread() - mainBefore;
                ++playingFrames;
                mainThreadAllocations += mainAllocations;
                mainThreadAllocatingFrames += mainAllocations > 0 ? 1 : 0;
            }
            if (harness.Frames() % SAMPLE_EVERY_FRAMES == 0)
            {
                residentPeak = std::max(residentPeak, ResidentMemory::CurrentMebibytes());
            }
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (harness.State() != GameState::Win)
        {
            state.SkipWithError(
                ("The scripted player did not win the level: " + harness.FailureMessage()).c_str());
            return;
        }
        state.SetIterationTime(seconds);
        playedSeconds += harness.PlayedSeconds();
        wallSeconds += seconds;
    }
    state.SetLabel(densest.level.ResourceName());
    state.counters["x_realtime"] = playedSeconds / wallSeconds;
    state.counters["level_seconds"] = playedSeconds / static_cast<double>(state.iterations());
    state.counters["resident_MiB"] = residentPeak;
    state.counters["resident_MiB_before"] = residentBefore;
    state.counters["verse_frames"] =
        static_cast<double>(verseFrames) / static_cast<double>(state.iterations());
    state.counters["verse_frames_allocating"] =
        static_cast<double>(allocatingVerseFrames) / static_cast<double>(state.iterations());
    state.counters["playing_frames"] =
        static_cast<double>(playingFrames) / static_cast<double>(state.iterations());
    state.counters["playing_frames_allocating_main"] =
        static_cast<double>(mainThreadAllocatingFrames) / static_cast<double>(state.iterations());
    state.counters["playing_allocations_main"] =
        static_cast<double>(mainThreadAllocations) / static_cast<double>(state.iterations());
}

} // namespace

BENCHMARK(DensestLevelPlayedByAutoplay)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

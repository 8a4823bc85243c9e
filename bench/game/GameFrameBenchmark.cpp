// The game scene's whole frame (input, clock, tasks, the game controller's update with the planet,
// gizmos, camera and HUD, physics, the null renderer's draw list, the offline device's mix) on the
// densest catalogue level, in steady play of its densest section: the scripted player lets the first
// left note of the section's first verse go by in every cycle, so the section repeats for as long as
// the benchmark runs, with a failure sound, a mute and an unmute, new verse parts and their staves in
// every cycle. Two whole cycles warm it first, so every pool has been used. Heap allocations are
// counted on every thread; TAVRINE_TRACE_ALLOCATIONS=N prints the call stacks of the first N.

#include "bench/game/GameSceneHarness.h"
#include "bench/game/LevelDensity.h"
#include "bench/support/AllocationCounter.h"
#include "game/level/ActivePartDescription.h"

#include <benchmark/benchmark.h>
#include <string>

namespace
{

using namespace Korvale::Tavrine::Game;
using Korvale::Bench::AllocationCounter;
using Korvale::Bench::GameSceneHarness;
using Korvale::Bench::LevelDensity;

constexpr int WARM_CYCLES = 2;
// Game time that the level may take to reach the warm section.
constexpr double WARM_UP_LIMIT_SECONDS = 900.0;

bool InSection(const GameSceneHarness& harness, int sectionIndex, int fromCycle)
{
    const Level::ActivePartDescription* part = harness.CurrentPart();
    return part != nullptr && part->type == Level::ActivePartDescription::PartType::Verse &&
           part->characteristic.sectionIndex == sectionIndex && part->characteristic.cycleIndex >= fromCycle;
}

void GameSceneFrame(benchmark::State& state)
{
    const LevelDensity::Densest& densest = LevelDensity::DensestShippedLevel();
    const int section = densest.sectionIndex;
    GameSceneHarness harness(densest.level.ResourceName(),
                             [section](const Level::PartCharacteristic& part, bool isLeft, int noteIndex) {
                                 return part.sectionIndex == section && part.verseIndex == 0 && isLeft &&
                                        noteIndex == 0;
                             });
    while (!InSection(harness, section, WARM_CYCLES))
    {
        if (harness.Ended() || harness.PlayedSeconds() > WARM_UP_LIMIT_SECONDS)
        {
            state.SkipWithError(("The section never repeated: " + harness.FailureMessage()).c_str());
            return;
        }
        harness.RunFrame();
    }

    long long frames = 0;
    long long allocations = 0;
    long long framesOutsideSection = 0;
    AllocationCounter::Trace(AllocationCounter::TraceCountFromEnvironment());
    for (auto _ : state)
    {
        const long long before = AllocationCounter::Count();
        harness.RunFrame();
        allocations += AllocationCounter::Count() - before;
        ++frames;
        framesOutsideSection += InSection(harness, section, WARM_CYCLES) ? 0 : 1;
    }
    AllocationCounter::Trace(0);
    if (framesOutsideSection > 0 || harness.Ended())
    {
        state.SkipWithError("The game left the repeating section while it was measured.");
        return;
    }
    state.SetLabel(densest.level.ResourceName() + " section " + std::to_string(section));
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["notes_per_second"] = densest.sectionNotesPerSecond;
    state.counters["cycles"] = static_cast<double>(harness.CurrentPart()->characteristic.cycleIndex);
}

} // namespace

// 7,200 frames are two minutes of play at 60 frames a second.
BENCHMARK(GameSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(7200);

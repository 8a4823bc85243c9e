// The game scene's whole frame (input, clock, tasks, the game controller's update with the planet,
// gizmos, camera and HUD, physics, the null renderer's draw list, the offline device's mix) on the
// densest catalogue level, in steady play of its densest section: the scripted player lets the first
// left note of the section's first verse go by in every cycle, so the section repeats for as long as
// the benchmark runs, with a failure sound, a mute and an unmute, new verse parts and their staves in
// every cycle. Two whole cycles warm it first, so every pool has been used. Heap allocations are
// counted on every thread; TAVRINE_TRACE_ALLOCATIONS=N prints the call stacks of the first N. Each
// frame is timed on its own, so the counters give the median and the 99th percentile besides the
// mean that the benchmark library reports. The second run also reads every frame's draw list, as a
// renderer that draws would, so that it shows what building the list costs. The frame against note
// density plays the level's first section from copies of the level with its notes doubled and
// quadrupled (and the original, to compare). The phases run shows the developer overlay so that the
// game controller times each phase of its update, and reports the medians of the scenery's phases
// (the environment with its lights, layers and weather, the spectrum and its visualizer) beside the
// update without them; its frame time includes the overlay's own drawing and is not the game's.

#include "bench/game/DensifiedContent.h"
#include "bench/game/GameSceneHarness.h"
#include "bench/game/LevelDensity.h"
#include "bench/support/AllocationCounter.h"
#include "common/debug/FrameProfiler.h"
#include "game/level/ActivePartDescription.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

namespace
{

using namespace Korvale::Tavrine::Game;
using Korvale::Bench::AllocationCounter;
using Korvale::Bench::DensifiedContent;
using Korvale::Bench::GameSceneHarness;
using Korvale::Bench::LevelDensity;

constexpr int WARM_CYCLES = 2;
// Game time that the level may take to reach the warm section.
constexpr double WARM_UP_LIMIT_SECONDS = 900.0;
// Frames measured; the benchmark's fixed iteration count.
constexpr long long MEASURED_FRAMES = 7200;

// The value below which `fraction` of the sorted times lie, in microseconds.
double Percentile(const std::vector<double>& sortedMicroseconds, double fraction)
{
    const auto last = static_cast<double>(sortedMicroseconds.size() - 1);
    return sortedMicroseconds[static_cast<std::size_t>(fraction * last + 0.5)];
}

// What a run measures besides the frame.
enum class Measure
{
    Frame,
    FrameReadingDrawList,
    Phases,
};

// The game update's phases that draw the scenery, by the names the game controller marks them with.
constexpr const char* SCENERY_PHASES[] = {"environment", "spectrum", "visualizer"};
constexpr std::size_t SCENERY_PHASES_COUNT = std::size(SCENERY_PHASES);

// Each scenery phase's time in the profiler's last frame, then the rest of the update, in microseconds.
void ReadPhases(const Korvale::Tavrine::Common::Debug::FrameProfiler& profiler,
                std::array<std::vector<double>, SCENERY_PHASES_COUNT + 1>& readings)
{
    double scenery = 0.0;
    for (std::size_t kind = 0; kind < SCENERY_PHASES_COUNT; ++kind)
    {
        double microseconds = 0.0;
        for (std::size_t i = 0; i < profiler.PhasesCount(); ++i)
        {
            if (std::strcmp(profiler.PhaseAt(i).name, SCENERY_PHASES[kind]) == 0)
            {
                microseconds += profiler.PhaseAt(i).milliseconds * 1000.0;
            }
        }
        scenery += microseconds;
        readings[kind].push_back(microseconds);
    }
    readings[SCENERY_PHASES_COUNT].push_back(profiler.TotalMilliseconds() * 1000.0 - scenery);
}

bool InSection(const GameSceneHarness& harness, int sectionIndex, int fromCycle)
{
    const Level::ActivePartDescription* part = harness.CurrentPart();
    return part != nullptr && part->type == Level::ActivePartDescription::PartType::Verse &&
           part->characteristic.sectionIndex == sectionIndex && part->characteristic.cycleIndex >= fromCycle;
}

// Plays a section of the densest level again and again from the content given and measures its
// frames; the player lets the first left note of the section's first verse go by.
void MeasureRepeatingSection(benchmark::State& state, const std::filesystem::path& contentRoot,
                             Measure measure, int section)
{
    const bool readsDrawList = measure == Measure::FrameReadingDrawList;
    const LevelDensity::Densest& densest = LevelDensity::DensestShippedLevel();
    GameSceneHarness harness(
        densest.level.ResourceName(),
        [section](const Level::PartCharacteristic& part, bool isLeft, int noteIndex)
        { return part.sectionIndex == section && part.verseIndex == 0 && isLeft && noteIndex == 0; },
        contentRoot);
    harness.RunFrame();
    const Korvale::Tavrine::Common::Debug::FrameProfiler* profiler =
        measure == Measure::Phases ? &harness.MeasurePhases() : nullptr;
    while (!InSection(harness, section, WARM_CYCLES))
    {
        if (harness.Ended() || harness.PlayedSeconds() > WARM_UP_LIMIT_SECONDS)
        {
            state.SkipWithError(("The section never repeated: " + harness.FailureMessage()).c_str());
            return;
        }
        harness.RunFrame();
        if (readsDrawList)
        {
            benchmark::DoNotOptimize(harness.DrawList().Passes().size());
        }
    }

    long long frames = 0;
    long long allocations = 0;
    long long framesOutsideSection = 0;
    std::vector<double> frameMicroseconds;
    frameMicroseconds.reserve(static_cast<std::size_t>(state.max_iterations));
    std::array<std::vector<double>, SCENERY_PHASES_COUNT + 1> phases;
    for (std::vector<double>& readings : phases)
    {
        readings.reserve(profiler != nullptr ? frameMicroseconds.capacity() : 0);
    }
    AllocationCounter::Trace(AllocationCounter::TraceCountFromEnvironment());
    for (auto _ : state)
    {
        const long long before = AllocationCounter::Count();
        const auto start = std::chrono::steady_clock::now();
        harness.RunFrame();
        if (readsDrawList)
        {
            benchmark::DoNotOptimize(harness.DrawList().Passes().size());
        }
        const auto end = std::chrono::steady_clock::now();
        allocations += AllocationCounter::Count() - before;
        if (frameMicroseconds.size() < frameMicroseconds.capacity())
        {
            frameMicroseconds.push_back(std::chrono::duration<double, std::micro>(end - start).count());
            if (profiler != nullptr)
            {
                ReadPhases(*profiler, phases);
            }
        }
        ++frames;
        framesOutsideSection += InSection(harness, section, WARM_CYCLES) ? 0 : 1;
    }
    AllocationCounter::Trace(0);
    if (framesOutsideSection > 0 || harness.Ended())
    {
        state.SkipWithError("The game left the repeating section while it was measured.");
        return;
    }
    std::sort(frameMicroseconds.begin(), frameMicroseconds.end());
    state.SetLabel(densest.level.ResourceName() + " section " + std::to_string(section) +
                   (readsDrawList ? ", draw list read" : "") + (profiler != nullptr ? ", phases" : ""));
    if (profiler != nullptr)
    {
        for (std::size_t kind = 0; kind <= SCENERY_PHASES_COUNT; ++kind)
        {
            std::sort(phases[kind].begin(), phases[kind].end());
            const std::string name =
                kind < SCENERY_PHASES_COUNT ? SCENERY_PHASES[kind] : "update_without_scenery";
            state.counters[name + "_us"] = Percentile(phases[kind], 0.5);
        }
    }
    state.counters["median_us"] = Percentile(frameMicroseconds, 0.5);
    state.counters["p99_us"] = Percentile(frameMicroseconds, 0.99);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["cycles"] = static_cast<double>(harness.CurrentPart()->characteristic.cycleIndex);
}

void GameSceneFrame(benchmark::State& state)
{
    MeasureRepeatingSection(state, TAVRINE_CONTENT_DIR, static_cast<Measure>(state.range(0)),
                            LevelDensity::DensestShippedLevel().sectionIndex);
    state.counters["notes_per_second"] = LevelDensity::DensestShippedLevel().sectionNotesPerSecond;
}

void GameSceneFrameAgainstNoteDensity(benchmark::State& state)
{
    const auto doublings = static_cast<int>(state.range(0));
    const DensifiedContent content(TAVRINE_CONTENT_DIR, LevelDensity::DensestShippedLevel().level, doublings);
    // The first section: with notes this close the scripted player misses some of them, so a denser
    // level never gets past it, and it repeats for as long as the benchmark runs.
    MeasureRepeatingSection(state, content.Root(), Measure::Frame, 0);
    state.counters["note_factor"] = content.NoteFactor();
}

} // namespace

// 7,200 frames are two minutes of play at 60 frames a second.
BENCHMARK(GameSceneFrame)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Arg(static_cast<int>(Measure::Frame))
    ->Arg(static_cast<int>(Measure::FrameReadingDrawList))
    ->Arg(static_cast<int>(Measure::Phases));
// The argument is the number of doublings of the notes.
BENCHMARK(GameSceneFrameAgainstNoteDensity)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(MEASURED_FRAMES)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2);

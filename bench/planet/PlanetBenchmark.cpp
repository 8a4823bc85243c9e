// The planet's frame update (update, post-update and post-camera placement) on the fixture level
// "orbit" with the scripted player, in its dense section, where both staves hold a dozen notes each on
// screen: time per frame, and heap allocations per frame once warm, counted by replacing the global
// operator new in this binary. The player misses one note per cycle, so the section repeats for as
// long as the benchmark runs, with a failure, a mute and an unmute, a new verse part and its staves,
// and a finished part returned to the pools in every cycle.

#include "bench/support/AllocationCounter.h"
#include "tests/game/scene/planet/PlanetRig.h"

#include <benchmark/benchmark.h>
#include <chrono>

namespace
{

using namespace Korvale::Tavrine::Game;
using Korvale::Bench::AllocationCounter;
using Scene::Planet::CircularStaffController;
using Scene::Planet::Testing::PlanetRig;
using Scene::Planet::Testing::RigOptions;

int NotesOnScreen(PlanetRig& rig)
{
    int notes = 0;
    rig.Timeline().PerformStaffControllersAction(
        [&notes](Level::IPartStaffController& part)
        {
            const auto& staff = static_cast<const CircularStaffController&>(part);
            if (!CircularStaffController::IsNoteSpanEmpty(staff.FirstActiveNoteIndex(),
                                                          staff.LastActiveNoteIndex()))
            {
                notes += staff.LastActiveNoteIndex() - staff.FirstActiveNoteIndex() + 1;
            }
        });
    return notes;
}

void PlanetFrame(benchmark::State& state)
{
    RigOptions options;
    options.recordEvents = false;
    options.missRule = [](const Level::PartCharacteristic& part, bool isLeft, int noteIndex)
    {
        return part.sectionIndex == 1 && isLeft && noteIndex == 0;
    };
    PlanetRig rig(options);
    double planetSeconds = 0.0;
    long long planetAllocations = 0;
    rig.measure = [&](const std::function<void()>& call)
    {
        const long long allocationsBefore = AllocationCounter::Count();
        const auto start = std::chrono::steady_clock::now();
        call();
        planetSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        planetAllocations += AllocationCounter::Count() - allocationsBefore;
    };
    // Warm: two whole cycles of the dense section, so that every pool, list and override has been used.
    if (!rig.RunUntil(
            [&rig] {
                return rig.CurrentPart().characteristic == Level::PartCharacteristic{1, 0, 2};
            }))
    {
        state.SkipWithError("The dense section was never reached.");
        return;
    }

    long long frames = 0;
    long long allocationsInPlanet = 0;
    long long allocationsInFrame = 0;
    long long notesOnScreen = 0;
    for (auto _ : state)
    {
        planetSeconds = 0.0;
        planetAllocations = 0;
        const long long before = AllocationCounter::Count();
        rig.RunFrame();
        allocationsInFrame += AllocationCounter::Count() - before;
        allocationsInPlanet += planetAllocations;
        notesOnScreen += NotesOnScreen(rig);
        ++frames;
        state.SetIterationTime(planetSeconds);
    }
    if (rig.failure)
    {
        state.SkipWithError(rig.failure->c_str());
        return;
    }
    const auto perFrame = [frames](long long total)
    {
        return static_cast<double>(total) / static_cast<double>(frames);
    };
    state.counters["planet_allocs_per_frame"] = perFrame(allocationsInPlanet);
    state.counters["engine_frame_allocs_per_frame"] = perFrame(allocationsInFrame);
    state.counters["notes_on_screen"] = perFrame(notesOnScreen);
    state.counters["cycles"] = static_cast<double>(rig.CurrentPart().characteristic.cycleIndex);
}

BENCHMARK(PlanetFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(6000);

} // namespace

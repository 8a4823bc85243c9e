// The menu scene's whole frame on the headless host (input, clock, tasks, the menu controller with
// its screens and the scenery's note bars, physics, the null renderer's draw list), behind the main
// menu and behind level selection. The scenery runs for longer than a bar's lifetime first, so
// every bar of the pool has flown and come back. Heap allocations are counted on every thread and
// fail the run when a frame makes any; TAVRINE_TRACE_ALLOCATIONS=N prints the call stacks of the
// first N. The menu's music is a stand-in that keeps the notes at their resting size.

#include "bench/support/AllocationCounter.h"
#include "menu/MenuEnvironmentController.h"
#include "tests/menu/MenuSceneRig.h"

#include <benchmark/benchmark.h>

namespace
{

using Korvale::Bench::AllocationCounter;
using Korvale::Tavrine::Menu::MenuEnvironmentController;
using Korvale::Tavrine::Menu::Testing::MenuSceneRig;

constexpr double WARM_UP_SECONDS = 20.0;
// A minute of the menu at 60 frames a second.
constexpr long long MEASURED_FRAMES = 3600;

void MenuSceneFrame(benchmark::State& state)
{
    const bool levelSelection = state.range(0) != 0;
    MenuSceneRig rig;
    rig.Open();
    if (levelSelection)
    {
        rig.Menu().HandlePlayButtonClick();
    }
    rig.RunSeconds(WARM_UP_SECONDS);
    const auto& environment = rig.Find<MenuEnvironmentController>();

    long long frames = 0;
    long long allocations = 0;
    std::size_t barsInFlight = 0;
    AllocationCounter::Trace(AllocationCounter::TraceCountFromEnvironment());
    for (auto _ : state)
    {
        const long long before = AllocationCounter::Count();
        rig.RunFrame();
        allocations += AllocationCounter::Count() - before;
        barsInFlight += environment.NoteBars().size();
        ++frames;
    }
    AllocationCounter::Trace(0);
    if (barsInFlight == 0 || !rig.InMenu())
    {
        state.SkipWithError("The menu's scenery threw no bars while it was measured.");
        return;
    }
    if (allocations != 0)
    {
        state.SkipWithError("The menu's frames allocated on the heap.");
        return;
    }
    state.SetLabel(levelSelection ? "level selection" : "main menu");
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
    state.counters["bars_in_flight"] = static_cast<double>(barsInFlight) / static_cast<double>(frames);
}

} // namespace

BENCHMARK(MenuSceneFrame)->Unit(benchmark::kMicrosecond)->Iterations(MEASURED_FRAMES)->Arg(0)->Arg(1);

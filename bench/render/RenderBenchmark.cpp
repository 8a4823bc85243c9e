// Frame time of the renderer with 2,000 drawables that share one material and each override its
// colour (rewritten every frame, as the game's colour changers do), at 1280 x 720; and the heap
// allocations of a warm frame, counted by replacing the global operator new in this binary. The
// OpenGL run needs a display or SDL's off-screen driver; the headless run measures the draw list,
// which the headless renderer builds because each frame's list is read here.

#include "bench/support/AllocationCounter.h"
#include "engine/core/HeadlessEngineSettings.h"
#include "engine/core/LogSink.h"
#include "engine/host/EngineHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/scene/Scene.h"

#include <benchmark/benchmark.h>
#include <filesystem>

namespace
{

using namespace Korvale::Engine;
using Korvale::Bench::AllocationCounter;

constexpr int DRAWABLES = 2000;
constexpr int COLUMNS = 50;
constexpr float WIDTH = 1280.0F;
constexpr float HEIGHT = 720.0F;
// Half a second of clock time at the 1/60 step, run before allocations are counted.
constexpr int WARM_UP_FRAMES = 30;

// Rewrites every drawable's colour override each frame.
class Recolorer final : public Component, public IFrameUpdater
{
public:
    void PerformFrameUpdate() override
    {
        // Counted before use, so the first update already works with frame 1.
        ++frame;
        for (std::size_t i = 0; i < renderers.size(); ++i)
        {
            // The shade moves one step of 1/255 each frame and wraps after 256: in frame 1
            // drawable 0 gets 1/255, drawable 254 gets 1 and drawable 255 is back at 0. No
            // drawable therefore keeps its colour from one frame to the next.
            const float shade = static_cast<float>((frame + i) % 256) / 255.0F;
            renderers[i]->MutableOverrides().SetColor("_Color", {shade, 1.0F - shade, 0.5F, 1.0F});
        }
    }
    // Plain pointers that own nothing; BuildScene fills the list with components that belong to
    // the scene's objects, so they must stay alive while updates run.
    std::vector<MeshRenderer*> renderers;

private:
    std::size_t frame = 0;
};

void BuildScene(Scene& scene)
{
    auto& camera = scene.CreateObject("Camera").AddComponent<Camera>();
    camera.SetBackgroundColor({0.1F, 0.1F, 0.1F, 1});
    scene.CreateObject("Light").AddComponent<Light>();
    const auto quad = Mesh::CreateQuad();
    const auto material = std::make_shared<Material>("Shared", "Lit");
    SceneObject& root = scene.CreateObject("Drawables");
    auto& recolorer = root.AddComponent<Recolorer>();
    recolorer.renderers.reserve(DRAWABLES);
    for (int i = 0; i < DRAWABLES; ++i)
    {
        SceneObject& object = root.CreateChild("Drawable");
        // Fifty columns by forty rows at one depth: x runs from -12 to 12.5 and y from -7 to 6.65.
        // The integer division i / COLUMNS picks the row, so drawable 50 starts the second one.
        object.GetTransform().SetLocalPosition({static_cast<float>(i % COLUMNS) * 0.5F - 12.0F,
                                                static_cast<float>(i / COLUMNS) * 0.35F - 7.0F, 20.0F});
        object.GetTransform().SetLocalScale({0.4F, 0.3F, 1});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(quad);
        renderer.SetMaterial(material);
        renderer.MutableOverrides().SetColor("_Color", {1, 1, 1, 1});
        // Neighbours get different orders from 0 to 6, so the order of creation is not the sorting
        // order.
        renderer.SetSortingOrder(i % 7);
        recolorer.renderers.push_back(&renderer);
    }
    // Set once the list is complete, so that updates reach all the drawables.
    scene.SetFrameUpdater(&recolorer);
}

// Runs the same scene and loop for either renderer, which it takes over and destroys before it
// returns. Google Benchmark may call a benchmark several times while it settles the number of
// iterations, so each call builds a new host and warms it up again.
void RunFrames(benchmark::State& state, std::unique_ptr<IRenderer> renderer)
{
    StderrLogSink log;
    const auto dataDirectory = std::filesystem::temp_directory_path() / "tavrine-render-bench";
    EngineBackends backends;
    auto time = std::make_unique<ManualTimeSource>();
    // Taken before the move below empties the pointer; the clock object itself stays where it is,
    // so the loops can still step it.
    ManualTimeSource& clock = *time;
    backends.time = std::move(time);
    backends.settings = std::make_unique<HeadlessEngineSettings>(dataDirectory);
    auto input = std::make_unique<ScriptedInput>();
    input->SetScreen({WIDTH, HEIGHT}, 96.0F);
    backends.input = std::move(input);
    backends.renderer = std::move(renderer);
    EngineHost host(std::move(backends), dataDirectory, log);
    host.Scenes().RegisterScene("Bench", BuildScene);
    host.Scenes().LoadSceneAsync("Bench");
    // Applies the requested load here, before the first warm-up frame, so that building the scene
    // falls outside the timed loop.
    host.Scenes().ApplyPendingChanges();
    for (int i = 0; i < WARM_UP_FRAMES; ++i)
    {
        clock.Step(1.0 / 60.0);
        host.RunFrame();
        // Reads the draw list just as the timed loop does, so that its first building is warmed up
        // as well.
        benchmark::DoNotOptimize(host.Renderer().LastDrawList().Passes().size());
    }
    long long frames = 0;
    // Read after the warm-up, so what the host, the scene and the first frames allocated stays out
    // of the figure.
    const long long before = AllocationCounter::Count();
    for (auto _ : state)
    {
        clock.Step(1.0 / 60.0);
        host.RunFrame();
        benchmark::DoNotOptimize(host.Renderer().LastDrawList().Passes().size());
        ++frames;
    }
    const long long allocated = AllocationCounter::Count() - before;
    state.counters["allocations_per_frame"] = frames > 0 ? static_cast<double>(allocated) / frames : 0.0;
    state.counters["drawables"] = DRAWABLES;
}

void BM_GlRenderer2000DrawablesWithOverrides(benchmark::State& state)
{
    WindowOptions options;
    options.width = static_cast<int>(WIDTH);
    options.height = static_cast<int>(HEIGHT);
    options.hidden = true;
    // With vertical sync on, the display's refresh rate could set the frame time instead of the
    // renderer's work.
    options.verticalSync = false;
    std::string reason;
    // The renderer is built on this window, so the window is held here until RunFrames has
    // returned and the renderer is gone. When none can be opened, the run is skipped with the
    // reason and nothing is measured.
    const auto window = SdlGlWindow::Open(options, reason);
    if (!window)
    {
        state.SkipWithError(reason.c_str());
        return;
    }
    RunFrames(state, std::make_unique<GlRenderer>(*window));
}

void BM_NullRenderer2000DrawablesWithOverrides(benchmark::State& state)
{
    RunFrames(state, std::make_unique<NullRenderer>());
}

} // namespace

BENCHMARK(BM_GlRenderer2000DrawablesWithOverrides)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NullRenderer2000DrawablesWithOverrides)->Unit(benchmark::kMillisecond);

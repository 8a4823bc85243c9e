#include "engine/core/FrameLoop.h"

#include "engine/core/EngineSettings.h"
#include "engine/core/FrameClock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskScheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace Korvale::Engine
{

FrameLoop::FrameLoop(IInput& frameInput, FrameClock& frameClock, MainThreadQueue& queue,
                     TaskScheduler& scheduler, SceneManager& sceneManager, IRenderer& frameRenderer,
                     IEngineSettings& engineSettings, PhysicsWorld& physicsWorld)
    : input(frameInput)
    , clock(frameClock)
    , mainThread(queue)
    , tasks(scheduler)
    , scenes(sceneManager)
    , renderer(frameRenderer)
    , settings(engineSettings)
    , physics(physicsWorld)
{
}

void FrameLoop::RunFrame()
{
    input.Poll();
    clock.Advance();
    mainThread.RunPending();
    tasks.ResumeTasks();
    scenes.PerformFrameUpdate();
    physics.Step(clock.DeltaTime());
    renderer.Render(scenes);
    tasks.ResumeEndOfFrameTasks();
    renderer.Present();
    scenes.ApplyPendingChanges();
}

bool FrameLoop::ShouldQuit() const
{
    return input.CloseRequested() || settings.QuitRequested();
}

} // namespace Korvale::Engine

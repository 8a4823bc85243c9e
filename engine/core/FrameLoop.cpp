#include "engine/core/FrameLoop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/FrameClock.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskScheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/CooperativeJob.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SceneManager.h"

namespace Korvale::Engine
{

FrameLoop::FrameLoop(EngineContext& context, FrameClock& frameClock, IRenderer& frameRenderer)
    : engine(context)
    , clock(frameClock)
    , renderer(frameRenderer)
{
}

void FrameLoop::RunFrame()
{
    engine.input.Poll();
    clock.Advance();
    // The mixer's clock and positions are read once here; the whole frame sees the same audio time.
    engine.audio.Update();
    engine.mainThread.RunPending();
    engine.tasks.ResumeTasks();
    engine.scenes.PerformFrameUpdate();
    engine.physics.Step(clock.DeltaTime());
    renderer.Render(engine.scenes);
    engine.tasks.ResumeEndOfFrameTasks();
    renderer.Present();
    engine.scenes.ApplyPendingChanges();
    // Where the platform has no threads, a step of each worker's work (none on a desktop).
    CooperativeJob::RunSteps();
}

bool FrameLoop::ShouldQuit() const
{
    return engine.input.CloseRequested() || engine.settings.QuitRequested();
}

} // namespace Korvale::Engine

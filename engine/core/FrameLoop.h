#pragma once

// One frame of the game, in the one order every backend shares. The launcher and the headless test
// host both run frames through here.

namespace Korvale::Engine
{

class IInput;
class FrameClock;
class MainThreadQueue;
class TaskScheduler;
class SceneManager;
class IRenderer;
class IEngineSettings;
class PhysicsWorld;

class FrameLoop
{
public:
    FrameLoop(IInput& input, FrameClock& clock, MainThreadQueue& mainThread, TaskScheduler& tasks,
              SceneManager& scenes, IRenderer& renderer, IEngineSettings& settings, PhysicsWorld& physics);

    void RunFrame();
    // The player closed the window or the game asked to quit.
    bool ShouldQuit() const;

private:
    IInput& input;
    FrameClock& clock;
    MainThreadQueue& mainThread;
    TaskScheduler& tasks;
    SceneManager& scenes;
    IRenderer& renderer;
    IEngineSettings& settings;
    PhysicsWorld& physics;
};

} // namespace Korvale::Engine

#pragma once

// The engine put together: the chosen backends plus the clock, the main-thread queue, the task
// scheduler, resources, the physics world and scenes that every run shares. The launcher builds one
// with real or headless backends; the test host builds one with headless backends.

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/EngineSettings.h"
#include "engine/core/FrameClock.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/TaskScheduler.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/resources/IContentPackages.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"

#include <filesystem>
#include <memory>

namespace Korvale::Engine
{

struct EngineBackends
{
    std::unique_ptr<ITimeSource> time;
    std::unique_ptr<IEngineSettings> settings;
    std::unique_ptr<IInput> input;
    std::unique_ptr<IRenderer> renderer;
    // None: the audio clock follows `time` on an offline device.
    std::unique_ptr<IAudioDevice> audio;
    // None: every folder of the content is on disk from the start.
    std::unique_ptr<IContentPackages> packages;
};

class EngineHost
{
public:
    EngineHost(EngineBackends backends, std::filesystem::path contentRoot, ILogSink& log);
    ~EngineHost();
    EngineHost(const EngineHost&) = delete;
    EngineHost& operator=(const EngineHost&) = delete;

    EngineContext& Context() { return context; }
    SceneManager& Scenes() { return scenes; }
    FrameClock& Clock() { return clock; }
    PhysicsWorld& Physics() { return physics; }
    IRenderer& Renderer() { return *backends.renderer; }
    AudioSystem& Audio() { return audio; }
    void RunFrame() { loop.RunFrame(); }
    bool ShouldQuit() const { return loop.ShouldQuit(); }

private:
    EngineBackends backends;
    MainThreadQueue mainThread;
    FrameClock clock;
    TaskScheduler tasks;
    // Before resources and scenes: the sources and clips they hold go before the mixer does.
    AudioSystem audio;
    ResourceManager resources;
    // Before the scenes, so that it outlives the bodies on their objects.
    PhysicsWorld physics;
    SceneManager scenes;
    EngineContext context;
    FrameLoop loop;
};

} // namespace Korvale::Engine

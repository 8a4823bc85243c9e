#pragma once

// The engine's modules as one scene sees them. The launcher (or the test host) owns the modules and
// hands every scene builder this set of references; nothing in the engine is a global.

namespace Korvale::Engine
{

class IFrameClock;
class TaskScheduler;
class IInput;
class IEngineSettings;
class ResourceManager;
class MainThreadQueue;
class ILogSink;
class SceneManager;
class PhysicsWorld;
class AudioSystem;
class IContentPackages;

struct EngineContext
{
    IFrameClock& clock;
    TaskScheduler& tasks;
    IInput& input;
    IEngineSettings& settings;
    ResourceManager& resources;
    MainThreadQueue& mainThread;
    ILogSink& log;
    SceneManager& scenes;
    PhysicsWorld& physics;
    AudioSystem& audio;
    IContentPackages& packages;
};

} // namespace Korvale::Engine

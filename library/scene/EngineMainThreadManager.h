#pragma once

// Hands actions from any thread to the main thread, to run at the next frame or after a delay in game
// time or real time. It rides on the engine's main-thread queue, so its actions run in the frame's
// dispatcher phase, before the tasks and the scenes' updates. A component of the services object,
// whose tasks carry the delayed actions across scene changes.
//
// Lock: `actionsLock` guards the queue of actions and the flag that says a run is already posted; it
// is held for one append or one removal, never while an action runs, so an action may queue more.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace Korvale::Engine
{
class MainThreadQueue;
}

namespace Korvale::Library::Scene
{

class EngineMainThreadManager final : public Engine::Component
{
public:
    using Action = std::function<void()>;

    class ActionInfo
    {
    public:
        ActionInfo(Action action, float delay, bool unscaledDelay);

        const Action& GetAction() const { return action; }
        float Delay() const { return delay; }
        // The delay counts real time (true) or game time, which stands still at time scale 0 (false).
        bool UnscaledDelay() const { return unscaledDelay; }

    private:
        Action action;
        float delay;
        bool unscaledDelay;
    };

    EngineMainThreadManager();
    ~EngineMainThreadManager() override;

    // Main thread, once, before the first frame that should run actions; actions queued before are
    // kept and run from that frame on.
    void Initialize(Engine::MainThreadQueue& mainThreadQueue);

    // Any thread. A missing action is an argument-null failure naming `action`, a delay below 0 (or not
    // a number) an argument-out-of-range failure naming `delay`. Returns at once: the action never
    // runs inside this call. Actions without delay run in queue order at the next dispatcher phase,
    // together with those they queue themselves; a delayed one runs when its own wait ends. A failure
    // thrown by an action reaches the frame; the actions behind it stay queued and keep their order.
    void EnqueueAction(Action action, float delay = 0.0F, bool unscaledDelay = false);

private:
    void RunQueuedActions();
    // Posts one run of the queue to the main thread, unless one is already posted. Under the lock.
    void RequestRunLocked();
    static Engine::Task RunDelayed(ActionInfo actionInfo);

    std::mutex actionsLock;
    std::deque<ActionInfo> actions;
    Engine::MainThreadQueue* mainThreadQueue = nullptr;
    bool runRequested = false;
    // The posted runs hold it weakly: one that comes after this component is gone does nothing.
    std::shared_ptr<int> lifetimeToken;
};

} // namespace Korvale::Library::Scene

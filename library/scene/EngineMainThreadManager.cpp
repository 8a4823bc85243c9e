/*
 * Collects actions under a lock and runs them on the main thread. EnqueueAction stores an action
 * and has one run posted; RunQueuedActions then empties the queue, calling undelayed actions in
 * place and starting a task on the owner for each delayed one. The runRequested flag stays set
 * from the post until the queue is found empty, so many enqueues share one run.
 */
#include "library/scene/EngineMainThreadManager.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/ExceptionUtils.h"

#include <utility>

namespace Korvale::Library::Scene
{

using Utils::ExceptionUtils;

EngineMainThreadManager::ActionInfo::ActionInfo(Action action, float delay, bool unscaledDelay)
    : action(std::move(action))
    , delay(delay)
    , unscaledDelay(unscaledDelay)
{
}

EngineMainThreadManager::EngineMainThreadManager()
    : lifetimeToken(std::make_shared<int>(0))
{
}

EngineMainThreadManager::~EngineMainThreadManager() = default;

void EngineMainThreadManager::Initialize(Engine::MainThreadQueue& queue)
{
    const std::lock_guard guard(actionsLock);
    if (mainThreadQueue != nullptr)
    {
        throw Utils::InvalidOperationException("Main thread manager already initialized.");
    }
    mainThreadQueue = &queue;
    // Earlier enqueues found no queue to post to and left the flag clear, so their run is
    // requested now.
    if (!actions.empty())
    {
        RequestRunLocked();
    }
}

void EngineMainThreadManager::EnqueueAction(Action action, float delay, bool unscaledDelay)
{
    ExceptionUtils::AssertArgumentNotNull(action, "action");
    // Written as a negation so that a delay that is not a number is refused too.
    if (!(delay >= 0.0F))
    {
        throw Utils::ArgumentOutOfRangeException("delay");
    }
    const std::lock_guard guard(actionsLock);
    actions.emplace_back(std::move(action), delay, unscaledDelay);
    RequestRunLocked();
}

void EngineMainThreadManager::RequestRunLocked()
{
    if (runRequested || mainThreadQueue == nullptr)
    {
        return;
    }
    runRequested = true;
    mainThreadQueue->Post(
        [this, alive = std::weak_ptr<int>(lifetimeToken)]
        {
            // The token is tested before `this` is used, because the posted run can outlive the
            // component.
            if (!alive.expired())
            {
                RunQueuedActions();
            }
        });
}

void EngineMainThreadManager::RunQueuedActions()
{
    for (;;)
    {
        std::optional<ActionInfo> next;
        {
            const std::lock_guard guard(actionsLock);
            if (actions.empty())
            {
                // Cleared under the same lock as the last removal: whoever queues next posts a new run.
                runRequested = false;
                return;
            }
            next.emplace(std::move(actions.front()));
            actions.pop_front();
        }
        if (next->Delay() > 0.0F)
        {
            // The wait starts from this run, not from the enqueue, and undelayed actions queued
            // behind this one overtake it.
            Owner().StartTask(RunDelayed(std::move(*next)));
            continue;
        }
        try
        {
            next->GetAction()();
        }
        catch (...)
        {
            // The failure goes on to the frame; what is still queued must not wait for another enqueue.
            const std::lock_guard guard(actionsLock);
            // Cleared first, or RequestRunLocked would return without posting. If A throws with B
            // and C behind it, A is already removed and the new run starts at B.
            runRequested = false;
            if (!actions.empty())
            {
                RequestRunLocked();
            }
            throw;
        }
    }
}

// Takes the action by value so that the coroutine keeps its own copy; the caller's local is gone
// before the wait ends.
Engine::Task EngineMainThreadManager::RunDelayed(ActionInfo actionInfo)
{
    if (actionInfo.UnscaledDelay())
    {
        co_await Engine::WaitForSecondsRealtime{actionInfo.Delay()};
    }
    else
    {
        co_await Engine::WaitForSeconds{actionInfo.Delay()};
    }
    actionInfo.GetAction()();
}

} // namespace Korvale::Library::Scene

#pragma once

// Keeps the screen from dimming and locking while the player is in a game, for a limited time after
// the last request, so a game left alone still lets the screen sleep. A component of the services
// object, used from the main thread only.

#include "engine/scene/Component.h"

namespace Korvale::Engine
{
class IEngineSettings;
class IFrameClock;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene
{

class WakeLockManager final : public Engine::Component
{
public:
    void Initialize(Engine::IEngineSettings& settings, const Engine::IFrameClock& clock);
    // Once per frame: lets the lock go once `timeOut` seconds of real time have passed since the last
    // request (or the clock went backwards).
    void PerformUpdate();

    // Keeps the screen on for `timeOut` seconds of real time from now; every call restarts the period.
    // A time-out below 0.001 s is an argument-out-of-range failure naming `timeOut`.
    void AddWakeLock(float timeOut);
    // Gives the screen's sleep behaviour back to the system, also when no lock was on.
    void RemoveWakeLock();

    bool WakeLockAdded() const { return wakeLockAdded; }

private:
    Engine::IEngineSettings* settings = nullptr;
    const Engine::IFrameClock* clock = nullptr;
    bool wakeLockAdded = false;
    double wakeLockAddTime = 0.0;
    float timeOut = 0.0F;
};

} // namespace Korvale::Library::Scene

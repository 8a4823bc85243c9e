/*
 * Turns the polled window state into an event raised once per change, and separately switches
 * sound and game time together. Initialize must come first, as the other methods use its pointers.
 */
#include "library/scene/AppStateManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"

namespace Korvale::Library::Scene
{

void AppStateManager::Initialize(const Engine::IInput& appInput, Engine::IFrameClock& frameClock,
                                 Engine::AudioSystem& audioSystem)
{
    input = &appInput;
    clock = &frameClock;
    audio = &audioSystem;
}

void AppStateManager::PerformUpdate()
{
    const bool paused = input->CurrentWindowState() != Engine::WindowState::Focused;
    if (paused != isPaused)
    {
        isPaused = paused;
        // Raised after the flag is stored, so a subscriber that asks IsAppPaused gets the new
        // state.
        appPauseChanged.Raise(isPaused);
    }
}

void AppStateManager::PerformFrameworkPause()
{
    audio->SetPaused(true);
    clock->SetTimeScale(0.0F);
}

void AppStateManager::PerformFrameworkResume()
{
    audio->SetPaused(false);
    clock->SetTimeScale(1.0F);
}

} // namespace Korvale::Library::Scene

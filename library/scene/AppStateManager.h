#pragma once

// Whether the system has paused the game, and the switch that pauses or resumes the whole game world
// (audio output and game time) on request. On the desktop the window losing focus or being minimised
// is the system's pause; the window being focused again its resume. A component of the services
// object, used from the main thread only.

#include "engine/scene/Component.h"
#include "library/utils/Event.h"

namespace Korvale::Engine
{
class AudioSystem;
class IFrameClock;
class IInput;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene
{

class AppStateManager final : public Engine::Component
{
public:
    void Initialize(const Engine::IInput& input, Engine::IFrameClock& clock, Engine::AudioSystem& audio);
    // Once per frame, after the input was polled: takes in the window's state.
    void PerformUpdate();

    // The last pause state the system reported.
    bool IsAppPaused() const { return isPaused; }
    // Silences all audio output and stops game time; real time goes on.
    void PerformFrameworkPause();
    // Lets audio play again and game time run at its normal pace.
    void PerformFrameworkResume();

    // Raised with the new state when the system pauses (true) or resumes (false) the game. What a pause
    // means for a running game, and for the stored progress, is for the subscribers to decide.
    Utils::Event<bool>& AppPauseChanged() { return appPauseChanged; }

private:
    Utils::Event<bool> appPauseChanged;
    const Engine::IInput* input = nullptr;
    Engine::IFrameClock* clock = nullptr;
    Engine::AudioSystem* audio = nullptr;
    bool isPaused = false;
};

} // namespace Korvale::Library::Scene

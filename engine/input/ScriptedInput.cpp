/*
 * Stores every scripted call as a function over InputState and runs those functions in call order
 * at the next Poll, right after the new frame has begun. Until then the getters still show the
 * state of the previous poll.
 */
#include "engine/input/ScriptedInput.h"

namespace Korvale::Engine
{

// The time source is not owned and must outlive this object; null is accepted, and Poll handles
// it.
ScriptedInput::ScriptedInput(ITimeSource* timeSource)
    : clock(timeSource)
{
}

void ScriptedInput::BeginTouch(int id, Vector2 position, double secondsBeforePoll)
{
    // PollTime is read when the step runs, not when it is queued: a touch scripted 0.25 seconds
    // back and polled at 10.0 starts at 9.75.
    scripted.emplace_back([=](InputState& s)
                          { s.TouchDown(id, position, s.PollTime() - secondsBeforePoll); });
}

void ScriptedInput::MoveTouch(int id, Vector2 position)
{
    scripted.emplace_back([=](InputState& s) { s.TouchMove(id, position); });
}

void ScriptedInput::EndTouch(int id, Vector2 position)
{
    scripted.emplace_back([=](InputState& s) { s.TouchUp(id, position); });
}

void ScriptedInput::CancelTouch(int id, Vector2 position)
{
    scripted.emplace_back([=](InputState& s) { s.TouchUp(id, position, true); });
}

void ScriptedInput::PressKey(Key key, double secondsBeforePoll)
{
    scripted.emplace_back([=](InputState& s) { s.KeyDown(key, s.PollTime() - secondsBeforePoll); });
}

void ScriptedInput::ReleaseKey(Key key, double secondsBeforePoll)
{
    scripted.emplace_back([=](InputState& s) { s.KeyUp(key, s.PollTime() - secondsBeforePoll); });
}

void ScriptedInput::PressGamepadButton(GamepadButton button, double secondsBeforePoll)
{
    scripted.emplace_back([=](InputState& s)
                          { s.GamepadButtonDown(button, s.PollTime() - secondsBeforePoll); });
}

void ScriptedInput::ReleaseGamepadButton(GamepadButton button, double secondsBeforePoll)
{
    scripted.emplace_back([=](InputState& s)
                          { s.GamepadButtonUp(button, s.PollTime() - secondsBeforePoll); });
}

void ScriptedInput::SetGamepadAxis(GamepadAxis axis, float value)
{
    // Skips the clamp and the y flip that SdlInput applies, so a script gives stick y as positive
    // upwards.
    scripted.emplace_back([=](InputState& s) { s.SetGamepadAxis(axis, value); });
}

void ScriptedInput::RequestBack()
{
    scripted.emplace_back([](InputState& s) { s.RequestBack(); });
}

void ScriptedInput::TypeText(std::string_view text)
{
    // Copies the text, because the caller's view may no longer be valid when the step runs.
    scripted.emplace_back([typed = std::string(text)](InputState& s) { s.TypeText(typed); });
}

void ScriptedInput::RequestClose()
{
    scripted.emplace_back([](InputState& s) { s.RequestClose(); });
}

void ScriptedInput::SetWindowState(WindowState windowState)
{
    scripted.emplace_back([=](InputState& s) { s.SetWindowState(windowState); });
}

void ScriptedInput::SetScreen(Vector2 size, float density)
{
    scripted.emplace_back([=](InputState& s) { s.SetScreen(size, density); });
}

void ScriptedInput::Poll()
{
    // Must come before the steps, which read this frame's poll time.
    state.BeginFrame(clock != nullptr ? clock->Now() : 0.0);
    for (auto& step : scripted)
    {
        step(state);
    }
    // A step left here would be applied again at the next poll.
    scripted.clear();
}

} // namespace Korvale::Engine

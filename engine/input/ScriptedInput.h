#pragma once

// Input driven by code, for tests, benchmarks and the autoplay demo: what is scripted before a frame
// takes effect at that frame's poll, exactly as if the player had done it during the frame before.
// A touch, key or button change may say how many seconds before that poll it happened; without a
// time source every poll is at 0.

#include "engine/core/FrameClock.h"
#include "engine/input/InputState.h"

#include <functional>
#include <string>
#include <vector>

namespace Korvale::Engine
{

class ScriptedInput final : public IInput
{
public:
    explicit ScriptedInput(ITimeSource* clock = nullptr);

    void BeginTouch(int id, Vector2 position, double secondsBeforePoll = 0.0);
    void MoveTouch(int id, Vector2 position);
    void EndTouch(int id, Vector2 position);
    void CancelTouch(int id, Vector2 position);
    void PressKey(Key key, double secondsBeforePoll = 0.0);
    void ReleaseKey(Key key, double secondsBeforePoll = 0.0);
    void PressGamepadButton(GamepadButton button, double secondsBeforePoll = 0.0);
    void ReleaseGamepadButton(GamepadButton button, double secondsBeforePoll = 0.0);
    void SetGamepadAxis(GamepadAxis axis, float value);
    void TypeText(std::string_view text);
    void RequestBack();
    void RequestClose();
    void SetWindowState(WindowState state);
    void SetScreen(Vector2 size, float density);

    void Poll() override;
    double PollTime() const override { return state.PollTime(); }
    double KeyChangeTime(Key key) const override { return state.KeyChangeTime(key); }
    std::string_view TypedText() const override { return state.TypedText(); }
    double GamepadButtonChangeTime(GamepadButton button) const override
    {
        return state.GamepadButtonChangeTime(button);
    }
    std::span<const Touch> Touches() const override { return state.Touches(); }
    bool IsKeyHeld(Key key) const override { return state.IsKeyHeld(key); }
    bool WasKeyPressed(Key key) const override { return state.WasKeyPressed(key); }
    bool IsGamepadButtonHeld(GamepadButton button) const override
    {
        return state.IsGamepadButtonHeld(button);
    }
    bool WasGamepadButtonPressed(GamepadButton button) const override
    {
        return state.WasGamepadButtonPressed(button);
    }
    float GamepadAxisValue(GamepadAxis axis) const override { return state.GamepadAxisValue(axis); }
    bool BackRequested() const override { return state.BackRequested(); }
    bool CloseRequested() const override { return state.CloseRequested(); }
    WindowState CurrentWindowState() const override { return state.CurrentWindowState(); }
    Vector2 ScreenSize() const override { return state.ScreenSize(); }
    float ScreenDensity() const override { return state.ScreenDensity(); }

private:
    ITimeSource* clock;
    InputState state;
    std::vector<std::function<void(InputState&)>> scripted;
};

} // namespace Korvale::Engine

#pragma once

// The per-frame bookkeeping that every input backend shares: touch phases that age from frame to
// frame, keys and buttons held and pressed this frame, axes, and the window's state.

#include "engine/input/Input.h"

#include <array>
#include <optional>
#include <vector>

namespace Korvale::Engine
{

class InputState final : public IInput
{
public:
    static constexpr std::size_t MAX_TOUCHES = 16;
    // Bytes of typed text one frame keeps; more within one frame is dropped.
    static constexpr std::size_t MAX_TYPED_TEXT = 64;

    InputState();

    // Starts a new frame polled at `pollTime`: ended touches go, the rest become stationary, pressed
    // flags clear.
    void BeginFrame(double pollTime = 0.0);
    // A change without its own time happened at the poll.
    void TouchDown(int id, Vector2 position, std::optional<double> time = std::nullopt);
    void TouchMove(int id, Vector2 position);
    void TouchUp(int id, Vector2 position, bool canceled = false);
    void CancelAllTouches();
    void KeyDown(Key key, std::optional<double> time = std::nullopt);
    void KeyUp(Key key, std::optional<double> time = std::nullopt);
    void GamepadButtonDown(GamepadButton button, std::optional<double> time = std::nullopt);
    void GamepadButtonUp(GamepadButton button, std::optional<double> time = std::nullopt);
    void SetGamepadAxis(GamepadAxis axis, float value);
    // Keeps only whole characters: one that would not fit is dropped with all after it.
    void TypeText(std::string_view text);
    void RequestBack() { backRequested = true; }
    void RequestClose() { closeRequested = true; }
    void SetWindowState(WindowState state) { windowState = state; }
    void SetScreen(Vector2 size, float density);

    void Poll() override {}
    double PollTime() const override { return pollTime; }
    double KeyChangeTime(Key key) const override { return keyTimes[Index(key)]; }
    std::string_view TypedText() const override { return {typedText.data(), typedLength}; }
    double GamepadButtonChangeTime(GamepadButton button) const override { return buttonTimes[Index(button)]; }
    std::span<const Touch> Touches() const override { return touches; }
    bool IsKeyHeld(Key key) const override { return keysHeld[Index(key)]; }
    bool WasKeyPressed(Key key) const override { return keysPressed[Index(key)]; }
    bool IsGamepadButtonHeld(GamepadButton button) const override { return buttonsHeld[Index(button)]; }
    bool WasGamepadButtonPressed(GamepadButton button) const override
    {
        return buttonsPressed[Index(button)];
    }
    float GamepadAxisValue(GamepadAxis axis) const override { return axes[Index(axis)]; }
    bool BackRequested() const override { return backRequested; }
    bool CloseRequested() const override { return closeRequested; }
    WindowState CurrentWindowState() const override { return windowState; }
    Vector2 ScreenSize() const override { return screenSize; }
    float ScreenDensity() const override { return screenDensity; }

private:
    template <class E> static std::size_t Index(E value) { return static_cast<std::size_t>(value); }
    Touch* Find(int id);

    std::vector<Touch> touches;
    // A touch that began and ended within one poll shows Began this frame and its end the next, so a
    // quick tap is never lost. Parallel to `touches`; Stationary means nothing is pending.
    std::vector<TouchPhase> pendingPhases;
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysHeld{};
    std::array<bool, static_cast<std::size_t>(Key::Count)> keysPressed{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttonsHeld{};
    std::array<bool, static_cast<std::size_t>(GamepadButton::Count)> buttonsPressed{};
    std::array<double, static_cast<std::size_t>(Key::Count)> keyTimes{};
    std::array<double, static_cast<std::size_t>(GamepadButton::Count)> buttonTimes{};
    double pollTime = 0.0;
    std::array<char, MAX_TYPED_TEXT> typedText{};
    std::size_t typedLength = 0;
    std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes{};
    bool backRequested = false;
    bool closeRequested = false;
    WindowState windowState = WindowState::Focused;
    Vector2 screenSize{1280, 720};
    float screenDensity = 96.0F;
};

} // namespace Korvale::Engine

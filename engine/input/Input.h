#pragma once

// What the player did this frame: touches, keys, game controller buttons and axes, the back request,
// and the screen's size and density. Screen positions are in pixels, origin at the bottom-left
// corner, y growing upwards. The frame polls the backend once at its start.

#include "engine/core/Vector.h"

#include <span>
#include <string_view>

namespace Korvale::Engine
{

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled,
};

struct Touch
{
    int id = 0;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
    // When the finger went down, on the clock of IInput::PollTime.
    double beganTime = 0.0;
};

enum class Key
{
    Escape,
    Enter,
    Space,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    F,
    J,
    K,
    L,
    P,
    R,
    S,
    W,
    F1,
    F3,
    F4,
    Count,
};

enum class GamepadButton
{
    South,
    East,
    West,
    North,
    Back,
    Start,
    LeftShoulder,
    RightShoulder,
    DPadUp,
    DPadDown,
    DPadLeft,
    DPadRight,
    Count,
};

enum class GamepadAxis
{
    LeftX,
    LeftY,
    RightX,
    RightY,
    LeftTrigger,
    RightTrigger,
    Count,
};

// Events from the system rather than the player's hands.
enum class WindowState
{
    Focused,
    Unfocused,
    Minimized,
};

class IInput
{
public:
    virtual ~IInput() = default;

    // Reads what happened since the last poll; the frame calls it once, first.
    virtual void Poll() = 0;
    // Seconds on the input's own clock at the latest poll. Every change carries its time on the same
    // clock, so PollTime() minus a change's time is how long before the frame the player acted.
    virtual double PollTime() const = 0;

    // Touches in the order they began; ended and cancelled touches are listed for one frame.
    virtual std::span<const Touch> Touches() const = 0;
    virtual bool IsKeyHeld(Key key) const = 0;
    virtual bool WasKeyPressed(Key key) const = 0;
    // When the key last went down or up, on the clock of PollTime.
    virtual double KeyChangeTime(Key key) const = 0;
    // The characters typed this frame on a keyboard, UTF-8; empty when none were.
    virtual std::string_view TypedText() const = 0;
    virtual bool IsGamepadButtonHeld(GamepadButton button) const = 0;
    virtual double GamepadButtonChangeTime(GamepadButton button) const = 0;
    virtual bool WasGamepadButtonPressed(GamepadButton button) const = 0;
    // -1..1 for sticks (y up), 0..1 for triggers.
    virtual float GamepadAxisValue(GamepadAxis axis) const = 0;
    // Escape, the platform back key or a controller's back button, this frame.
    virtual bool BackRequested() const = 0;
    // The window was closed or the system asked the game to end.
    virtual bool CloseRequested() const = 0;
    virtual WindowState CurrentWindowState() const = 0;

    virtual Vector2 ScreenSize() const = 0;
    // Dots per inch of the screen.
    virtual float ScreenDensity() const = 0;
};

} // namespace Korvale::Engine

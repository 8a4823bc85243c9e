#pragma once

// Input from SDL2: touch screens, the mouse acting as one touch, the keyboard, game controllers,
// the window's focus and size. Escape, the platform back key (AC Back) and a controller's back
// button are the back request. Times are SDL's event timestamps, in seconds.

#include "engine/input/InputState.h"

#include <vector>

struct _SDL_GameController;
struct SDL_Window;
union SDL_Event;

namespace Korvale::Engine
{

class SdlInput final : public IInput
{
public:
    // The mouse's touch id; finger ids are numbered from 1.
    static constexpr int MOUSE_TOUCH_ID = 0;

    explicit SdlInput(SDL_Window* window);
    ~SdlInput() override;
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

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
    void Handle(const SDL_Event& event);
    void ReadScreen();
    Vector2 FromWindowPixels(int x, int y) const;
    int FingerId(long long fingerId);

    SDL_Window* window;
    InputState state;
    std::vector<_SDL_GameController*> controllers;
    std::vector<long long> fingers;
    bool mouseDown = false;
};

} // namespace Korvale::Engine

/*
 * Translates SDL events into calls on one InputState, which the getters then read. Poll opens a
 * new frame and drains the event queue through Handle, so changes are applied in the order SDL
 * queued them. Positions reach the state in window pixels with y growing upwards: mouse points go
 * through FromWindowPixels, finger fractions are scaled by the stored screen size. The finger
 * slots, the mouseDown flag and the open controllers carry over from poll to poll.
 */
#include "engine/input/SdlInput.h"

#include <SDL.h>
#include <algorithm>

namespace Korvale::Engine
{
namespace
{

constexpr float AXIS_SCALE = 1.0F / 32767.0F;

// SDL counts in milliseconds, so 1500 ticks become 1.5. Poll and Handle both convert here, which
// keeps poll times and event times on one scale.
double SecondsOf(Uint32 ticks)
{
    return static_cast<double>(ticks) / 1000.0;
}

// Looks up SDL's layout-dependent keycode, so Key::A is the key that types A, wherever it sits.
// Returns false and leaves the output untouched for a key outside the table; callers must test the
// result.
bool MapKey(SDL_Keycode code, Key& key)
{
    static constexpr struct
    {
        SDL_Keycode code;
        Key key;
    } TABLE[] = {
        {SDLK_ESCAPE, Key::Escape}, {SDLK_RETURN, Key::Enter},
        {SDLK_SPACE, Key::Space},   {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_TAB, Key::Tab},       {SDLK_LEFT, Key::Left},
        {SDLK_RIGHT, Key::Right},   {SDLK_UP, Key::Up},
        {SDLK_DOWN, Key::Down},     {SDLK_a, Key::A},
        {SDLK_d, Key::D},           {SDLK_f, Key::F},
        {SDLK_j, Key::J},           {SDLK_k, Key::K},
        {SDLK_l, Key::L},           {SDLK_p, Key::P},
        {SDLK_r, Key::R},           {SDLK_s, Key::S},
        {SDLK_w, Key::W},           {SDLK_F1, Key::F1},
        {SDLK_F3, Key::F3},         {SDLK_F4, Key::F4},
    };
    for (const auto& entry : TABLE)
    {
        if (entry.code == code)
        {
            key = entry.key;
            return true;
        }
    }
    return false;
}

// The engine names face buttons by their place on the pad, SDL by letter: A is the bottom one,
// hence South. A button without a case returns false and leaves the output untouched.
bool MapButton(Uint8 sdlButton, GamepadButton& button)
{
    switch (sdlButton)
    {
    case SDL_CONTROLLER_BUTTON_A:
        button = GamepadButton::South;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        button = GamepadButton::East;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        button = GamepadButton::West;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        button = GamepadButton::North;
        return true;
    case SDL_CONTROLLER_BUTTON_BACK:
        button = GamepadButton::Back;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        button = GamepadButton::Start;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        button = GamepadButton::LeftShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        button = GamepadButton::RightShoulder;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        button = GamepadButton::DPadUp;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        button = GamepadButton::DPadDown;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        button = GamepadButton::DPadLeft;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        button = GamepadButton::DPadRight;
        return true;
    default:
        return false;
    }
}

bool MapAxis(Uint8 sdlAxis, GamepadAxis& axis)
{
    switch (sdlAxis)
    {
    case SDL_CONTROLLER_AXIS_LEFTX:
        axis = GamepadAxis::LeftX;
        return true;
    case SDL_CONTROLLER_AXIS_LEFTY:
        axis = GamepadAxis::LeftY;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTX:
        axis = GamepadAxis::RightX;
        return true;
    case SDL_CONTROLLER_AXIS_RIGHTY:
        axis = GamepadAxis::RightY;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        axis = GamepadAxis::LeftTrigger;
        return true;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        axis = GamepadAxis::RightTrigger;
        return true;
    default:
        return false;
    }
}

} // namespace

// The window is not owned and must outlive this object. Controllers already plugged in need no
// search here: SDL announces them with the same added event as later ones, and Handle opens them.
SdlInput::SdlInput(SDL_Window* sdlWindow)
    : window(sdlWindow)
{
    SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER);
    fingers.reserve(InputState::MAX_TOUCHES);
    // Gives the state a screen size before the first poll, since Handle scales finger positions by
    // it.
    ReadScreen();
}

SdlInput::~SdlInput()
{
    // The handles are owned here and must be closed while the controller subsystem is still
    // running.
    for (auto* controller : controllers)
    {
        SDL_GameControllerClose(controller);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::Poll()
{
    // The frame must begin before the queue is drained, so that the events count for this frame.
    state.BeginFrame(SecondsOf(SDL_GetTicks()));
    SDL_Event event;
    // Takes every waiting event off SDL's queue, including types Handle ignores, so no later
    // SDL_PollEvent call will see them.
    while (SDL_PollEvent(&event) != 0)
    {
        Handle(event);
    }
}

void SdlInput::ReadScreen()
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    // Stays in use when the display is unknown, the query fails or the reported density is not
    // positive.
    float dpi = 96.0F;
    const int display = SDL_GetWindowDisplayIndex(window);
    float diagonal = 0.0F;
    if (display >= 0 && SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) == 0 && diagonal > 0.0F)
    {
        dpi = diagonal;
    }
    state.SetScreen({static_cast<float>(width), static_cast<float>(height)}, dpi);
}

// SDL gives the mouse in window points from the top left; the result is in pixels from the bottom
// left. In a window 800 points and 1600 pixels wide and 1200 pixels high, the ratio is 2 and (100,
// 50) becomes (200, 1100). The ratio is taken from the widths and used for both axes; a zero width
// gives 1.
Vector2 SdlInput::FromWindowPixels(int x, int y) const
{
    int points = 0;
    int pixels = 0;
    int ignored = 0;
    SDL_GetWindowSize(window, &points, &ignored);
    SDL_GetWindowSizeInPixels(window, &pixels, &ignored);
    const float ratio = points > 0 ? static_cast<float>(pixels) / static_cast<float>(points) : 1.0F;
    const Vector2 size = state.ScreenSize();
    return {static_cast<float>(x) * ratio, size.y - static_cast<float>(y) * ratio};
}

// Turns SDL's finger id into a small one: the slot index plus one, which leaves 0 to the mouse. If
// fingers 70 and 71 hold ids 1 and 2 and 70 lifts, its slot becomes -1 and the next new finger
// gets 1, while 71 keeps 2.
int SdlInput::FingerId(long long fingerId)
{
    const auto found = std::find(fingers.begin(), fingers.end(), fingerId);
    if (found != fingers.end())
    {
        return static_cast<int>(found - fingers.begin()) + 1;
    }
    const auto freeSlot = std::find(fingers.begin(), fingers.end(), -1LL);
    if (freeSlot != fingers.end())
    {
        *freeSlot = fingerId;
        return static_cast<int>(freeSlot - fingers.begin()) + 1;
    }
    fingers.push_back(fingerId);
    return static_cast<int>(fingers.size());
}

void SdlInput::Handle(const SDL_Event& event)
{
    const Vector2 size = state.ScreenSize();
    // The event's own timestamp, so a press keeps the moment it happened even if the poll comes
    // later.
    const double time = SecondsOf(event.common.timestamp);
    switch (event.type)
    {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
        state.RequestClose();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        state.SetWindowState(WindowState::Minimized);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        state.SetWindowState(WindowState::Focused);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event)
        {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            state.SetWindowState(WindowState::Focused);
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // A focus loss that arrives after minimizing must not turn Minimized back into
            // Unfocused.
            if (state.CurrentWindowState() != WindowState::Minimized)
            {
                state.SetWindowState(WindowState::Unfocused);
            }
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            state.SetWindowState(WindowState::Minimized);
            state.CancelAllTouches();
            // Cleared along with the touches, so later mouse motion or a late release is not sent
            // for a touch already cancelled.
            mouseDown = false;
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            ReadScreen();
            break;
#ifdef __EMSCRIPTEN__
        // The page's visibility: a hidden tab is the browser's background.
        case SDL_WINDOWEVENT_HIDDEN:
            state.SetWindowState(WindowState::Minimized);
            state.CancelAllTouches();
            mouseDown = false;
            break;
        case SDL_WINDOWEVENT_SHOWN:
            state.SetWindowState(WindowState::Focused);
            break;
#endif
        default:
            break;
        }
        break;
    case SDL_KEYDOWN:
        // Auto-repeat of a held key is skipped, so it sends no second press or back request.
        if (event.key.repeat == 0)
        {
            // Escape is both a back request and a key; AC Back is not in the key table and only
            // requests back.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
            {
                state.RequestBack();
            }
            Key key{};
            if (MapKey(event.key.keysym.sym, key))
            {
                state.KeyDown(key, time);
            }
        }
        break;
    case SDL_TEXTINPUT:
        state.TypeText(event.text.text);
        break;
    case SDL_KEYUP:
    {
        Key key{};
        if (MapKey(event.key.keysym.sym, key))
        {
            state.KeyUp(key, time);
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
        // SDL also reports touches as mouse events under SDL_TOUCH_MOUSEID; without this test one
        // finger would count as two touches.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
        {
            mouseDown = true;
            state.TouchDown(MOUSE_TOUCH_ID, FromWindowPixels(event.button.x, event.button.y), time);
        }
        break;
    case SDL_MOUSEMOTION:
        // Motion counts only while the left button is down, as a hovering mouse is no touch.
        if (event.motion.which != SDL_TOUCH_MOUSEID && mouseDown)
        {
            state.TouchMove(MOUSE_TOUCH_ID, FromWindowPixels(event.motion.x, event.motion.y));
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT && mouseDown)
        {
            mouseDown = false;
            state.TouchUp(MOUSE_TOUCH_ID, FromWindowPixels(event.button.x, event.button.y));
        }
        break;
    case SDL_FINGERDOWN:
        // SDL gives finger positions as fractions of the window with y downwards: (0.25, 0.25) on
        // a 1000 by 2000 screen becomes (250, 1500).
        state.TouchDown(FingerId(event.tfinger.fingerId),
                        {event.tfinger.x * size.x, (1.0F - event.tfinger.y) * size.y}, time);
        break;
    case SDL_FINGERMOTION:
        state.TouchMove(FingerId(event.tfinger.fingerId),
                        {event.tfinger.x * size.x, (1.0F - event.tfinger.y) * size.y});
        break;
    case SDL_FINGERUP:
    {
        const int id = FingerId(event.tfinger.fingerId);
        state.TouchUp(id, {event.tfinger.x * size.x, (1.0F - event.tfinger.y) * size.y});
        // Frees the slot only after TouchUp has used the id; the next new finger may then take it.
        fingers[static_cast<std::size_t>(id - 1)] = -1;
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here the event's which is a device index, while in the removed event it is an instance
        // id, hence the different lookup calls.
        if (SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which))
        {
            controllers.push_back(controller);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (SDL_GameController* controller = SDL_GameControllerFromInstanceID(event.cdevice.which))
        {
            // Dropped from the list before closing, so the destructor does not close it a second
            // time.
            std::erase(controllers, controller);
            SDL_GameControllerClose(controller);
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    {
        GamepadButton button{};
        if (MapButton(event.cbutton.button, button))
        {
            // The event's controller id is not looked at, so all open controllers act as one
            // gamepad.
            state.GamepadButtonDown(button, time);
            if (button == GamepadButton::Back)
            {
                state.RequestBack();
            }
        }
        break;
    }
    case SDL_CONTROLLERBUTTONUP:
    {
        GamepadButton button{};
        if (MapButton(event.cbutton.button, button))
        {
            state.GamepadButtonUp(button, time);
        }
        break;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        GamepadAxis axis{};
        if (MapAxis(event.caxis.axis, axis))
        {
            // SDL's range reaches -32768, which scales to just below -1; the clamp brings it back
            // to -1.
            float value = std::clamp(static_cast<float>(event.caxis.value) * AXIS_SCALE, -1.0F, 1.0F);
            // Sticks report y downwards; the game's y grows upwards.
            if (axis == GamepadAxis::LeftY || axis == GamepadAxis::RightY)
            {
                value = -value;
            }
            state.SetGamepadAxis(axis, value);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace Korvale::Engine

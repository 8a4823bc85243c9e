#include "game/controls/XBoxGameControls.h"

#include "engine/input/Input.h"
#include "game/controls/IGameControlHandler.h"

#include <algorithm>
#include <array>
#include <variant>

namespace Korvale::Tavrine::Game::Controls
{
namespace
{

using Engine::GamepadAxis;
using Engine::GamepadButton;

enum class Action
{
    Back,
    Left,
    Right,
    Middle,
};

struct Binding
{
    Action action;
    std::variant<GamepadButton, GamepadAxis> control;
};

// Every control of the gamepad that the game uses, with its number in the Xbox layout.
constexpr std::array BINDINGS{
    Binding{Action::Back, GamepadButton::Back},           // button 6, View
    Binding{Action::Left, GamepadButton::LeftShoulder},   // button 4, left bumper
    Binding{Action::Left, GamepadAxis::LeftTrigger},      // axis "LeftTrigger"
    Binding{Action::Right, GamepadButton::RightShoulder}, // button 5, right bumper
    Binding{Action::Right, GamepadAxis::RightTrigger},    // axis "RightTrigger"
    Binding{Action::Middle, GamepadButton::South},        // button 0, A
    Binding{Action::Middle, GamepadButton::East},         // button 1, B
    Binding{Action::Middle, GamepadButton::West},         // button 2, X
    Binding{Action::Middle, GamepadButton::North},        // button 3, Y
};

bool WasPressed(const Engine::IInput& input, Action action)
{
    for (const Binding& binding : BINDINGS)
    {
        const auto* button = std::get_if<GamepadButton>(&binding.control);
        if (binding.action == action && button != nullptr && input.WasGamepadButtonPressed(*button))
        {
            return true;
        }
    }
    return false;
}

bool IsHeld(const Engine::IInput& input, Action action)
{
    for (const Binding& binding : BINDINGS)
    {
        if (binding.action != action)
        {
            continue;
        }
        if (const auto* button = std::get_if<GamepadButton>(&binding.control))
        {
            if (input.IsGamepadButtonHeld(*button))
            {
                return true;
            }
        }
        else if (input.GamepadAxisValue(std::get<GamepadAxis>(binding.control)) >
                 XBoxGameControls::TRIGGER_THRESHOLD)
        {
            return true;
        }
    }
    return false;
}

// The earliest change time among the action's held buttons; a trigger has no time of its own and
// counts as pressed at the poll.
double EarliestHeldChange(const Engine::IInput& input, Action action)
{
    double earliest = input.PollTime();
    for (const Binding& binding : BINDINGS)
    {
        const auto* button = std::get_if<GamepadButton>(&binding.control);
        if (binding.action == action && button != nullptr && input.IsGamepadButtonHeld(*button))
        {
            earliest = std::min(earliest, input.GamepadButtonChangeTime(*button));
        }
    }
    return earliest;
}

} // namespace

XBoxGameControls::XBoxGameControls(IGameControlHandler* handler, const Engine::IInput& inputSource)
    : GameControlsBase(handler, inputSource)
{
}

void XBoxGameControls::Update(bool isRunning)
{
    if (WasPressed(input, Action::Back) && controlHander.HandleBack())
    {
        return;
    }
    if (!isRunning)
    {
        return;
    }
    CommitNewLeftActionActive(IsHeld(input, Action::Left), AgeOf(EarliestHeldChange(input, Action::Left)));
    CommitNewRightActionActive(IsHeld(input, Action::Right), AgeOf(EarliestHeldChange(input, Action::Right)));
    CommitNewMiddleActionActive(IsHeld(input, Action::Middle));
}

} // namespace Korvale::Tavrine::Game::Controls

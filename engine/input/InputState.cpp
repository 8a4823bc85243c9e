/*
 * Turns a stream of input changes into a state that holds still for one frame. A backend calls
 * BeginFrame first, which ages the touches and clears what lasts a single frame, and then reports
 * changes through the other methods. Held keys and buttons, axes and a close request carry over
 * from frame to frame. Touches and their pending phases are two parallel lists and must change
 * together.
 */
#include "engine/input/InputState.h"

#include <algorithm>

namespace Korvale::Engine
{

InputState::InputState()
{
    touches.reserve(MAX_TOUCHES);
    pendingPhases.reserve(MAX_TOUCHES);
}

void InputState::BeginFrame(double time)
{
    // Set before changes are reported, since those without a time of their own are stamped with
    // it.
    pollTime = time;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < touches.size(); ++i)
    {
        if (touches[i].phase == TouchPhase::Ended || touches[i].phase == TouchPhase::Canceled)
        {
            continue;
        }
        // Survivors are moved down over the removed entries, keeping the order in which they
        // began. A tap that went down and up within one frame was Began with Ended pending: it
        // becomes Ended here, and the next call removes it.
        touches[kept] = touches[i];
        touches[kept].phase = pendingPhases[i];
        pendingPhases[kept] = TouchPhase::Stationary;
        ++kept;
    }
    touches.resize(kept);
    pendingPhases.resize(kept);
    keysPressed.fill(false);
    buttonsPressed.fill(false);
    backRequested = false;
    typedLength = 0;
}

void InputState::TypeText(std::string_view text)
{
    // A character ends where the next byte does not continue it (continuation bytes are 10xxxxxx).
    std::size_t whole = std::min(text.size(), MAX_TYPED_TEXT - typedLength);
    // Only a cut text needs trimming, and the check also keeps text[whole] in range. With 2 bytes
    // free and an "a" followed by a two-byte character, the cut falls on a continuation byte,
    // steps back to 1, and only the "a" is kept.
    if (whole < text.size())
    {
        while (whole > 0 && (static_cast<unsigned char>(text[whole]) & 0xC0U) == 0x80U)
        {
            --whole;
        }
    }
    std::copy_n(text.data(), whole, typedText.data() + typedLength);
    typedLength += whole;
}

Touch* InputState::Find(int id)
{
    // Ended touches stay listed until the next frame, so they are passed over here; a new finger
    // may then reuse the id with an entry of its own.
    const auto found = std::find_if(touches.begin(), touches.end(),
                                    [id](const Touch& touch) {
                                        return touch.id == id && touch.phase != TouchPhase::Ended &&
                                               touch.phase != TouchPhase::Canceled;
                                    });
    return found != touches.end() ? &*found : nullptr;
}

void InputState::TouchDown(int id, Vector2 position, std::optional<double> time)
{
    if (Touch* existing = Find(id))
    {
        existing->position = position;
        return;
    }
    // More fingers than a hand has are ignored rather than grown into.
    if (touches.size() < MAX_TOUCHES)
    {
        touches.push_back({id, position, TouchPhase::Began, time.value_or(pollTime)});
        pendingPhases.push_back(TouchPhase::Stationary);
    }
}

void InputState::TouchMove(int id, Vector2 position)
{
    if (Touch* touch = Find(id))
    {
        touch->position = position;
        // A touch that began this frame stays Began although its position moves, so its start is
        // still seen.
        if (touch->phase == TouchPhase::Stationary)
        {
            touch->phase = TouchPhase::Moved;
        }
    }
}

void InputState::TouchUp(int id, Vector2 position, bool canceled)
{
    if (Touch* touch = Find(id))
    {
        touch->position = position;
        const TouchPhase end = canceled ? TouchPhase::Canceled : TouchPhase::Ended;
        if (touch->phase == TouchPhase::Began)
        {
            // The offset of the touch within its list is also the index of its pending phase.
            pendingPhases[static_cast<std::size_t>(touch - touches.data())] = end;
        }
        else
        {
            touch->phase = end;
        }
    }
}

void InputState::CancelAllTouches()
{
    for (std::size_t i = 0; i < touches.size(); ++i)
    {
        if (touches[i].phase == TouchPhase::Began)
        {
            // Replaces an end that was already pending, so a quick tap cut short this way ends as
            // Canceled.
            pendingPhases[i] = TouchPhase::Canceled;
        }
        else if (touches[i].phase != TouchPhase::Ended)
        {
            touches[i].phase = TouchPhase::Canceled;
        }
    }
}

void InputState::KeyDown(Key key, std::optional<double> time)
{
    // Repeated downs of a held key count neither as a new press nor as a new time. The pressed
    // flag outlives a KeyUp in the same frame, so a short press is still reported.
    if (!keysHeld[Index(key)])
    {
        keysPressed[Index(key)] = true;
        keyTimes[Index(key)] = time.value_or(pollTime);
    }
    keysHeld[Index(key)] = true;
}

void InputState::KeyUp(Key key, std::optional<double> time)
{
    // An up for a key that was not held leaves its last change time alone.
    if (keysHeld[Index(key)])
    {
        keyTimes[Index(key)] = time.value_or(pollTime);
    }
    keysHeld[Index(key)] = false;
}

void InputState::GamepadButtonDown(GamepadButton button, std::optional<double> time)
{
    // Same rule as for keys: only the change from released to held sets the pressed flag and the
    // time.
    if (!buttonsHeld[Index(button)])
    {
        buttonsPressed[Index(button)] = true;
        buttonTimes[Index(button)] = time.value_or(pollTime);
    }
    buttonsHeld[Index(button)] = true;
}

void InputState::GamepadButtonUp(GamepadButton button, std::optional<double> time)
{
    if (buttonsHeld[Index(button)])
    {
        buttonTimes[Index(button)] = time.value_or(pollTime);
    }
    buttonsHeld[Index(button)] = false;
}

void InputState::SetGamepadAxis(GamepadAxis axis, float value)
{
    axes[Index(axis)] = value;
}

void InputState::SetScreen(Vector2 size, float density)
{
    screenSize = size;
    screenDensity = density;
}

} // namespace Korvale::Engine

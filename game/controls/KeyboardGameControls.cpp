/*
 * Samples the held keys once per frame and passes their state to the base class, which turns
 * changes into handler calls.
 */
#include "game/controls/KeyboardGameControls.h"

#include "engine/input/Input.h"
#include "game/controls/IGameControlHandler.h"

namespace Korvale::Tavrine::Game::Controls
{

KeyboardGameControls::KeyboardGameControls(IGameControlHandler* handler, const Engine::IInput& inputSource)
    : GameControlsBase(handler, inputSource)
{
}

void KeyboardGameControls::Update(bool isRunning)
{
    // The back request comes first: a consumed one ends the update before any commit, while a
    // refused one lets the actions be read as usual.
    if (input.WasKeyPressed(Engine::Key::Escape) && controlHander.HandleBack())
    {
        return;
    }
    if (!isRunning)
    {
        return;
    }
    CommitNewLeftActionActive(input.IsKeyHeld(Engine::Key::Left),
                              AgeOf(input.KeyChangeTime(Engine::Key::Left)));
    CommitNewRightActionActive(input.IsKeyHeld(Engine::Key::Right),
                               AgeOf(input.KeyChangeTime(Engine::Key::Right)));
    CommitNewMiddleActionActive(input.IsKeyHeld(Engine::Key::Down));
}

} // namespace Korvale::Tavrine::Game::Controls

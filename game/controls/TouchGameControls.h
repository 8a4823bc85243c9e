#pragma once

// The touch screen's controls: a touch on the left or right half is that hand's action, a touch in
// the small square at the centre is the middle action, and any number of fingers on one side make
// one action that ends when the last of them is lifted.

#include "game/controls/GameControlsBase.h"

#include <functional>

namespace Korvale::Engine
{
struct Touch;
}

namespace Korvale::Tavrine::Game::Controls
{

class TouchGameControls final : public GameControlsBase
{
public:
    // Half the side of the middle square, as a share of the screen's smaller dimension.
    static constexpr float MIDDLE_TOUCH_SCREEN_SMALLER_DIM_COEF = 1.0F / 7.0F;

    // uiHoldsFocus tells whether a user-interface control holds the input focus (the scene's
    // UiEventSystem::WidgetHoldsFocus); touches then go to it, not to the game. Without it, nothing
    // ever does.
    TouchGameControls(IGameControlHandler* controlHander, const Engine::IInput& input,
                      std::function<bool()> uiHoldsFocus = {});

    void Update(bool isRunning) override;
    // These read the current touches, whatever the last update committed.
    bool IsLeftActionActive(Engine::Vector2& coords) const override;
    bool IsRightActionActive(Engine::Vector2& coords) const override;
    bool IsMiddleActionActive(Engine::Vector2& coords) const override;

private:
    enum class Region
    {
        Left,
        Right,
        Middle,
    };

    // Touch controls always know where their actions are: the fixed positions are not supported.
    Engine::Vector2 GetLeftActionCoords() const override;
    Engine::Vector2 GetRightActionCoords() const override;
    Engine::Vector2 GetMiddleActionCoords() const override;

    static bool IsValid(const Engine::Touch& touch);
    Region RegionOf(Engine::Vector2 position) const;
    bool FindFirst(Region region, Engine::Vector2& coords) const;

    std::function<bool()> uiHoldsFocus;
};

} // namespace Korvale::Tavrine::Game::Controls

#pragma once

// The player of the intro video: the built-in player, made to wait in each of the tutorial's breaks
// while the hand shows the touch, so the video shows the hand before the touch that ends the break.

#include "game/controls/IGameControls.h"

#include <memory>

namespace Korvale::Tavrine::Game::Scene::Game
{
class ITutorialController;
}

namespace Korvale::Tavrine::Tools::IntroVideo
{

class PresenterControls final : public Tavrine::Game::Controls::IGameControls
{
public:
    // `tutorial` must outlive the controls; `waitFrames` frames of each break pass before the player
    // touches.
    PresenterControls(std::unique_ptr<Tavrine::Game::Controls::IGameControls> player,
                      const Tavrine::Game::Scene::Game::ITutorialController& tutorial, int waitFrames);

    bool IsLeftActionActive(Engine::Vector2& coords) const override
    {
        return player->IsLeftActionActive(coords);
    }
    bool IsRightActionActive(Engine::Vector2& coords) const override
    {
        return player->IsRightActionActive(coords);
    }
    bool IsMiddleActionActive(Engine::Vector2& coords) const override
    {
        return player->IsMiddleActionActive(coords);
    }
    void Update(bool isRunning) override;

private:
    std::unique_ptr<Tavrine::Game::Controls::IGameControls> player;
    const Tavrine::Game::Scene::Game::ITutorialController& tutorial;
    int waitFrames;
    int waitedFrames = 0;
};

} // namespace Korvale::Tavrine::Tools::IntroVideo

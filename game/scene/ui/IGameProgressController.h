#pragma once

// The progress bar of the running game, as the HUD drives it: initialised with the HUD, updated
// once per frame, and shown and hidden with it.

namespace Korvale::Tavrine::Game::Scene::UI
{

class GameUIController;

class IGameProgressController
{
public:
    virtual ~IGameProgressController() = default;

    virtual void Initialize(GameUIController& gameUIController) = 0;
    virtual void PerformUpdate(bool isRunning) = 0;
    virtual void SetShown(bool shown) = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

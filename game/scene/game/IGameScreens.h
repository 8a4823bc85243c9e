#pragma once

// The screens above the play field as the game controller drives them: the running HUD, the pause
// menu, the resume countdown, the finish menu with its win and loss panels, and the error menu. The
// scene builder adapts the scene's user-interface controllers to it.

#include "game/level/LevelSpecification.h"

#include <functional>
#include <memory>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Scene::Game
{

class IGameScreens
{
public:
    using AppearanceConfig = Level::LevelSpecification::AppearanceConfig;

    virtual ~IGameScreens() = default;

    // The pause, finish and error menus in the level's menu colours and user-interface material.
    virtual void InitializeMenus(const AppearanceConfig& appearance,
                                 std::shared_ptr<Engine::Material> uiMaterial) = 0;
    virtual bool ErrorMenuInitialized() const = 0;
    virtual void InitializeErrorMenu(const AppearanceConfig& appearance,
                                     std::shared_ptr<Engine::Material> uiMaterial) = 0;
    // `finished` is called when the countdown has run out, from UpdateResumeCountdown.
    virtual void InitializeResumeCountdown(std::function<void()> finished) = 0;
    virtual void InitializeGameUI() = 0;

    virtual void ShowGameUI() = 0;
    virtual void HideGameUI() = 0;
    virtual void UpdateGameUI(bool isRunning) = 0;
    virtual void ShowGameMenu() = 0;
    virtual void HideGameMenu() = 0;
    virtual void ShowResumeCountdown() = 0;
    virtual void HideResumeCountdown() = 0;
    virtual void UpdateResumeCountdown() = 0;
    virtual void ShowWin() = 0;
    virtual void ShowLoss() = 0;
    virtual void HideFinishMenu() = 0;
    virtual void ShowErrorMenu() = 0;
    virtual void HideErrorMenu() = 0;

    // The loading look of a menu while the next scene loads.
    virtual void SwitchGameMenuToLoading() = 0;
    virtual void SwitchFinishMenuToLoading() = 0;
    virtual void SwitchErrorMenuToLoading() = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Game

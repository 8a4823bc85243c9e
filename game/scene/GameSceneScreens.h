#pragma once

// The game scene's screens above the play field as the game controller drives them: the HUD, the
// pause menu, the resume countdown, the finish menu and the error menu, built from the HUD kit, with
// their buttons wired to the game controller. A component of the screens' root object.

#include "common/ui/HudKit.h"
#include "common/ui/IHudTexts.h"
#include "engine/scene/Component.h"
#include "game/scene/game/IGameScreens.h"

#include <memory>
#include <optional>

namespace Korvale::Engine
{
class Camera;
class Scene;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioManager;
}

namespace Korvale::Tavrine::Game::Scene::Game
{
class GameController;
}

namespace Korvale::Tavrine::Game::Scene::UI
{
class ErrorMenuController;
class FinishMenuController;
class GameMenuController;
class GameResumeUIController;
class GameUIController;
} // namespace Korvale::Tavrine::Game::Scene::UI

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene
{

class GameSceneScreens final : public Engine::Component, public Game::IGameScreens
{
public:
    // Builds every screen under the scene's new "Screens" object, showing `playedGame`.
    // Their labels and counts come in the player's language from `localization`, which must be
    // initialised and outlive the screens.
    static GameSceneScreens& Build(Engine::Scene& scene, const General::LoadedGame& playedGame,
                                   Engine::Camera& sceneCamera, Audio::GameAudioManager& audioManager,
                                   const Library::Localization::ILocalizationManager& localization);

    explicit GameSceneScreens(std::unique_ptr<Common::UI::IHudTexts> texts);

    // The buttons act on this controller.
    void ConnectButtons(Game::GameController& controller);
    // The pause menu's button for the developer overlay, shown only while the overlay is switched on.
    void ShowDebugStatsButton(bool shown) { debugStatsButtonShown = shown; }
    const Common::UI::HudKit& Kit() const { return *kit; }

    void InitializeMenus(const AppearanceConfig& appearance,
                         std::shared_ptr<Engine::Material> uiMaterial) override;
    bool ErrorMenuInitialized() const override;
    void InitializeErrorMenu(const AppearanceConfig& appearance,
                             std::shared_ptr<Engine::Material> uiMaterial) override;
    void InitializeResumeCountdown(std::function<void()> finished) override;
    void InitializeGameUI() override;
    void ShowGameUI() override;
    void HideGameUI() override;
    void UpdateGameUI(bool isRunning) override;
    void ShowGameMenu() override;
    void HideGameMenu() override;
    void ShowResumeCountdown() override;
    void HideResumeCountdown() override;
    void UpdateResumeCountdown() override;
    void ShowWin() override;
    void ShowLoss() override;
    void HideFinishMenu() override;
    void ShowErrorMenu() override;
    void HideErrorMenu() override;
    void SwitchGameMenuToLoading() override;
    void SwitchFinishMenuToLoading() override;
    void SwitchErrorMenuToLoading() override;

    UI::GameUIController& GameUI() const { return *gameUI; }
    UI::GameMenuController& GameMenu() const { return *gameMenu; }
    UI::GameResumeUIController& ResumeUI() const { return *resumeUI; }
    UI::FinishMenuController& FinishMenu() const { return *finishMenu; }
    UI::ErrorMenuController& ErrorMenu() const { return *errorMenu; }

private:
    std::unique_ptr<Common::UI::IHudTexts> texts;
    std::optional<Common::UI::HudKit> kit;
    UI::GameUIController* gameUI = nullptr;
    UI::GameMenuController* gameMenu = nullptr;
    UI::GameResumeUIController* resumeUI = nullptr;
    UI::FinishMenuController* finishMenu = nullptr;
    bool debugStatsButtonShown = false;
    UI::ErrorMenuController* errorMenu = nullptr;
    std::function<void()> countdownFinished;
};

} // namespace Korvale::Tavrine::Game::Scene

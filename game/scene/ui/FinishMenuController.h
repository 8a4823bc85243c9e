#pragma once

// The screen at the end of a level: the win with its stars or tick and the reward sounds, or the
// loss; the diamonds collected; restart and return to the menu; and a loading look while the next
// scene loads.

#include "game/level/LevelSpecification.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

#include <memory>

namespace Korvale::Engine
{
class AudioClip;
class Camera;
class Image;
class Material;
class SceneObject;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioManager;
}

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class DiamondsCounterController;
class LevelFinishStarsController;
class LevelFinishTickController;

class FinishMenuController final : public Library::Scene::UI::CanvasController
{
public:
    struct Wiring
    {
        Engine::SceneObject* winPanel = nullptr;
        Engine::SceneObject* lossPanel = nullptr;
        Engine::SceneObject* loadingPanel = nullptr;
        Library::Scene::UI::ImageButtonController* restartButtonWin = nullptr;
        Library::Scene::UI::ImageButtonController* returnToMenuButtonWin = nullptr;
        Library::Scene::UI::ImageButtonController* restartButtonLoss = nullptr;
        Library::Scene::UI::ImageButtonController* returnToMenuButtonLoss = nullptr;
        LevelFinishStarsController* starsControllerWin = nullptr;
        LevelFinishTickController* tickControllerWin = nullptr;
        DiamondsCounterController* winDiamondsCounterController = nullptr;
        DiamondsCounterController* lossDiamondsCounterController = nullptr;
        Engine::Text* winText = nullptr;
        Engine::Text* tutorialWinText = nullptr;
        Engine::Text* lossText = nullptr;
        Engine::Text* loadingText = nullptr;
        Engine::Camera* sceneCamera = nullptr;
        Audio::GameAudioManager* gameAudioManager = nullptr;
        // Optional: a camera that draws the reward bursts over this screen while it is shown.
        Engine::Camera* effectsCamera = nullptr;
        // The game being played.
        const General::LoadedGame* playedGame = nullptr;
    };

    // Every part but the effects camera must be given (argument-null failures naming the first
    // missing one).
    explicit FinishMenuController(Wiring wiring);

    // Needs the loaded level for its sounds. Argument-null failures naming `appearanceConfig` or
    // `uiMaterial`.
    void Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig,
                    std::shared_ptr<Engine::Material> uiMaterial);
    void Show() override;
    void Hide() override;
    // The win: its sound, then the tick (tutorial level, harder modes) or the stars (sustained mode).
    void ShowWin();
    void ShowLoss();
    void SwitchToLoading();

    Library::Utils::Event<>& RestartClicked() { return restartClicked; }
    Library::Utils::Event<>& ReturnToMenuClicked() { return returnToMenuClicked; }

    const Wiring& Parts() const { return wiring; }

private:
    void PlayEffect(const std::shared_ptr<const Engine::AudioClip>& clip);

    Wiring wiring;
    Engine::Image* winPanelImage = nullptr;
    Engine::Image* lossPanelImage = nullptr;
    Engine::Image* loadingPanelImage = nullptr;
    std::shared_ptr<const Engine::AudioClip> winBackClip;
    std::shared_ptr<const Engine::AudioClip> lossBackClip;
    Library::Utils::Event<> restartClicked;
    Library::Utils::Event<> returnToMenuClicked;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

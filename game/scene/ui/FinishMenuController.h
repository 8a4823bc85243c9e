#pragma once

// The screen at the end of a level: the win with its stars or tick and the reward sounds, or the
// loss; the diamonds collected; restart and return to the menu; a line telling the run's storage
// problems (the result just played may not have been saved); and a loading look while the next scene
// loads.

#include "game/level/LevelSpecification.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

#include <memory>
#include <string>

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

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
struct StorageProblem;
} // namespace Korvale::Tavrine::Common::Persistency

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
        Engine::Text* storageNoticeText = nullptr;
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
    ~FinishMenuController() override;
    FinishMenuController(const FinishMenuController&) = delete;
    FinishMenuController& operator=(const FinishMenuController&) = delete;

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
    // From then on the storage notice tells the problems of `persistency`, which must outlive this
    // screen, in the words of `localization`; without it the notice stays hidden.
    void WatchStorageProblems(Common::Persistency::IPersistencyManager& persistency,
                              const Library::Localization::ILocalizationManager& localization);

    Library::Utils::Event<>& RestartClicked() { return restartClicked; }
    Library::Utils::Event<>& ReturnToMenuClicked() { return returnToMenuClicked; }

    const Wiring& Parts() const { return wiring; }

private:
    void PlayEffect(const std::shared_ptr<const Engine::AudioClip>& clip);
    void UpdateStorageNotice();

    Wiring wiring;
    Engine::Image* winPanelImage = nullptr;
    Engine::Image* lossPanelImage = nullptr;
    Engine::Image* loadingPanelImage = nullptr;
    std::shared_ptr<const Engine::AudioClip> winBackClip;
    std::shared_ptr<const Engine::AudioClip> lossBackClip;
    Library::Utils::Event<> restartClicked;
    Library::Utils::Event<> returnToMenuClicked;
    Common::Persistency::IPersistencyManager* persistency = nullptr;
    const Library::Localization::ILocalizationManager* localization = nullptr;
    Library::Utils::Event<const Common::Persistency::StorageProblem&>::Token storageProblemToken = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

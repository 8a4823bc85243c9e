#pragma once

// A level card of the level selection: the level's name, its stars and one start button per game
// mode in its locked, available or completed state, or for the tutorial level its own start button;
// a loading look while the chosen level loads. A level whose content is still to come (a page fetches
// it when the level is chosen) opens once all of it has arrived, the loading look's bar following it;
// if it cannot come, the look says so and its back button, or the back key, returns to the card. The
// screen keeps two cards, one showing the selected level and one for the level sliding in or out, and
// places them in its own coordinates.

#include "engine/core/Task.h"
#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "game/general/GameMode.h"

#include <memory>
#include <vector>

namespace Korvale::Engine
{
class ContentPackage;
class Text;
class Widget;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Menu
{
class StartButtonController;
}

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Menu::LevelSelection
{

namespace Model
{
class LevelSelectionItem;
}

class LevelDetailStarsController;
class LevelLoadingPanelController;
class LevelSelectionController;

class LevelDetailMenuController final : public Engine::Component
{
public:
    struct Wiring
    {
        Engine::SceneObject* menuPanel = nullptr;
        Engine::SceneObject* loadingPanel = nullptr;
        Engine::Text* levelCaptionText = nullptr;
        Engine::Text* tutorialCaptionText = nullptr;
        LevelLoadingPanelController* loadingLook = nullptr;
        LevelDetailStarsController* starsController = nullptr;
        Library::Scene::UI::ImageButtonController* startSustainedButton = nullptr;
        StartButtonController* startNotSustainedButton = nullptr;
        StartButtonController* startBlindNotSustainedButton = nullptr;
        StartButtonController* startPerfectButton = nullptr;
        Library::Scene::UI::ImageButtonController* startTutorial = nullptr;
        // The modes' names under their buttons; none is fine.
        std::vector<Engine::Text*> modeLabels;
    };

    // Every part but the labels must be given (argument-null failures naming the first missing one);
    // the card's object must carry the card's rectangle as its widget.
    explicit LevelDetailMenuController(Wiring wiring);

    // Argument-null failure naming `levelSelectionController`. The card shows its body with no
    // stars, its buttons take their clicks, and it hides itself.
    void Initialize(LevelSelectionController* levelSelectionController);
    // None hides the card; a level shows it with the level's name, stars and mode states in its look.
    void Bind(const Model::LevelSelectionItem* item);
    const Model::LevelSelectionItem* BoundLevelSelectionItem() const { return levelSelectionItem; }

    // Where a movement starts from; setting it also moves the card there.
    Engine::Vector2 BasePosition() const { return basePosition; }
    void SetBasePosition(Engine::Vector2 position);
    Engine::Vector2 Position() const;
    void SetPosition(Engine::Vector2 position);
    // From the base position towards the target by `relativeProgress` of the way.
    void ProceedTransition(Engine::Vector2 targetPosition, float relativeProgress);

    float Width() const;
    bool IsLoading() const;
    // Shown, not loading, on an open level, while the screen is shown and at rest.
    bool CanStartLevel() const;

    void HandleSustainedStartClick();
    void HandleNotSustainedStartClick();
    void HandleBlindNotSustainedStartClick();
    void HandlePerfectStartClick();
    void HandleTutorialStartClick();
    // Back to the card from a level whose content could not come; nothing otherwise.
    void HandleLoadingBackClick();

    const Wiring& Parts() const { return wiring; }

private:
    bool BoundToTutorial() const;
    void StartLevel(Game::General::GameMode mode);
    Engine::Task AwaitLevelContent(std::shared_ptr<const Engine::ContentPackage> package);
    void UpdateAppearance();

    Wiring wiring;
    LevelSelectionController* levelSelectionController = nullptr;
    Engine::Widget* rect = nullptr;
    const Model::LevelSelectionItem* levelSelectionItem = nullptr;
    Engine::Vector2 basePosition;
};

} // namespace Korvale::Tavrine::Menu::LevelSelection

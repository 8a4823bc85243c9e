#pragma once

// The level selection screen: a carousel of level cards with one level at a time in the middle. The
// player moves between levels with the two list buttons or by dragging the card sideways; past the
// last level the player can open, a side panel tells what the next locked level asks for, or that
// more levels are coming. Choosing a mode on a card sets up the game and hands over to the menu
// controller. The screen remembers the level last looked at and drives the menu's colour
// transitions from one level's look to the next. A line along the bottom names the pack's levels
// that could not be loaded and so are not listed. The menu controller initialises it, updates it once
// per frame and feeds it the drag phases.

#include "engine/core/Task.h"
#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"
#include "engine/scene/SceneTemplate.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/ui/CanvasController.h"
#include "menu/controls/DragPhase.h"
#include "menu/levelselection/model/LevelSelectionItem.h"

#include <optional>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class IFrameClock;
class IInput;
class Image;
class Text;
class Widget;
} // namespace Korvale::Engine

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Tavrine::Common::Localization
{
class ITavrineLocalizationManager;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Game::Level
{
class ILevelRegistry;
}

namespace Korvale::Tavrine::Menu
{
class MenuAppearanceManager;
class MenuController;
class PrizesCounterController;
class ReviewOverlayPanelController;
} // namespace Korvale::Tavrine::Menu

namespace Korvale::Tavrine::Menu::Audio
{
class IMenuAudioManager;
}

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Game::General
{
class GameCharacteristic;
}

namespace Korvale::Tavrine::Menu::LevelSelection
{

class LastLevelSidePanelController;
class LevelDetailMenuController;
class LockPanelControllerController;

class LevelSelectionController final : public Library::Scene::UI::CanvasController
{
public:
    // Share of a card's half width that may be pulled past the screen's edge towards a neighbour.
    static constexpr float DETAIL_WIDTH_HALF_VIS_RATIO = 0.8F;
    static constexpr float MIN_TRANSITION_DURATION = 0.05F;
    // Seconds of game time between browsing and writing the level last looked at.
    static constexpr float GENERAL_INFO_PERSIST_DELAY = 4.0F;
    // {0}: the names of the levels left out, separated by commas.
    static constexpr const char* LEFT_OUT_NOTICE_KEY = "levels_left_out_format";

    enum class TransitionPhase
    {
        Idle = 0,
        InProgress = 1,
        Stabilizing = 2,
        Holding = 3,
    };

    enum class TransitionDirection
    {
        Left = 0,
        Right = 1,
    };

    struct Settings
    {
        // The pack this screen lists.
        std::string levelPack;
        // From a transition's elapsed fraction to the fraction of the way moved.
        Engine::AnimationCurve listCurve;
        // Seconds of a full step from one level to the next.
        float listDuration = 0.35F;
        // Fraction of a transition after which the card sliding out is dropped.
        float relativeStabilizationStart = 0.7F;
        // Share of a card's width a released drag must have moved it to go on to the neighbour.
        float holdReleaseRatio = 0.15F;
    };

    struct Wiring
    {
        Library::Scene::UI::ImageButtonController* listLeftButton = nullptr;
        Library::Scene::UI::ImageButtonController* listRightButton = nullptr;
        Library::Scene::UI::ImageButtonController* backButton = nullptr;
        LockPanelControllerController* rightLockPanel = nullptr;
        LastLevelSidePanelController* comingSoonPanel = nullptr;
        Engine::Image* bottomPanel = nullptr;
        Engine::Image* bottomShadowPanel = nullptr;
        Engine::Image* topPanel = nullptr;
        Engine::Image* topShadowPanel = nullptr;
        ReviewOverlayPanelController* reviewOverlayPanel = nullptr;
        PrizesCounterController* prizesCounterController = nullptr;
        // The screen's own rectangle, a child of its canvas filling it; the cards are made in it.
        Engine::Widget* screenRect = nullptr;
        // Names the levels left out of the catalogue; inactive when none of the pack's was.
        Engine::Text* leftOutNotice = nullptr;
        // Builds one card: its object carries a LevelDetailMenuController.
        Engine::SceneTemplate cardTemplate;

        const Game::Level::ILevelRegistry* levelRegistry = nullptr;
        Common::Persistency::IPersistencyManager* persistencyManager = nullptr;
        const Library::Localization::ILocalizationManager* localization = nullptr;
        const Common::Localization::ITavrineLocalizationManager* levelNames = nullptr;
        const Engine::IInput* input = nullptr;
        const Engine::IFrameClock* clock = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    LevelSelectionController(Settings settings, Wiring wiring);
    // A pending write of the level last looked at is made now (the game may be quitting).
    ~LevelSelectionController() override;

    // Argument-null failures naming `menuController`, `menuAppearanceManager` or
    // `menuAudioManager`. Builds the list of levels (an invalid-operation failure when the pack has
    // no level the player can open), selects the level to show first and creates the two cards; the
    // screen starts hidden.
    void Initialize(MenuController* menuController, Audio::IMenuAudioManager* menuAudioManager,
                    MenuAppearanceManager* menuAppearanceManager);
    // Also plays the selected level's demo loop.
    void Show() override;

    // The game the player chooses on a card.
    Game::General::GameCharacteristic& ChosenGame() const;
    int SelectedLevelIndex() const { return selectedLevelIndex; }
    // Selects the level at the index of the list (outside it, an argument-out-of-range failure
    // naming `value`), plays its demo while shown and remembers it, writing the general record at
    // most once per GENERAL_INFO_PERSIST_DELAY.
    void SetSelectedLevelIndex(int value);
    const Model::LevelSelectionItem& SelectedItem() const;
    const std::vector<Model::LevelSelectionItem>& LevelItems() const { return levelItems; }
    const std::optional<Game::Level::LevelSpecification::Requirements>& LockedRequirements() const
    {
        return lockedRequirements;
    }
    MenuAppearanceManager& AppearanceManager() const;
    const Common::Localization::ITavrineLocalizationManager& LevelNames() const { return *wiring.levelNames; }

    bool IsLoading() const;
    bool CanStartLevel() const;
    bool CanMoveLeft() const { return selectedLevelIndex > 0; }
    bool CanMoveRight() const;

    bool RateDialogShown() const;
    void ShowRateDialog();
    void HideRateDialog();

    void HanldeListLeftClick();
    void HanldeListRightClick();
    // A drag phase with the finger's screen point; other phase values are an argument-out-of-range
    // failure naming `dragState`.
    void HandleDragUpdate(Controls::DragPhase dragState, Engine::Vector2 screenCoords);
    // Once per frame: moves the cards of a transition.
    void PerformUpdate();
    // From a card whose mode was chosen: hands over to the menu controller while at rest.
    void StartLevel();
    // The screen's own parts in the current level's look.
    void UpdateAppearance();
    // The menu is being left: a pending write of the level last looked at is made now.
    void HandleSceneExit();

    TransitionPhase Phase() const { return transitionPhase; }
    TransitionDirection Direction() const { return transitionDirection; }
    LevelDetailMenuController& SelectedLevelDetail() const { return *selectedLevelDetail; }
    LevelDetailMenuController& PrevLevelDetail() const { return *prevLevelDetail; }
    const Wiring& Parts() const { return wiring; }

private:
    void BuildModel();
    void ShowLeftOutNotice();
    int ResolveInitialSelection() const;
    void UpdateButtonsAndPanels();
    void RequestListing(TransitionDirection direction);
    void StartTransition(TransitionDirection direction, float duration);
    void SwapDetails();
    void ProcessHoldMove(Engine::Vector2 screenCoords);
    void FinishHold();
    // The screen point in the screen's own coordinates; an invalid-operation failure when it cannot
    // be found.
    Engine::Vector2 ScreenToCanvas(Engine::Vector2 screen) const;
    Engine::Vector2 CenterTarget() const;
    // Off the left edge for Right, off the right edge for Left.
    Engine::Vector2 ExitPoint(TransitionDirection direction) const;
    float ScreenWidthInCanvas() const;
    float ClampDuration(float duration) const;
    Engine::Task PersistGeneralInfo();

    Settings settings;
    Wiring wiring;
    MenuController* menuController = nullptr;
    Audio::IMenuAudioManager* menuAudioManager = nullptr;
    MenuAppearanceManager* menuAppearanceManager = nullptr;
    std::vector<Model::LevelSelectionItem> levelItems;
    bool hasLockedLevel = false;
    std::optional<Game::Level::LevelSpecification::Requirements> lockedRequirements;
    int selectedLevelIndex = -1;
    TransitionPhase transitionPhase = TransitionPhase::Idle;
    TransitionDirection transitionDirection = TransitionDirection::Right;
    LevelDetailMenuController* selectedLevelDetail = nullptr;
    LevelDetailMenuController* prevLevelDetail = nullptr;
    float transitionTime = 0.0F;
    float transitionDuration = MIN_TRANSITION_DURATION;
    float holdDetailOffsetX = 0.0F;
    bool generalInfoPersistScheduled = false;
};

} // namespace Korvale::Tavrine::Menu::LevelSelection

/*
 * Drives one level card. Bind chooses the level and sets up the buttons; a click passes its
 * handler's checks into StartLevel, which swaps the card's body for the loading panel and then
 * starts the level at once or waits for its content in a coroutine. Both ways end in the selection
 * controller's StartLevel, unless the content fails and the player goes back to the card.
 * Initialize must come before Bind, and the methods that read the bound level rely on Bind having
 * been given one.
 */
#include "menu/levelselection/LevelDetailMenuController.h"

#include "common/localization/ITavrineLocalizationManager.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "common/ui/MenuAppearance.h"
#include "engine/core/EngineContext.h"
#include "engine/resources/IContentPackages.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/ui/CustomButton.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ColorUtils.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/StartButtonController.h"
#include "menu/levelselection/LevelDetailStarsController.h"
#include "menu/levelselection/LevelLoadingPanelController.h"
#include "menu/levelselection/LevelSelectionController.h"
#include "menu/levelselection/model/LevelSelectionItem.h"

#include <array>

namespace Korvale::Tavrine::Menu::LevelSelection
{
namespace
{

using Library::Utils::ColorUtils;
using State = StartButtonController::State;

// What a locked or disabled mode is marked with stays legible whatever the level's colours.
constexpr float MIN_STATE_CONTRAST = 3.0F;
// A factor on the text colour's own alpha, not a fixed value: text at alpha 0.5 gives a track at
// 0.15.
constexpr float LOADING_TRACK_ALPHA = 0.3F;

// The level's colour for closed modes, made lighter or darker where it is too close to what it is
// drawn over: the card over the menu's background (either end of its gradient) and the button's
// plate, tinted by its not-interactable colours, over the card.
Engine::Color LockColor(const Game::Level::LevelSpecification::AppearanceConfig& appearance,
                        Engine::Color disabledTint)
{
    // The layers are composed from the back forwards, background, card, then plate, so that the
    // contrast is measured against the colours as they end up on screen when a layer is
    // see-through.
    const Engine::Color plate = appearance.panelColor * disabledTint;
    const Engine::Color cardOverBack = ColorUtils::Over(appearance.panelColor, appearance.menuBackColor);
    const Engine::Color cardOverGradient =
        ColorUtils::Over(appearance.panelColor, appearance.menuBackGradientColor);
    // Two gradient ends, each with and without the plate, make the four backgrounds.
    const std::array<Engine::Color, 4> backgrounds{cardOverBack, cardOverGradient,
                                                   ColorUtils::Over(plate, cardOverBack),
                                                   ColorUtils::Over(plate, cardOverGradient)};
    return ColorUtils::WithContrast(appearance.disabledColor, backgrounds, MIN_STATE_CONTRAST);
}

// Each mode opens when the one before it has been won; the first mode is open once the level has
// any stars.
State ModeState(bool finished, bool previousWon)
{
    // The mode's own result is looked at first, so a finished mode shows as Completed even if the
    // record says the one before it was not won.
    if (finished)
    {
        return State::Completed;
    }
    return previousWon ? State::Available : State::Locked;
}

} // namespace

using Common::UI::MenuAppearance;
using Game::General::GameMode;
using Library::Scene::UI::ImageButtonController;
using Library::Utils::ExceptionUtils;

LevelDetailMenuController::LevelDetailMenuController(Wiring cardWiring)
    : wiring(std::move(cardWiring))
{
    // The checks read the member because cardWiring has already been moved from.
    ExceptionUtils::AssertArgumentNotNull(wiring.menuPanel, "menuPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingPanel, "loadingPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.levelCaptionText, "levelCaptionText");
    ExceptionUtils::AssertArgumentNotNull(wiring.tutorialCaptionText, "tutorialCaptionText");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingLook, "loadingLook");
    ExceptionUtils::AssertArgumentNotNull(wiring.starsController, "starsController");
    ExceptionUtils::AssertArgumentNotNull(wiring.startSustainedButton, "startSustainedButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.startNotSustainedButton, "startNotSustainedButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.startBlindNotSustainedButton,
                                          "startBlindNotSustainedButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.startPerfectButton, "startPerfectButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.startTutorial, "startTutorial");
}

void LevelDetailMenuController::Initialize(LevelSelectionController* selection)
{
    ExceptionUtils::AssertArgumentNotNull(selection, "levelSelectionController");
    levelSelectionController = selection;
    // Position, SetPosition, ProceedTransition and Width use this pointer without a check, so a
    // card lacking its rectangle has to fail here.
    rect = Owner().GetComponent<Engine::Widget>();
    if (rect == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The level card " + Owner().Name() +
                                                        " has no rectangle.");
    }
    MenuAppearance::PanelImage(*wiring.menuPanel);
    MenuAppearance::PanelImage(*wiring.loadingPanel);
    wiring.loadingLook->Initialize();
    // This handler and the ones below capture this, so the card must still exist whenever one of
    // these buttons reports a click.
    wiring.loadingLook->Parts().backButton->Clicked().Subscribe([this] { HandleLoadingBackClick(); });
    // With the panel inactive, IsLoading answers false, which CanStartLevel needs before it lets
    // the first level start.
    wiring.loadingPanel->SetActive(false);
    wiring.menuPanel->SetActive(true);
    wiring.starsController->SetStarsCount(0);
    wiring.startSustainedButton->Initialize();
    wiring.startTutorial->Initialize();
    wiring.startNotSustainedButton->Initialize();
    wiring.startBlindNotSustainedButton->Initialize();
    wiring.startPerfectButton->Initialize();
    wiring.startSustainedButton->Clicked().Subscribe([this] { HandleSustainedStartClick(); });
    wiring.startNotSustainedButton->Clicked().Subscribe([this] { HandleNotSustainedStartClick(); });
    wiring.startBlindNotSustainedButton->Clicked().Subscribe([this] { HandleBlindNotSustainedStartClick(); });
    wiring.startPerfectButton->Clicked().Subscribe([this] { HandlePerfectStartClick(); });
    wiring.startTutorial->Clicked().Subscribe([this] { HandleTutorialStartClick(); });
    Owner().SetActive(false);
}

void LevelDetailMenuController::Bind(const Model::LevelSelectionItem* item)
{
    // The card keeps the bare pointer and reads it again on later clicks, so the item has to stay
    // valid until another Bind replaces it.
    levelSelectionItem = item;
    if (item == nullptr)
    {
        Owner().SetActive(false);
        return;
    }
    Owner().SetActive(true);
    // BoundToTutorial reads the stored item, so it can be asked only after the assignment above
    // and the return for null.
    const bool tutorial = BoundToTutorial();
    wiring.starsController->Owner().SetActive(!tutorial);
    wiring.levelCaptionText->SetEnabled(!tutorial);
    wiring.tutorialCaptionText->SetEnabled(tutorial);
    // Each switch is set in both directions, because the same card can go from the tutorial to an
    // ordinary level and back.
    wiring.startSustainedButton->SetDisabled(tutorial);
    wiring.startNotSustainedButton->SetDisabled(tutorial);
    wiring.startBlindNotSustainedButton->SetDisabled(tutorial);
    wiring.startPerfectButton->SetDisabled(tutorial);
    wiring.startTutorial->SetDisabled(!tutorial);
    for (Engine::Text* label : wiring.modeLabels)
    {
        label->SetEnabled(!tutorial);
    }
    if (!tutorial)
    {
        const auto& record = item->LevelPersistentInfo();
        // The three calls form a chain, each taking the previous mode's result as its key. A
        // record with 2 stars and only NotSustained finished gives Completed, Available and
        // Locked, in that order.
        wiring.startNotSustainedButton->SetCurrentState(
            ModeState(record.NotSustainedFinished(), record.StarsCount() > 0));
        wiring.startBlindNotSustainedButton->SetCurrentState(
            ModeState(record.BlindNotSustainedFinished(), record.NotSustainedFinished()));
        wiring.startPerfectButton->SetCurrentState(
            ModeState(record.PerfectFinished(), record.BlindNotSustainedFinished()));
        wiring.starsController->SetStarsCount(record.StarsCount());
    }
    // Outside the branch above, because the tutorial also takes its name and colours from the
    // level.
    UpdateAppearance();
}

void LevelDetailMenuController::SetBasePosition(Engine::Vector2 position)
{
    basePosition = position;
    SetPosition(position);
}

Engine::Vector2 LevelDetailMenuController::Position() const
{
    return rect->AnchoredPosition();
}

void LevelDetailMenuController::SetPosition(Engine::Vector2 position)
{
    rect->SetAnchoredPosition(position);
}

void LevelDetailMenuController::ProceedTransition(Engine::Vector2 targetPosition, float relativeProgress)
{
    // Measured from basePosition, which stays put during the movement, so repeated calls do not
    // add up. From x 100 to a target of 500, progress 0.25 gives 200 and 1 gives 500. Progress is
    // not clamped: a value above 1 goes past the target.
    SetPosition({basePosition.x + (targetPosition.x - basePosition.x) * relativeProgress,
                 basePosition.y + (targetPosition.y - basePosition.y) * relativeProgress});
}

float LevelDetailMenuController::Width() const
{
    return rect->SizeDelta().x;
}

bool LevelDetailMenuController::IsLoading() const
{
    // Loading is read off the panel's active flag, not kept in a field: StartLevel raises it, and
    // a return from a failed load lowers it.
    return wiring.loadingPanel->IsActiveSelf();
}

// The order matters: the null test guards the read of the item's record. The selection controller
// is used unchecked and relies on Initialize.
bool LevelDetailMenuController::CanStartLevel() const
{
    // Locked levels never reach a card; a card that still held one must not start it either.
    return Owner().IsActiveSelf() && levelSelectionItem != nullptr &&
           !levelSelectionItem->LevelPersistentInfo().Locked() && !IsLoading() &&
           levelSelectionController->IsShown() && levelSelectionController->CanStartLevel();
}

void LevelDetailMenuController::HandleSustainedStartClick()
{
    // The null test has to stand before BoundToTutorial, which reads the item. Sustained has no
    // state of its own to check, since it is open on any unlocked level; CanStartLevel turns the
    // locked ones away.
    if (levelSelectionItem != nullptr && !BoundToTutorial())
    {
        StartLevel(GameMode::Sustained);
    }
}

void LevelDetailMenuController::HandleNotSustainedStartClick()
{
    // Completed passes as well as Available, so a mode already won can be played again.
    if (levelSelectionItem != nullptr && !BoundToTutorial() &&
        wiring.startNotSustainedButton->CurrentState() != State::Locked)
    {
        StartLevel(GameMode::NotSustained);
    }
}

void LevelDetailMenuController::HandleBlindNotSustainedStartClick()
{
    if (levelSelectionItem != nullptr && !BoundToTutorial() &&
        wiring.startBlindNotSustainedButton->CurrentState() != State::Locked)
    {
        StartLevel(GameMode::BlindNotSustained);
    }
}

void LevelDetailMenuController::HandlePerfectStartClick()
{
    if (levelSelectionItem != nullptr && !BoundToTutorial() &&
        wiring.startPerfectButton->CurrentState() != State::Locked)
    {
        StartLevel(GameMode::Perfect);
    }
}

void LevelDetailMenuController::HandleTutorialStartClick()
{
    // The mirror of the other handlers: it acts on the tutorial alone, and starts it in the
    // Sustained mode.
    if (levelSelectionItem != nullptr && BoundToTutorial())
    {
        StartLevel(GameMode::Sustained);
    }
}

bool LevelDetailMenuController::BoundToTutorial() const
{
    // Needs a bound item; callers test for null first.
    return levelSelectionItem->LevelInfo().Type() == Game::Level::LevelInfo::LevelType::Tutorial;
}

void LevelDetailMenuController::StartLevel(GameMode mode)
{
    // The click handlers all come through this check. A second click during a load stops here,
    // because the loading panel is already active by then.
    if (!CanStartLevel())
    {
        return;
    }
    wiring.menuPanel->SetActive(false);
    wiring.loadingPanel->SetActive(true);
    // The menu always starts the easy difficulty.
    levelSelectionController->ChosenGame().SetupGame(&levelSelectionItem->LevelInfo(),
                                                     Game::General::GameDifficulty::Easy, mode);
    auto package = Owner().OwningScene().Context().packages.Request(
        Game::Level::LevelLoader::GetLevelFolderPath(levelSelectionItem->LevelInfo()));
    // Content that is already there starts the level within this same call, without waiting for a
    // frame.
    if (package->CurrentStatus() == Engine::ContentPackage::Status::Ready)
    {
        levelSelectionController->StartLevel();
        return;
    }
    // A package that has already failed takes this way too: the coroutine skips its loop and shows
    // the failure.
    Owner().StartTask(AwaitLevelContent(std::move(package)));
}

// Taking the package by value keeps a share of it in the coroutine for as long as it waits, after
// StartLevel has returned.
Engine::Task
LevelDetailMenuController::AwaitLevelContent(std::shared_ptr<const Engine::ContentPackage> package)
{
    // Polls once per frame. Whatever ends the loop other than Failed is treated as ready.
    while (package->CurrentStatus() == Engine::ContentPackage::Status::Arriving)
    {
        wiring.loadingLook->ShowProgress(package->Progress());
        co_await Engine::NextFrame{};
    }
    if (package->CurrentStatus() == Engine::ContentPackage::Status::Failed)
    {
        wiring.loadingLook->ShowFailure();
        co_return;
    }
    // The loop ends without drawing the last step, so the bar is filled here before the level
    // starts.
    wiring.loadingLook->ShowProgress(1.0F);
    levelSelectionController->StartLevel();
}

void LevelDetailMenuController::HandleLoadingBackClick()
{
    // While content is still arriving this does nothing, so a load under way cannot be called off
    // from here.
    if (!IsLoading() || !wiring.loadingLook->ShowsFailure())
    {
        return;
    }
    // StartLevel does not reset the look itself, so without this the next load would open on the
    // old failure.
    wiring.loadingLook->ShowLoading();
    wiring.loadingPanel->SetActive(false);
    wiring.menuPanel->SetActive(true);
    // Takes back the game that StartLevel set up, as it is not going to be played.
    levelSelectionController->ChosenGame().Clear();
}

void LevelDetailMenuController::UpdateAppearance()
{
    const auto& specification = levelSelectionItem->LevelSpecification();
    const auto& appearance = specification.appearanceConfig;
    const auto material = levelSelectionController->AppearanceManager().GetUIMaterial(&specification);
    MenuAppearance::PanelImage(*wiring.menuPanel)->SetMaterial(material);
    MenuAppearance::PanelImage(*wiring.loadingPanel)->SetMaterial(material);
    const std::string name =
        levelSelectionController->LevelNames().GetLevelName(&levelSelectionItem->LevelInfo());
    // Both captions get the name; Bind has enabled the one that fits the level.
    wiring.levelCaptionText->SetText(name);
    wiring.tutorialCaptionText->SetText(name);
    const auto& loadingParts = wiring.loadingLook->Parts();
    for (Engine::Text* text : {wiring.levelCaptionText, wiring.tutorialCaptionText, loadingParts.loadingText,
                               loadingParts.failureText})
    {
        text->SetColor(appearance.textColor);
    }
    loadingParts.backButton->UpdateMaterial(material, appearance.textColor);
    // The bar as the settings' sliders draw theirs: a faint track and the filled part in the text's colour.
    const Engine::Color text = appearance.textColor;
    loadingParts.barTrack->SetColor({text.r, text.g, text.b, text.a * LOADING_TRACK_ALPHA});
    loadingParts.barFill->SetColor(text);
    for (Engine::Text* label : wiring.modeLabels)
    {
        label->SetColor(appearance.textColor);
    }
    wiring.starsController->UpdateColor(appearance.prizesColor);
    MenuAppearance::UpdateButton(*wiring.startSustainedButton, material, appearance);
    MenuAppearance::UpdateButton(*wiring.startTutorial, material, appearance);
    // These three also carry a state mark, so they take the prize and lock colours on top of the
    // common button look.
    for (StartButtonController* button :
         {wiring.startNotSustainedButton, wiring.startBlindNotSustainedButton, wiring.startPerfectButton})
    {
        MenuAppearance::UpdateButton(button->ImageButton(), material, appearance);
        // The disabled tint is read after UpdateButton has run on this button, so LockColor works
        // with the colours the button has from then on.
        button->UpdateMaterial(material, appearance.prizesColor,
                               LockColor(appearance, button->ImageButton().Button().Colors().disabled));
    }
}

} // namespace Korvale::Tavrine::Menu::LevelSelection

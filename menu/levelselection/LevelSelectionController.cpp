/*
 * Lists one pack's levels and browses them with two reusable cards: one holds the selected level,
 * the other a neighbour sliding in or out. A list button or a released drag ends in
 * StartTransition, and PerformUpdate then moves the cards frame by frame until the phase is Idle
 * again. The phase also decides which input is accepted, so code that moves cards has to keep it
 * right. Initialize has to come first, since it fills the list, the selection and the cards. Card
 * positions are in the canvas coordinates that ScreenToCanvas returns.
 */
#include "menu/levelselection/LevelSelectionController.h"

#include "common/localization/ITavrineLocalizationManager.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/persistency/model/LevelPersistentInfo.h"
#include "common/ui/MenuAppearance.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "library/localization/ILocalizationManager.h"
#include "library/logging/MessageFormat.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"
#include "menu/MenuController.h"
#include "menu/PrizesCounterController.h"
#include "menu/ReviewOverlayPanelController.h"
#include "menu/audio/IMenuAudioManager.h"
#include "menu/levelselection/LastLevelSidePanelController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "menu/levelselection/LockPanelControllerController.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Menu::LevelSelection
{

using Common::UI::MenuAppearance;
using Library::Scene::UI::CanvasController;
using Library::Scene::UI::ImageButtonController;

using Game::Level::LevelInfo;
using Library::Logging::MessageFormat;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Model::LevelSelectionItem;

// The checks read the members, not the parameters, because the parameters have already been moved
// from.
LevelSelectionController::LevelSelectionController(Settings selectionSettings, Wiring selectionWiring)
    : settings(std::move(selectionSettings))
    , wiring(std::move(selectionWiring))
{
    ExceptionUtils::AssertArgumentNotNull(wiring.listLeftButton, "listLeftButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.listRightButton, "listRightButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.backButton, "backButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.rightLockPanel, "rightLockPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.comingSoonPanel, "comingSoonPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.bottomPanel, "bottomPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.bottomShadowPanel, "bottomShadowPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.topPanel, "topPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.topShadowPanel, "topShadowPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.reviewOverlayPanel, "reviewOverlayPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.prizesCounterController, "prizesCounterController");
    ExceptionUtils::AssertArgumentNotNull(wiring.screenRect, "screenRect");
    ExceptionUtils::AssertArgumentNotNull(wiring.leftOutNotice, "leftOutNotice");
    // The template is held by value, so it is asked whether it is set instead of being compared
    // with null.
    if (!wiring.cardTemplate.IsSet())
    {
        throw Library::Utils::ArgumentNullException("cardTemplate");
    }
    ExceptionUtils::AssertArgumentNotNull(wiring.levelRegistry, "levelRegistry");
    ExceptionUtils::AssertArgumentNotNull(wiring.persistencyManager, "persistencyManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.localization, "localization");
    ExceptionUtils::AssertArgumentNotNull(wiring.levelNames, "levelNames");
    ExceptionUtils::AssertArgumentNotNull(wiring.input, "input");
    ExceptionUtils::AssertArgumentNotNull(wiring.clock, "clock");
}

// The persistency manager must still exist here when a write is pending. After an earlier
// HandleSceneExit the flag is already clear and nothing is written twice.
LevelSelectionController::~LevelSelectionController()
{
    HandleSceneExit();
}

void LevelSelectionController::Initialize(MenuController* menu, Audio::IMenuAudioManager* audio,
                                          MenuAppearanceManager* appearance)
{
    ExceptionUtils::AssertArgumentNotNull(menu, "menuController");
    ExceptionUtils::AssertArgumentNotNull(appearance, "menuAppearanceManager");
    ExceptionUtils::AssertArgumentNotNull(audio, "menuAudioManager");
    // Stored before the selection is resolved, because ResolveInitialSelection reaches the chosen
    // game through the menu controller.
    menuController = menu;
    menuAudioManager = audio;
    menuAppearanceManager = appearance;
    CanvasController::Initialize();
    // Hidden before a level is selected, so SetSelectedLevelIndex below starts no demo loop; Show
    // starts it later.
    Hide();

    wiring.backButton->Initialize();
    wiring.listLeftButton->Initialize();
    wiring.listRightButton->Initialize();
    wiring.listLeftButton->Clicked().Subscribe([this] { HanldeListLeftClick(); });
    wiring.listRightButton->Clicked().Subscribe([this] { HanldeListRightClick(); });
    auto& aggregate = wiring.persistencyManager->AggregateModel();
    wiring.prizesCounterController->Initialize(aggregate, *wiring.localization);
    wiring.reviewOverlayPanel->Initialize(menuAppearanceManager);

    // Has to precede the lock panel's set-up and the initial selection: it fills both
    // lockedRequirements and levelItems.
    BuildModel();
    ShowLeftOutNotice();
    // The panel gets a null pointer when the pack has no locked level, otherwise the address of
    // the member itself.
    wiring.rightLockPanel->Initialize(lockedRequirements ? &*lockedRequirements : nullptr, aggregate,
                                      *wiring.localization);
    wiring.comingSoonPanel->Initialize();
    SetSelectedLevelIndex(ResolveInitialSelection());

    Engine::SceneObject& cardsParent = wiring.screenRect->Owner();
    // Iterates over the addresses of the two members, so each pass fills one of them with a card
    // of its own. Until then both are null, which IsLoading allows for.
    for (LevelDetailMenuController** card : {&selectedLevelDetail, &prevLevelDetail})
    {
        Engine::SceneObject& object = wiring.cardTemplate.Instantiate(cardsParent);
        *card = object.GetComponent<LevelDetailMenuController>();
        if (*card == nullptr)
        {
            throw InvalidOperationException("The level card template makes no level card.");
        }
        (*card)->Initialize(this);
    }
    // Only the selected card is given a level. The other is a spare that RequestListing or
    // ProcessHoldMove binds when a neighbour is needed.
    selectedLevelDetail->Bind(&SelectedItem());
    selectedLevelDetail->SetBasePosition(CenterTarget());
}

void LevelSelectionController::Show()
{
    CanvasController::Show();
    // The selection may have been made while the screen was hidden, when SetSelectedLevelIndex
    // plays nothing, so the loop is started here.
    menuAudioManager->PlayLevelDemoLoop(&SelectedItem());
    menuAppearanceManager->OnLevelSelectionActivated(this);
}

// Changes the selection only; moving and binding the cards is left to the callers. It checks the
// range but not whether the level is locked, which RequestListing and FinishHold settle first
// through CanMoveRight.
void LevelSelectionController::SetSelectedLevelIndex(int value)
{
    if (value < 0 || value >= static_cast<int>(levelItems.size()))
    {
        throw Library::Utils::ArgumentOutOfRangeException("value");
    }
    // Stored first, because UpdateButtonsAndPanels and SelectedItem both read it.
    selectedLevelIndex = value;
    UpdateButtonsAndPanels();
    const LevelSelectionItem& item = SelectedItem();
    if (IsShown())
    {
        menuAudioManager->PlayLevelDemoLoop(&item);
    }
    auto& generalInfo = wiring.persistencyManager->GeneralInfo();
    // Selecting the remembered level again changes nothing, so no write is scheduled for it.
    if (generalInfo.LastLevelId() != item.LevelInfo().Id())
    {
        generalInfo.SetLastLevelId(item.LevelInfo().Id());
        // One write serves all selections made while it is pending. With changes at 0, 1 and 3
        // seconds, the task started by the first writes once at 4 seconds, and the record then
        // holds the third level.
        if (!generalInfoPersistScheduled)
        {
            generalInfoPersistScheduled = true;
            Owner().StartTask(PersistGeneralInfo());
        }
    }
}

Game::General::GameCharacteristic& LevelSelectionController::ChosenGame() const
{
    return menuController->ChosenGame();
}

const LevelSelectionItem& LevelSelectionController::SelectedItem() const
{
    if (selectedLevelIndex < 0)
    {
        throw InvalidOperationException("No level is selected.");
    }
    return levelItems[static_cast<std::size_t>(selectedLevelIndex)];
}

MenuAppearanceManager& LevelSelectionController::AppearanceManager() const
{
    if (menuAppearanceManager == nullptr)
    {
        throw InvalidOperationException("The level selection is not initialized.");
    }
    return *menuAppearanceManager;
}

bool LevelSelectionController::IsLoading() const
{
    // The cards are made late in Initialize, so a missing card counts as not loading.
    return selectedLevelDetail != nullptr && selectedLevelDetail->IsLoading();
}

bool LevelSelectionController::CanStartLevel() const
{
    return IsShown() && transitionPhase == TransitionPhase::Idle;
}

// Looking at the next item is enough, because BuildModel puts the locked levels behind all open
// ones: if the next is locked, nothing open follows.
bool LevelSelectionController::CanMoveRight() const
{
    const auto next = static_cast<std::size_t>(selectedLevelIndex + 1);
    return next < levelItems.size() && !levelItems[next].LevelPersistentInfo().Locked();
}

bool LevelSelectionController::RateDialogShown() const
{
    return wiring.reviewOverlayPanel->Shown();
}

void LevelSelectionController::ShowRateDialog()
{
    wiring.reviewOverlayPanel->Show();
}

void LevelSelectionController::HideRateDialog()
{
    wiring.reviewOverlayPanel->Hide();
}

void LevelSelectionController::HanldeListLeftClick()
{
    RequestListing(TransitionDirection::Left);
}

void LevelSelectionController::HanldeListRightClick()
{
    RequestListing(TransitionDirection::Right);
}

void LevelSelectionController::HandleDragUpdate(Controls::DragPhase dragState, Engine::Vector2 screenCoords)
{
    // A running slide cannot be grabbed, but a stabilizing one can, since the outgoing card has
    // been released by then.
    if (!IsShown() || IsLoading() || transitionPhase == TransitionPhase::InProgress)
    {
        return;
    }
    switch (dragState)
    {
    case Controls::DragPhase::Start:
        if (transitionPhase != TransitionPhase::Holding)
        {
            // Remembers where on the card the finger took hold, so the card does not jump to the
            // finger. With the finger at canvas x 120 and the card at 20 the offset is 100; moving
            // the finger to 150 puts the card at 50.
            holdDetailOffsetX = ScreenToCanvas(screenCoords).x - selectedLevelDetail->Position().x;
            transitionPhase = TransitionPhase::Holding;
            menuAppearanceManager->SetupTransition(this);
        }
        else
        {
            // A repeated start during a hold counts as a move, which keeps the first offset.
            ProcessHoldMove(screenCoords);
        }
        return;
    case Controls::DragPhase::Progress:
        // Progress without an accepted start is ignored, for instance when the drag began during a
        // slide.
        if (transitionPhase == TransitionPhase::Holding)
        {
            ProcessHoldMove(screenCoords);
        }
        return;
    case Controls::DragPhase::None:
        if (transitionPhase == TransitionPhase::Holding)
        {
            FinishHold();
        }
        return;
    }
    throw Library::Utils::ArgumentOutOfRangeException("dragState");
}

// Runs a slide in two stages: InProgress moves both cards, Stabilizing only the selected one. With
// the default 0.35 second duration and a start of 0.7, the outgoing card is dropped after about
// 0.245 seconds. In the Idle and Holding phases it does nothing, as a held card is moved by
// ProcessHoldMove.
void LevelSelectionController::PerformUpdate()
{
    if (transitionPhase != TransitionPhase::InProgress && transitionPhase != TransitionPhase::Stabilizing)
    {
        return;
    }
    transitionTime += wiring.clock->DeltaTime();
    // The duration is never zero, because the callers of StartTransition keep it at
    // MIN_TRANSITION_DURATION or more.
    const float t = transitionTime / transitionDuration;
    const Engine::Vector2 center = CenterTarget();
    if (transitionPhase == TransitionPhase::InProgress)
    {
        // A long frame can jump past the stabilizing stage, so the outgoing card has to be
        // released here as well.
        if (t >= 1.0F)
        {
            transitionPhase = TransitionPhase::Idle;
            selectedLevelDetail->SetBasePosition(center);
            prevLevelDetail->Bind(nullptr);
        }
        else
        {
            const float moved = settings.listCurve.Evaluate(t);
            if (t >= settings.relativeStabilizationStart)
            {
                // From here on the spare card is free, which is why RequestListing accepts a new
                // step during this phase.
                transitionPhase = TransitionPhase::Stabilizing;
                prevLevelDetail->Bind(nullptr);
            }
            else if (prevLevelDetail->BoundLevelSelectionItem() != nullptr)
            {
                // Skipped when no neighbour is bound, as when a card pulled at the end of the list
                // slides back alone.
                prevLevelDetail->ProceedTransition(ExitPoint(transitionDirection), moved);
            }
            selectedLevelDetail->ProceedTransition(center, moved);
        }
    }
    else if (t >= 1.0F)
    {
        transitionPhase = TransitionPhase::Idle;
        selectedLevelDetail->SetBasePosition(center);
    }
    else
    {
        selectedLevelDetail->ProceedTransition(center, settings.listCurve.Evaluate(t));
    }
    // Also called on the frame that ends the slide, so the appearance manager receives a final
    // value of at least 1.
    menuAppearanceManager->UpdateTransition(
        this, t, &selectedLevelDetail->BoundLevelSelectionItem()->LevelSpecification());
}

void LevelSelectionController::StartLevel()
{
    // The same condition as CanStartLevel; a choice made while a card is still moving is dropped,
    // not queued.
    if (!IsShown() || transitionPhase != TransitionPhase::Idle)
    {
        return;
    }
    // The buttons stay disabled until UpdateButtonsAndPanels sets them again on the next
    // selection.
    wiring.listLeftButton->SetDisabled(true);
    wiring.listRightButton->SetDisabled(true);
    menuController->StartLevel();
}

void LevelSelectionController::UpdateAppearance()
{
    const auto material = menuAppearanceManager->UIMaterial();
    // The colours come from the appearance manager's current specification, not from the selected
    // item.
    const auto& appearance = menuAppearanceManager->CurrentLevelSpecification().appearanceConfig;
    for (auto* button : {wiring.backButton, wiring.listLeftButton, wiring.listRightButton})
    {
        Common::UI::MenuAppearance::UpdateButton(*button, material, appearance);
    }
    wiring.topPanel->SetColor(appearance.panelHorizontalColor);
    wiring.bottomPanel->SetColor(appearance.panelHorizontalColor);
    wiring.topShadowPanel->SetColor(appearance.panelHorizontalShadowColor);
    wiring.bottomShadowPanel->SetColor(appearance.panelHorizontalShadowColor);
    wiring.prizesCounterController->UpdateAppearance(appearance);
    wiring.rightLockPanel->UpdateAppearance(appearance, material);
    wiring.comingSoonPanel->UpdateAppearance(appearance.textColor, material);
}

void LevelSelectionController::HandleSceneExit()
{
    if (generalInfoPersistScheduled)
    {
        // Cleared so that neither the waiting PersistGeneralInfo task nor a second call, such as
        // the one from the destructor, writes again.
        generalInfoPersistScheduled = false;
        wiring.persistencyManager->UpdateGeneralInfoAsync();
    }
}

void LevelSelectionController::ShowLeftOutNotice()
{
    std::string names;
    for (const auto& leftOut : wiring.levelRegistry->LeftOutLevels())
    {
        // The registry reports levels left out of every pack, so the others are filtered away
        // here.
        if (leftOut.level->LevelPack() == settings.levelPack)
        {
            // The separator is added only once a name is present, giving "A, B" without a leading
            // or trailing comma.
            names += (names.empty() ? "" : ", ") + wiring.levelNames->GetLevelName(leftOut.level);
        }
    }
    wiring.leftOutNotice->Owner().SetActive(!names.empty());
    wiring.leftOutNotice->SetText(
        names.empty()
            ? std::string()
            : MessageFormat::Fill(wiring.localization->GetLocalizedText(LEFT_OUT_NOTICE_KEY), {names}));
}

// Builds the list in registry order, but with the open levels first and the locked ones after
// them. If the registry holds open A, locked B and open C, the list is A, C, B with indices 0, 1,
// 2. CanMoveRight and the side panels depend on this order.
void LevelSelectionController::BuildModel()
{
    std::vector<LevelSelectionItem> locked;
    const Game::Level::ILevelRegistry& registry = *wiring.levelRegistry;
    for (int index = 0; index < registry.LevelsCount(); ++index)
    {
        const LevelInfo& info = registry.GetLevelInfo(index);
        if (info.LevelPack() != settings.levelPack)
        {
            continue;
        }
        auto& record = wiring.persistencyManager->GetLevelInfo(info.Id());
        // Legacy levels stay listed only for players who have played them.
        if (info.Type() == LevelInfo::LevelType::Legacy && record.StartedCount() <= 0)
        {
            continue;
        }
        LevelSelectionItem item(&info, &registry.GetLevelSpecification(index), &record);
        if (record.Locked())
        {
            if (locked.empty())
            {
                // Only the first locked level's requirements are kept, as that is the one the
                // player meets next.
                lockedRequirements = item.LevelSpecification().requirements;
            }
            locked.push_back(item);
        }
        else
        {
            // The index is the place in this list, not in the registry; FinishHold passes it back
            // to SetSelectedLevelIndex.
            item.SetLevelIndex(static_cast<int>(levelItems.size()));
            levelItems.push_back(item);
        }
    }
    // Tested before the locked levels are appended, so a pack with nothing but locked levels fails
    // too.
    if (levelItems.empty())
    {
        throw InvalidOperationException("Cannot create level selection model - at least one unlocked level "
                                        "has to be available in the pack.");
    }
    hasLockedLevel = !locked.empty();
    for (LevelSelectionItem& item : locked)
    {
        item.SetLevelIndex(static_cast<int>(levelItems.size()));
        levelItems.push_back(item);
    }
}

// Returns the index of the remembered level, or 0 when none is remembered, it is not listed or it
// is locked. Initialize selects the result, so in the last two cases the first level replaces the
// remembered one.
int LevelSelectionController::ResolveInitialSelection() const
{
    const auto& lastLevelId = wiring.persistencyManager->GeneralInfo().LastLevelId();
    if (!lastLevelId)
    {
        return 0;
    }
    const auto found = std::find_if(levelItems.begin(), levelItems.end(),
                                    [&lastLevelId](const LevelSelectionItem& item)
                                    { return item.LevelInfo().Id() == *lastLevelId; });
    if (found == levelItems.end() || found->LevelPersistentInfo().Locked())
    {
        return 0;
    }
    // Only the first level can lead on to the next one; a remembered level at index 3 is shown
    // again even after a game of it.
    if (found->LevelIndex() > 0)
    {
        return found->LevelIndex();
    }
    // Back from a game of the first level: the carousel moves on to the next one when it is open.
    const LevelInfo* played = ChosenGame().LevelInfo();
    // The chosen game must be of the remembered level: merely having looked at the first level
    // does not move the carousel on.
    if (played != nullptr && played->Id() == *lastLevelId && levelItems.size() >= 2 &&
        !levelItems[1].LevelPersistentInfo().Locked())
    {
        return 1;
    }
    return 0;
}

// At most one side panel is active, and none while a further level is open. With three open levels
// and one locked, index 2 disables the right button and shows the lock panel; with no locked level
// it shows the other panel.
void LevelSelectionController::UpdateButtonsAndPanels()
{
    const bool canMoveRight = CanMoveRight();
    wiring.listLeftButton->SetDisabled(selectedLevelIndex <= 0);
    wiring.listRightButton->SetDisabled(!canMoveRight);
    wiring.rightLockPanel->Owner().SetActive(hasLockedLevel && !canMoveRight);
    wiring.comingSoonPanel->Owner().SetActive(!hasLockedLevel && !canMoveRight);
}

// Moves one level by button. The spare card is bound to the new level and placed outside the
// screen, then the two cards change roles and slide together. Requests at either end of the list,
// or during a slide or a hold, have no effect.
void LevelSelectionController::RequestListing(TransitionDirection direction)
{
    if (!IsShown() || IsLoading() ||
        (transitionPhase != TransitionPhase::Idle && transitionPhase != TransitionPhase::Stabilizing))
    {
        return;
    }
    const Engine::Vector2 screen = wiring.input->ScreenSize();
    float entryX = 0.0F;
    if (direction == TransitionDirection::Right)
    {
        if (!CanMoveRight())
        {
            return;
        }
        SetSelectedLevelIndex(selectedLevelIndex + 1);
        // The card's centre starts half a screen beyond the edge. On a screen 1000 pixels wide
        // that is 1500 from the right and -500 from the left.
        entryX = 1.5F * screen.x;
    }
    else
    {
        if (selectedLevelIndex <= 0)
        {
            return;
        }
        SetSelectedLevelIndex(selectedLevelIndex - 1);
        entryX = -0.5F * screen.x;
    }
    menuAppearanceManager->OnSelectedLevelChanged(this);
    menuAppearanceManager->SetupTransition(this);
    // SetSelectedLevelIndex has already run, so this is the new level. It goes to the spare card,
    // which SwapDetails then makes the selected one.
    prevLevelDetail->Bind(&SelectedItem());
    SwapDetails();
    selectedLevelDetail->SetBasePosition(ScreenToCanvas({entryX, screen.y * 0.5F}));
    // The outgoing card starts from where it stands, which need not be the centre if the last
    // slide was still stabilizing.
    prevLevelDetail->SetBasePosition(prevLevelDetail->Position());
    StartTransition(direction, std::max(MIN_TRANSITION_DURATION, settings.listDuration));
}

void LevelSelectionController::StartTransition(TransitionDirection direction, float duration)
{
    transitionTime = 0.0F;
    transitionPhase = TransitionPhase::InProgress;
    transitionDirection = direction;
    transitionDuration = duration;
}

void LevelSelectionController::SwapDetails()
{
    // Only the pointers change places; each card keeps its binding and position.
    std::swap(selectedLevelDetail, prevLevelDetail);
}

// Places the held card under the finger within limits and lets the neighbour follow it. Pulling
// right (dx above 0) reveals the previous level, pulling left the next one.
void LevelSelectionController::ProcessHoldMove(Engine::Vector2 screenCoords)
{
    const Engine::Vector2 screen = wiring.input->ScreenSize();
    const float width = selectedLevelDetail->Width();
    const float allowance = 0.5F * DETAIL_WIDTH_HALF_VIS_RATIO * width;
    // The sign flips where there is no neighbour, so the card's position must stay inside the edge
    // instead of passing it. A card 500 wide has an allowance of 200: on a canvas from -500 to 500
    // it may go left to -700, but only to -300 at the last open level.
    const float leftAllowance = CanMoveRight() ? allowance : -allowance;
    const float rightAllowance = selectedLevelIndex <= 0 ? -allowance : allowance;
    const float leftLimit = ScreenToCanvas({0.0F, screen.y * 0.5F}).x - leftAllowance;
    const float rightLimit = ScreenToCanvas({screen.x, screen.y * 0.5F}).x + rightAllowance;
    const float wanted = ScreenToCanvas(screenCoords).x - holdDetailOffsetX;
    // On a screen narrower than the allowances the limits cross; the card then keeps to the right one.
    const float x = std::min(std::max(wanted, leftLimit), rightLimit);
    selectedLevelDetail->SetPosition({x, selectedLevelDetail->Position().y});

    const float dx = x - CenterTarget().x;
    const LevelSelectionItem* neighbour = nullptr;
    if (dx > 0.0F && selectedLevelIndex > 0)
    {
        neighbour = &levelItems[static_cast<std::size_t>(selectedLevelIndex - 1)];
    }
    else if (dx <= 0.0F && CanMoveRight())
    {
        neighbour = &levelItems[static_cast<std::size_t>(selectedLevelIndex + 1)];
    }
    // Without a neighbour the spare card is emptied, since it may still show the level from the
    // other side, and the look stays with the selected level.
    if (neighbour == nullptr)
    {
        prevLevelDetail->Bind(nullptr);
        menuAppearanceManager->UpdateTransition(this, 0.0F, &SelectedItem().LevelSpecification());
        return;
    }
    // Compared by address, so the card is bound again only when the drag changes sides. This
    // relies on levelItems not being altered once BuildModel has filled it.
    if (prevLevelDetail->BoundLevelSelectionItem() != neighbour)
    {
        prevLevelDetail->Bind(neighbour);
    }
    // ExitPoint takes the direction of travel, so Right gives the left edge, where the previous
    // level waits.
    const Engine::Vector2 exit =
        ExitPoint(dx > 0.0F ? TransitionDirection::Right : TransitionDirection::Left);
    // The exit point lies one screen width from the centre, so the cards keep that distance. The
    // neighbour reaches the centre just as the held card has moved a full screen width.
    prevLevelDetail->SetPosition({exit.x + dx, exit.y});
    menuAppearanceManager->UpdateTransition(
        this, std::clamp(std::abs(dx) / ScreenWidthInCanvas(), 0.0F, 1.0F), &neighbour->LevelSpecification());
}

// Decides on release whether to go on to the neighbour or slide back. On a canvas 1000 wide with a
// card of 500 and the default ratio of 0.15, the threshold is 75. A pull of -200 goes on, taking
// 0.8 of 0.35 seconds, or 0.28; a pull of -50 slides back, its 0.0175 seconds raised to 0.05.
void LevelSelectionController::FinishHold()
{
    // Measured before SwapDetails, after which the selected card is a different one.
    const float dx = selectedLevelDetail->Position().x - CenterTarget().x;
    const float relative = std::clamp(std::abs(dx) / ScreenWidthInCanvas(), 0.0F, 1.0F);
    const bool neighbourExists = dx > 0.0F ? selectedLevelIndex > 0 : CanMoveRight();
    if (std::abs(dx) >= settings.holdReleaseRatio * selectedLevelDetail->Width() && neighbourExists)
    {
        // The card bound by ProcessHoldMove is the one to continue with; its item supplies the new
        // index.
        const LevelSelectionItem* neighbour = prevLevelDetail->BoundLevelSelectionItem();
        if (neighbour == nullptr)
        {
            throw InvalidOperationException(
                "When starting transition after hold, prev level detail has to be bound.");
        }
        // Pulling right means going back in the list, hence Left.
        StartTransition(dx > 0.0F ? TransitionDirection::Left : TransitionDirection::Right,
                        ClampDuration((1.0F - relative) * settings.listDuration));
        SetSelectedLevelIndex(neighbour->LevelIndex());
        menuAppearanceManager->OnSelectedLevelChanged(this);
        SwapDetails();
    }
    else
    {
        // The neighbour slides back out on the side it came from.
        StartTransition(dx > 0.0F ? TransitionDirection::Right : TransitionDirection::Left,
                        ClampDuration(relative * settings.listDuration));
    }
    // Done after a possible swap, for both outcomes, so each card continues from where the finger
    // left it.
    selectedLevelDetail->SetBasePosition(selectedLevelDetail->Position());
    prevLevelDetail->SetBasePosition(prevLevelDetail->Position());
    menuAppearanceManager->SetupTransition(this);
}

// Turns screen pixels into local coordinates of screenRect, whose object is also the parent of the
// cards, so the results can be compared with card positions.
Engine::Vector2 LevelSelectionController::ScreenToCanvas(Engine::Vector2 screen) const
{
    Engine::Vector2 local;
    if (!wiring.screenRect->ScreenPointToLocalPoint(screen, local))
    {
        throw InvalidOperationException("Unable to calculate canvas point from screen coords.");
    }
    return local;
}

Engine::Vector2 LevelSelectionController::CenterTarget() const
{
    const Engine::Vector2 screen = wiring.input->ScreenSize();
    return ScreenToCanvas({screen.x * 0.5F, screen.y * 0.5F});
}

// The card leaves on the side opposite to the travel. At 1000 pixels wide, Right gives -500 and
// Left 1500, each one screen width from the centre.
Engine::Vector2 LevelSelectionController::ExitPoint(TransitionDirection direction) const
{
    const Engine::Vector2 screen = wiring.input->ScreenSize();
    const float x = direction == TransitionDirection::Right ? -0.5F * screen.x : 1.5F * screen.x;
    return ScreenToCanvas({x, screen.y * 0.5F});
}

float LevelSelectionController::ScreenWidthInCanvas() const
{
    const Engine::Vector2 screen = wiring.input->ScreenSize();
    // Taking the difference of two converted points makes the result independent of where the
    // canvas has its origin.
    const float width = std::abs(ScreenToCanvas({screen.x, 0.0F}).x - ScreenToCanvas({0.0F, 0.0F}).x);
    // A screen of no width would make every drag a full step; one unit keeps the ratio finite.
    return std::max(width, 1.0F);
}

float LevelSelectionController::ClampDuration(float duration) const
{
    // The minimum is applied last, so it wins even if listDuration is set below it.
    return std::max(MIN_TRANSITION_DURATION, std::min(duration, settings.listDuration));
}

// The wait is not restarted by later selections, so steady browsing cannot put the write off.
Engine::Task LevelSelectionController::PersistGeneralInfo()
{
    co_await Engine::WaitForSeconds{GENERAL_INFO_PERSIST_DELAY};
    // Leaving the menu writes a pending record at once and clears the flag.
    if (generalInfoPersistScheduled)
    {
        generalInfoPersistScheduled = false;
        wiring.persistencyManager->UpdateGeneralInfoAsync();
    }
}

} // namespace Korvale::Tavrine::Menu::LevelSelection

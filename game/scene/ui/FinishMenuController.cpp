/*
 * Runs the end-of-level screen as one canvas with three panels, of which the show and switch
 * methods leave one active. Initialize comes first: it finds the panel images, ties the buttons to
 * the two events, applies the appearance and loads the two result sounds that ShowWin and ShowLoss
 * play. Both of these go through Show, which also turns on the optional effects camera, and Hide
 * turns it off again. The storage notice runs beside this: WatchStorageProblems may be called
 * before or after Initialize, and the notice is rebuilt at each of these calls and whenever a
 * problem is added.
 */
#include "game/scene/ui/FinishMenuController.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/StorageNoticeText.h"
#include "common/ui/MenuAppearance.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/audio/GameAudioManager.h"
#include "game/scene/ui/DiamondsCounterController.h"
#include "game/scene/ui/LevelEffectClip.h"
#include "game/scene/ui/LevelFinishStarsController.h"
#include "game/scene/ui/LevelFinishTickController.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/UISceneUtils.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::MenuAppearance;
using Library::Scene::UI::CanvasController;
using Library::Scene::UI::ImageButtonController;

using Library::Utils::ExceptionUtils;

FinishMenuController::FinishMenuController(Wiring menuWiring)
    : wiring(menuWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.winPanel, "winPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.lossPanel, "lossPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingPanel, "loadingPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.restartButtonWin, "restartButtonWin");
    ExceptionUtils::AssertArgumentNotNull(wiring.returnToMenuButtonWin, "returnToMenuButtonWin");
    ExceptionUtils::AssertArgumentNotNull(wiring.restartButtonLoss, "restartButtonLoss");
    ExceptionUtils::AssertArgumentNotNull(wiring.returnToMenuButtonLoss, "returnToMenuButtonLoss");
    ExceptionUtils::AssertArgumentNotNull(wiring.starsControllerWin, "starsControllerWin");
    ExceptionUtils::AssertArgumentNotNull(wiring.tickControllerWin, "tickControllerWin");
    ExceptionUtils::AssertArgumentNotNull(wiring.winDiamondsCounterController,
                                          "winDiamondsCounterController");
    ExceptionUtils::AssertArgumentNotNull(wiring.lossDiamondsCounterController,
                                          "lossDiamondsCounterController");
    ExceptionUtils::AssertArgumentNotNull(wiring.winText, "winText");
    ExceptionUtils::AssertArgumentNotNull(wiring.tutorialWinText, "tutorialWinText");
    ExceptionUtils::AssertArgumentNotNull(wiring.lossText, "lossText");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingText, "loadingText");
    ExceptionUtils::AssertArgumentNotNull(wiring.storageNoticeText, "storageNoticeText");
    ExceptionUtils::AssertArgumentNotNull(wiring.sceneCamera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(wiring.gameAudioManager, "gameAudioManager");
}

FinishMenuController::~FinishMenuController()
{
    // The subscribed function holds a pointer to this object, so it has to be withdrawn before the
    // object goes. A null manager means nothing was ever subscribed.
    if (persistency != nullptr)
    {
        persistency->StorageProblemAdded().Unsubscribe(storageProblemToken);
    }
}

void FinishMenuController::WatchStorageProblems(Common::Persistency::IPersistencyManager& watched,
                                                const Library::Localization::ILocalizationManager& words)
{
    // There is room for one token only. Watching again, even the same manager, first drops the old
    // subscription, which could not be withdrawn once its token was overwritten.
    if (persistency != nullptr)
    {
        persistency->StorageProblemAdded().Unsubscribe(storageProblemToken);
    }
    persistency = &watched;
    localization = &words;
    // The problem that is passed in is ignored: the notice is built anew from the manager's whole
    // list, so it cannot drift away from it.
    storageProblemToken = persistency->StorageProblemAdded().Subscribe(
        [this](const Common::Persistency::StorageProblem&) { UpdateStorageNotice(); });
    // Shows the problems that were there before the subscription, for which no event will come.
    UpdateStorageNotice();
}

void FinishMenuController::UpdateStorageNotice()
{
    // The manager and the localization are always set together, so checking the manager is enough
    // to dereference both.
    const std::string notice = persistency != nullptr ? Common::Persistency::StorageNoticeText::DescribeAll(
                                                            persistency->StorageProblems(), *localization)
                                                      : std::string();
    // The text is wrapped to the width of its own rectangle, so the layout decides where the lines
    // break.
    Library::Utils::UISceneUtils::WrapToWidth(*wiring.storageNoticeText, notice,
                                              wiring.storageNoticeText->SizeDelta().x);
    // With nothing to tell, the whole object is switched off; the first new problem switches it on
    // again.
    wiring.storageNoticeText->Owner().SetActive(!notice.empty());
}

void FinishMenuController::Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig,
                                      std::shared_ptr<Engine::Material> uiMaterial)
{
    // Both checks precede every change, so a refused call leaves the screen untouched.
    ExceptionUtils::AssertArgumentNotNull(appearanceConfig, "appearanceConfig");
    ExceptionUtils::AssertArgumentNotNull(uiMaterial, "uiMaterial");
    CanvasController::Initialize();
    winPanelImage = MenuAppearance::PanelImage(*wiring.winPanel);
    lossPanelImage = MenuAppearance::PanelImage(*wiring.lossPanel);
    loadingPanelImage = MenuAppearance::PanelImage(*wiring.loadingPanel);
    // The win and the loss buttons raise the same two events, so a listener subscribes once and
    // cannot tell from the event which panel was clicked.
    MenuAppearance::InitializeButton(*wiring.restartButtonWin, restartClicked);
    MenuAppearance::InitializeButton(*wiring.returnToMenuButtonWin, returnToMenuClicked);
    MenuAppearance::InitializeButton(*wiring.restartButtonLoss, restartClicked);
    MenuAppearance::InitializeButton(*wiring.returnToMenuButtonLoss, returnToMenuClicked);
    wiring.starsControllerWin->Initialize(appearanceConfig, wiring.sceneCamera, wiring.gameAudioManager);
    wiring.tickControllerWin->Initialize(appearanceConfig, wiring.sceneCamera, wiring.gameAudioManager);
    wiring.winDiamondsCounterController->InitializeAppearance(appearanceConfig);
    wiring.lossDiamondsCounterController->InitializeAppearance(appearanceConfig);
    // No panel is active after the set-up; ShowWin, ShowLoss or SwitchToLoading picks the one to
    // show.
    wiring.winPanel->SetActive(false);
    wiring.lossPanel->SetActive(false);
    wiring.loadingPanel->SetActive(false);

    // The three panels share one material object, so a later change to it shows on all of them.
    for (Engine::Image* image : {winPanelImage, lossPanelImage, loadingPanelImage})
    {
        image->SetMaterial(uiMaterial);
    }
    // Needed even when no manager is watched: the notice is then empty and its object is switched
    // off.
    UpdateStorageNotice();
    for (Engine::Text* text : {wiring.winText, wiring.tutorialWinText, wiring.lossText, wiring.loadingText,
                               wiring.storageNoticeText})
    {
        text->SetColor(appearanceConfig->textColor);
    }
    for (ImageButtonController* button : {wiring.restartButtonWin, wiring.returnToMenuButtonWin,
                                          wiring.restartButtonLoss, wiring.returnToMenuButtonLoss})
    {
        MenuAppearance::UpdateButton(*button, uiMaterial, *appearanceConfig);
    }

    Engine::ResourceManager& resources = Owner().OwningScene().Context().resources;
    // The sounds belong to the level, so the level definition must be there by now. They are
    // loaded ahead, which leaves ShowWin and ShowLoss only the playing.
    winBackClip = LevelEffectClip::Load(resources, wiring.playedGame->LevelDefinition().get(),
                                        LevelEffectClip::Kind::WinBack);
    lossBackClip = LevelEffectClip::Load(resources, wiring.playedGame->LevelDefinition().get(),
                                         LevelEffectClip::Kind::LossBack);
}

void FinishMenuController::Show()
{
    CanvasController::Show();
    if (wiring.effectsCamera != nullptr)
    {
        // The bursts are laid out by the scene camera; the effects camera must see them the same way.
        wiring.effectsCamera->SetFieldOfView(wiring.sceneCamera->FieldOfView());
        // The camera is enabled only from Show to Hide, so it does no drawing during play.
        wiring.effectsCamera->SetEnabled(true);
    }
}

void FinishMenuController::Hide()
{
    CanvasController::Hide();
    if (wiring.effectsCamera != nullptr)
    {
        wiring.effectsCamera->SetEnabled(false);
    }
}

void FinishMenuController::ShowWin()
{
    PlayEffect(winBackClip);
    Show();
    // The count is refreshed at the moment of showing, as diamonds may have been collected since
    // Initialize.
    wiring.winDiamondsCounterController->UpdateCount();
    wiring.winPanel->SetActive(true);
    wiring.lossPanel->SetActive(false);
    wiring.loadingPanel->SetActive(false);

    const Level::LevelInfo* levelInfo = wiring.playedGame->LevelInfo();
    // A tutorial level gets the tick and its own text whatever the game mode is, which is why this
    // case is settled first and returns. A missing level info counts as an ordinary level.
    if (levelInfo != nullptr && levelInfo->Type() == Level::LevelInfo::LevelType::Tutorial)
    {
        wiring.starsControllerWin->Owner().SetActive(false);
        wiring.tickControllerWin->Show();
        wiring.winText->Owner().SetActive(false);
        wiring.tutorialWinText->Owner().SetActive(true);
        return;
    }
    // Stars are given only in the sustained mode; in the other modes a win is marked by the tick.
    // The symbol that is not used is switched off, because both take the same place on the panel.
    if (wiring.playedGame->Mode() != General::GameMode::Sustained)
    {
        wiring.starsControllerWin->Owner().SetActive(false);
        wiring.tickControllerWin->Show();
    }
    else
    {
        const Level::LevelProgressDescription* levelProgress = wiring.playedGame->LevelProgressDescription();
        // Without a level progress the win is still shown, with 0 stars.
        wiring.starsControllerWin->Show(levelProgress != nullptr ? levelProgress->StarsCount() : 0);
        wiring.tickControllerWin->Owner().SetActive(false);
    }
    // Both texts are set each time, since the menu builder lays them out in the same rectangle and
    // they would overlap if both were active.
    wiring.winText->Owner().SetActive(true);
    wiring.tutorialWinText->Owner().SetActive(false);
}

void FinishMenuController::ShowLoss()
{
    PlayEffect(lossBackClip);
    Show();
    // The loss panel has a counter of its own, so the one refreshed by ShowWin would not do here.
    // Level type and mode make no difference to a loss.
    wiring.lossDiamondsCounterController->UpdateCount();
    wiring.lossPanel->SetActive(true);
    wiring.winPanel->SetActive(false);
    wiring.loadingPanel->SetActive(false);
}

void FinishMenuController::SwitchToLoading()
{
    // Only the panels are exchanged: the canvas, the effects camera and the storage notice stay as
    // they are.
    wiring.loadingPanel->SetActive(true);
    wiring.winPanel->SetActive(false);
    wiring.lossPanel->SetActive(false);
}

void FinishMenuController::PlayEffect(const std::shared_ptr<const Engine::AudioClip>& clip)
{
    // An empty clip means there is no sound to play, and the screen appears silently.
    if (clip)
    {
        wiring.gameAudioManager->PlaySfx(clip);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::UI

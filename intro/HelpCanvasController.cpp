/*
 * Runs the help screen from its wiring to the load of the game scene. The constructor checks the
 * wiring and completes the start-up; Start then connects the button, colours the screen from the
 * level's specification and shows the panel of the chosen mode. The button's event and the back
 * key both lead to HandleStart, which hides the panels and the button and starts the loading task.
 * The hidden button also serves as the mark that the start has been taken.
 */
#include "intro/HelpCanvasController.h"

#include "common/EngineInitialization.h"
#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/ui/MenuAppearance.h"
#include "engine/core/EngineContext.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "library/scene/AppStateManager.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::TutorialIntro
{

using Game::General::GameMode;

HelpCanvasController::HelpCanvasController(Engine::EngineContext& engineContext, Wiring sceneWiring)
    : context(engineContext)
    , wiring(std::move(sceneWiring))
{
    using Library::Utils::ExceptionUtils;
    // The pointers are checked before `services` is used below, so a gap is reported by name. The
    // lists are not checked: an empty one just leaves nothing to colour.
    ExceptionUtils::AssertArgumentNotNull(wiring.services, "services");
    ExceptionUtils::AssertArgumentNotNull(wiring.overlayPanel, "overlayPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.nonSustainedHelpPanel, "nonSustainedHelpPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.blindSustainedHelpPanel, "blindSustainedHelpPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.perfectHelpPanel, "perfectHelpPanel");
    ExceptionUtils::AssertArgumentNotNull(wiring.startButton, "startButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.uiMaterial.get(), "uiMaterial");
    Common::EngineInitialization::Initialize(context);
    wiring.services->VerifyInitialization();
}

void HelpCanvasController::Start()
{
    Initialize();
    // Comes before UpdateAppearance and ShowModePanel, which both read the set game: its level and
    // its mode.
    if (!wiring.services->GameCharacteristic().IsGameSet())
    {
        throw Library::Utils::InvalidOperationException(GAME_NOT_SET_TEXT);
    }
    Common::UI::MenuAppearance::InitializeButton(*wiring.startButton, startClicked);
    // The handler captures this controller, so the event must not be raised once the controller is
    // gone.
    startClicked.Subscribe([this] { HandleStart(); });
    UpdateAppearance();
    ShowModePanel();
}

void HelpCanvasController::UpdateAppearance()
{
    const Game::General::GameCharacteristic& game = wiring.services->GameCharacteristic();
    const Game::Level::LevelSpecification* specification =
        wiring.services->LevelRegistry().GetLevelSpecificationById(game.LevelInfo()->Id());
    if (specification == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The level " + game.LevelInfo()->Id() +
                                                        " has no specification.");
    }
    const auto& appearance = specification->appearanceConfig;
    // One material is made for the level and shared by the panels, the listed images and the
    // button.
    const std::shared_ptr<Engine::Material> material = appearance.CreateUIMaterial(wiring.uiMaterial.get());
    for (Engine::Image* panel :
         {wiring.nonSustainedHelpPanel, wiring.blindSustainedHelpPanel, wiring.perfectHelpPanel})
    {
        panel->SetMaterial(material);
    }
    for (Engine::Image* image : wiring.images)
    {
        image->SetMaterial(material);
    }
    Common::UI::MenuAppearance::UpdateButton(*wiring.startButton, material, appearance);
    wiring.overlayPanel->SetColor(appearance.panelColor);
    for (Engine::Text* text : wiring.texts)
    {
        text->SetColor(appearance.textColor);
    }
    for (Engine::Image* picture : wiring.pictures)
    {
        Engine::Color color = appearance.foregroundUIColor;
        // Multiplying keeps the differences in opacity within a drawing: a picture at 0.35 under a
        // foreground alpha of 0.5 ends at 0.175. The result is written back to the picture, so a
        // second run would fade it again, to 0.0875; this belongs to Start, once per screen.
        color.a *= picture->GetColor().a;
        picture->SetColor(color);
    }
}

void HelpCanvasController::ShowModePanel()
{
    Common::Persistency::Model::GeneralPersistentInfo& general =
        wiring.services->PersistencyManager().GeneralInfo();
    const GameMode mode = wiring.services->GameCharacteristic().Mode();
    // All three panels are set, whatever they were before, so at most one stays visible. A mode
    // without help turns them all off before the switch below fails.
    wiring.nonSustainedHelpPanel->Owner().SetActive(mode == GameMode::NotSustained);
    wiring.blindSustainedHelpPanel->Owner().SetActive(mode == GameMode::BlindNotSustained);
    wiring.perfectHelpPanel->Owner().SetActive(mode == GameMode::Perfect);
    switch (mode)
    {
    case GameMode::Perfect:
        general.SetPerfectHelpShown(true);
        break;
    case GameMode::BlindNotSustained:
        general.SetBlindNonSustainedHelpShown(true);
        break;
    case GameMode::NotSustained:
        general.SetNonSustainedHelpShown(true);
        break;
    default:
        // Thrown before the update call below, so a mode without help sets no flag and requests no
        // storing.
        throw Library::Utils::InvalidOperationException(INVALID_MODE_TEXT);
    }
    // Stored as it is shown: leaving the game on this screen counts as having seen it.
    wiring.services->PersistencyManager().UpdateGeneralInfoAsync();
}

void HelpCanvasController::PerformFrameUpdate()
{
    if (context.input.BackRequested())
    {
        HandleStart();
    }
}

void HelpCanvasController::HandleStart()
{
    // Once the button is hidden, a second click or back press ends here, so the scene is not
    // loaded twice. A request made while the app is paused is dropped, not kept for later.
    if (wiring.services->AppStateManager().IsAppPaused() || !wiring.startButton->Owner().IsActiveSelf())
    {
        return;
    }
    for (Engine::Image* panel :
         {wiring.nonSustainedHelpPanel, wiring.blindSustainedHelpPanel, wiring.perfectHelpPanel})
    {
        panel->Owner().SetActive(false);
    }
    wiring.startButton->Owner().SetActive(false);
    Owner().StartTask(LoadNextScene());
}

Engine::Task HelpCanvasController::LoadNextScene()
{
    // Set ahead of the load request, so NextSceneRequested already answers true while the scene is
    // loading.
    nextSceneRequested = true;
    const auto load = context.scenes.LoadSceneAsync(NEXT_SCENE_NAME);
    // Checks once per frame and yields in between, so frames go on during the load.
    while (!load->IsDone())
    {
        co_await Engine::NextFrame{};
    }
}

} // namespace Korvale::Tavrine::TutorialIntro

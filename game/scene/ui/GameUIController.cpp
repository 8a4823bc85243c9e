/*
 * Connects the HUD's widgets to the loaded level and drives them each frame. Initialize fetches
 * the level progress, initialises the parts and subscribes to section changes and pause clicks, so
 * it has to run before PerformUpdate or any section change. From then on section changes recolour
 * the pause button and reach the section number, while PerformUpdate passes the running flag on
 * and fades the overlay. The progress bar and the section number may be absent, and each use of
 * them checks for null.
 */
#include "game/scene/ui/GameUIController.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Widget.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/ui/EnergyController.h"
#include "game/scene/ui/IGameProgressController.h"
#include "game/scene/ui/IProgressTextController.h"
#include "library/scene/ui/CustomButton.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Scene::UI::CanvasController;
using Library::Scene::UI::CustomButton;
using Library::Scene::UI::ImageButtonController;

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;

GameUIController::GameUIController(Wiring uiWiring)
    : wiring(uiWiring)
{
    // The two progress controllers are left unchecked because null is allowed for them; playedGame
    // is not checked either, yet Initialize dereferences it.
    ExceptionUtils::AssertArgumentNotNull(wiring.pauseButton, "pauseButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.overlay, "overlay");
    ExceptionUtils::AssertArgumentNotNull(wiring.energyController, "energyController");
    ExceptionUtils::AssertArgumentNotNull(wiring.sceneCamera, "sceneCamera");
}

void GameUIController::SetProgressControllers(IGameProgressController* gameProgressController,
                                              IProgressTextController* progressTextController)
{
    // Only stored here. Controllers set after Initialize would be updated without ever having been
    // initialised by it.
    wiring.gameProgressController = gameProgressController;
    wiring.progressTextController = progressTextController;
}

void GameUIController::Initialize()
{
    // Looked up before any part is touched, so a missing level leaves the HUD as it was.
    levelProgress = wiring.playedGame->LevelProgressDescription();
    if (levelProgress == nullptr)
    {
        throw InvalidOperationException("Unable to initialize the game UI - no level is loaded.");
    }
    CanvasController::Initialize();
    if (wiring.gameProgressController != nullptr)
    {
        // The bar receives this controller while the pause button is still uninitialised.
        // PauseButtonWidget can answer already, but pauseButtonImage is not set until further
        // down.
        wiring.gameProgressController->Initialize(*this);
    }
    wiring.energyController->Initialize();
    wiring.pauseButton->Initialize();
    wiring.pauseButton->Button().SetScalePressed(true);
    pauseButtonImage = wiring.pauseButton->ForeImage();
    // This handler and the section handler below capture this, so the controller has to outlive
    // whatever raises them. Call Initialize once: a second call would subscribe again and raise
    // pauseClicked twice per click.
    wiring.pauseButton->Clicked().Subscribe([this] { pauseClicked.Raise(); });
    if (wiring.progressTextController != nullptr)
    {
        wiring.progressTextController->Initialize();
    }
    // The threshold also keeps the division below away from zero. A duration of 0.5 s gives a fade
    // of 2 alpha per second.
    if (wiring.overlayDuration > MathUtils::ZERO_THRESHOLD)
    {
        Engine::Color color = wiring.overlay->GetColor();
        color.a = 1.0F;
        wiring.overlay->SetColor(color);
        wiring.overlay->Owner().SetActive(true);
        overlayAlphaPerSecond = 1.0F / wiring.overlayDuration;
        isOverlayDisapppearing = true;
    }
    else
    {
        wiring.overlay->Owner().SetActive(false);
        isOverlayDisapppearing = false;
    }
    levelProgress->ActiveSectionChanged().Subscribe([this](int, int newSectionIndex)
                                                    { HandleActiveSectionChanged(newSectionIndex); });
}

void GameUIController::HandleActiveSectionChanged(int newSectionIndex)
{
    // A negative index stands for no section, and the colours stay as they are.
    if (newSectionIndex < 0)
    {
        return;
    }
    // An index past the last section throws from at() rather than reading beyond the list.
    const Level::LevelSection& section =
        *levelProgress->Level().levelSections.at(static_cast<std::size_t>(newSectionIndex));
    if (pauseButtonImage != nullptr)
    {
        pauseButtonImage->SetColor(section.uIApearanceConfig.sideForeColor);
    }
    if (wiring.progressTextController != nullptr)
    {
        wiring.progressTextController->HandleSectionUpdate(newSectionIndex, section);
    }
}

void GameUIController::PerformUpdate(bool isRunning)
{
    if (wiring.gameProgressController != nullptr)
    {
        wiring.gameProgressController->PerformUpdate(isRunning);
    }
    // The bar and the energy controller are called in pauses too and get the flag to tell the
    // difference; only the overlay fade below stops completely.
    wiring.energyController->PerformUpdate(isRunning);
    if (isRunning && isOverlayDisapppearing)
    {
        Engine::Color color = wiring.overlay->GetColor();
        // Scaled by the frame time, so the fade takes the same time at any frame rate: at 2 alpha
        // per second a 0.02 s frame removes 0.04.
        color.a -= overlayAlphaPerSecond * Owner().OwningScene().Context().clock.DeltaTime();
        if (color.a <= 0.0F)
        {
            // The last step usually overshoots zero, so alpha is pinned there before it is written
            // back, and clearing the flag ends the fade for good.
            color.a = 0.0F;
            wiring.overlay->Owner().SetActive(false);
            isOverlayDisapppearing = false;
        }
        wiring.overlay->SetColor(color);
    }
}

void GameUIController::Show()
{
    CanvasController::Show();
    if (wiring.gameProgressController != nullptr)
    {
        // The bar is told separately, after the canvas itself, so both change together.
        wiring.gameProgressController->SetShown(true);
    }
}

void GameUIController::Hide()
{
    CanvasController::Hide();
    if (wiring.gameProgressController != nullptr)
    {
        wiring.gameProgressController->SetShown(false);
    }
}

const Engine::Widget& GameUIController::PauseButtonWidget() const
{
    // The button's own widget, which stands before the button is initialised.
    const auto* widget = wiring.pauseButton->Owner().GetComponent<Engine::Widget>();
    if (widget == nullptr)
    {
        throw InvalidOperationException("The pause button has no widget.");
    }
    return *widget;
}

} // namespace Korvale::Tavrine::Game::Scene::UI

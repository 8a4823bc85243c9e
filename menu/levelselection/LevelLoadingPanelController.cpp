/*
 * Switches a level card between its plain loading, progress and failure looks. Each public call
 * describes a whole look to ShowParts as three flags, so no part of the previous look stays on by
 * accident. Initialize sets up the bar and the button once and leaves the plain loading look.
 */
#include "menu/levelselection/LevelLoadingPanelController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Menu::LevelSelection
{

using Library::Utils::ExceptionUtils;

LevelLoadingPanelController::LevelLoadingPanelController(Wiring panelWiring)
    : wiring(panelWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.ring, "ring");
    ExceptionUtils::AssertArgumentNotNull(wiring.loadingText, "loadingText");
    ExceptionUtils::AssertArgumentNotNull(wiring.barTrack, "barTrack");
    ExceptionUtils::AssertArgumentNotNull(wiring.barFill, "barFill");
    ExceptionUtils::AssertArgumentNotNull(wiring.failureText, "failureText");
    ExceptionUtils::AssertArgumentNotNull(wiring.backButton, "backButton");
}

void LevelLoadingPanelController::Initialize()
{
    wiring.backButton->Initialize();
    // The fill's type and direction are set once here; ShowProgress later changes only the amount.
    wiring.barFill->SetType(Engine::ImageType::Filled);
    wiring.barFill->SetFillMethod(Engine::FillMethod::Horizontal);
    ShowLoading();
}

void LevelLoadingPanelController::ShowLoading()
{
    ShowParts(true, false, false);
}

// The fraction is handed on unchanged, so the caller keeps it within 0..1.
void LevelLoadingPanelController::ShowProgress(float fraction)
{
    ShowParts(true, true, false);
    wiring.barFill->SetFillAmount(fraction);
}

void LevelLoadingPanelController::ShowFailure()
{
    ShowParts(false, false, true);
}

bool LevelLoadingPanelController::ShowsFailure() const
{
    // Read from the text's own active flag, which ShowParts sets, so there is no second record of
    // the look to keep in step.
    return wiring.failureText->Owner().IsActiveSelf();
}

// Only the track is switched for the bar, not the fill. The back button shares the failure flag,
// so the loading looks offer no way back through it.
void LevelLoadingPanelController::ShowParts(bool loading, bool bar, bool failure)
{
    wiring.ring->SetActive(loading);
    wiring.loadingText->Owner().SetActive(loading);
    wiring.barTrack->Owner().SetActive(bar);
    wiring.failureText->Owner().SetActive(failure);
    wiring.backButton->Owner().SetActive(failure);
}

} // namespace Korvale::Tavrine::Menu::LevelSelection

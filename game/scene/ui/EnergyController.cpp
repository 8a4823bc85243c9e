/*
 * Moves a fill amount towards the player's energy a little each frame and blends three colours
 * when the level's active section changes. Initialize has to succeed first, because it finds the
 * background image and the clock and creates the colour changers that the other methods
 * dereference. After that, control comes in by two ways: the section event sets or starts the
 * colour changes, and PerformUpdate advances them together with the fill. The three changers are
 * the state the two ways share.
 */
#include "game/scene/ui/EnergyController.h"

#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "game/general/LoadedGame.h"
#include "game/general/PlayerStats.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::UI
{
namespace
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

} // namespace

EnergyController::EnergyController(Wiring energyWiring)
    : wiring(energyWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.energyFillImage, "energyFillImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.frameImage, "frameImage");
    // Written as a negated comparison so that NaN is refused too: NaN > 0 is false, whereas a
    // plain test for <= 0 would let it through.
    if (!(wiring.fillSpeed > 0.0F))
    {
        throw ArgumentOutOfRangeException("fillSpeed", "The fill speed has to be above 0.");
    }
    if (!(wiring.fillMinSpeed > 0.0F))
    {
        throw ArgumentOutOfRangeException("fillMinSpeed", "The least fill speed has to be above 0.");
    }
}

void EnergyController::Initialize()
{
    // The background is looked up on the object this component sits on, so the image has to be
    // attached there before this call.
    backgroundImage = Owner().GetComponent<Engine::Image>();
    if (backgroundImage == nullptr)
    {
        throw InvalidOperationException(
            "Unable to initialize the energy bar - its background image is missing.");
    }
    levelProgress = wiring.playedGame->LevelProgressDescription();
    if (levelProgress == nullptr)
    {
        throw InvalidOperationException("Unable to initialize the energy bar - no level is loaded.");
    }
    clock = &Owner().OwningScene().Context().clock;
    wiring.energyFillImage->SetFillAmount(0.0F);
    // The changers are created before the subscription below, since the handler dereferences them
    // without a check.
    backgroundColorChanger.emplace();
    frameColorChanger.emplace();
    energyColorChanger.emplace();
    levelProgress->ActiveSectionChanged().Subscribe(
        [this](int oldSectionIndex, int newSectionIndex)
        { HandleActiveSectionChanged(oldSectionIndex, newSectionIndex); });
}

void EnergyController::HandleActiveSectionChanged(int oldSectionIndex, int newSectionIndex)
{
    // A negative new index means no section is active; the bar then keeps the colours it has.
    if (newSectionIndex < 0)
    {
        return;
    }
    const Level::LevelSection& section =
        *levelProgress->Level().levelSections.at(static_cast<std::size_t>(newSectionIndex));
    const auto& colors = section.uIApearanceConfig;
    // Without an old section there is no colour to fade from, so the first section's colours are
    // set at once.
    if (oldSectionIndex < 0)
    {
        backgroundColorChanger->ChangeImmediate(colors.energyBarBackColor);
        frameColorChanger->ChangeImmediate(colors.energyBarBorderColor);
        energyColorChanger->ChangeImmediate(colors.energyColor);
    }
    else
    {
        const Level::ActivePartDescription* part = levelProgress->CurrentPart();
        // The fade lasts a fixed share of the current part's duration. Without a current part the
        // duration is 0.
        const float duration =
            General::TimingConfig::PRE_PART_COMPL_RATIO * (part != nullptr ? part->duration : 0.0F);
        backgroundColorChanger->StartChange(colors.energyBarBackColor, duration);
        frameColorChanger->StartChange(colors.energyBarBorderColor, duration);
        energyColorChanger->StartChange(colors.energyColor, duration);
    }
    // The colours are written here as well because PerformUpdate writes one only when its changer
    // returns true, and does nothing while the game is not running or the bar is hidden.
    backgroundImage->SetColor(backgroundColorChanger->CurrentColor());
    wiring.frameImage->SetColor(frameColorChanger->CurrentColor());
    wiring.energyFillImage->SetColor(energyColorChanger->CurrentColor());
}

void EnergyController::PerformUpdate(bool isRunning)
{
    // A null background image means that Initialize has not run; the clock and the changers would
    // be missing too.
    if (!isRunning || backgroundImage == nullptr || !Owner().IsActiveInHierarchy())
    {
        return;
    }
    const float deltaTime = clock->DeltaTime();
    const float energy = wiring.playedGame->PlayerStats().Energy();
    const float fill = wiring.energyFillImage->FillAmount();
    const float distance = std::abs(energy - fill);
    if (distance > 0.0F)
    {
        // The speed shrinks with the distance but not below the least speed, so the bar arrives
        // instead of creeping for ever. With fillSpeed 2, fillMinSpeed 0.1 and a frame of 0.02 s,
        // a distance of 0.5 gives a step of 0.02; a distance of 0.01 gives 0.002 rather than
        // 0.0004.
        const float step = std::max(distance * wiring.fillSpeed, wiring.fillMinSpeed) * deltaTime;
        // A step that would reach or pass the energy lands exactly on it, so a long frame cannot
        // make the fill swing around its target. Otherwise the step takes the sign of the
        // difference: from 0.8 towards 0.3 a step of 0.02 leads to 0.78.
        wiring.energyFillImage->SetFillAmount(step >= distance ? energy
                                                               : fill + std::copysign(step, energy - fill));
    }
    if (backgroundColorChanger->PerformUpdate(deltaTime))
    {
        backgroundImage->SetColor(backgroundColorChanger->CurrentColor());
    }
    if (frameColorChanger->PerformUpdate(deltaTime))
    {
        wiring.frameImage->SetColor(frameColorChanger->CurrentColor());
    }
    if (energyColorChanger->PerformUpdate(deltaTime))
    {
        wiring.energyFillImage->SetColor(energyColorChanger->CurrentColor());
    }
}

float EnergyController::FillAmount() const
{
    // This is the amount on display, which lags behind the player's energy while the bar is still
    // moving.
    return wiring.energyFillImage->FillAmount();
}

} // namespace Korvale::Tavrine::Game::Scene::UI

#include "menu/MenuEnvironmentController.h"

#include "engine/render/Camera.h"
#include "game/level/LevelSpecification.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"
#include "menu/MenuAppearanceManager.h"

#include <algorithm>

namespace Korvale::Tavrine::Menu
{
namespace
{

Engine::Color Blend(Engine::Color from, Engine::Color to, float t)
{
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
            from.a + (to.a - from.a) * t};
}

} // namespace

using Library::Utils::ExceptionUtils;

MenuEnvironmentController::MenuEnvironmentController(Settings environmentSettings, Engine::Camera* camera,
                                                     const Engine::IFrameClock& frameClock)
    : settings(environmentSettings)
    , sceneCamera(camera)
    , clock(frameClock)
{
    ExceptionUtils::AssertArgumentNotNull(sceneCamera, "sceneCamera");
    if (!(settings.notesDisappearanceDuration > Library::Utils::MathUtils::ZERO_THRESHOLD))
    {
        throw Library::Utils::ArgumentOutOfRangeException("notesDisappearanceDuration");
    }
}

void MenuEnvironmentController::Initialize()
{
    notesVisibilityChanger.ChangeImmediate(1.0F);
}

void MenuEnvironmentController::PerformUpdate()
{
    notesVisibilityChanger.PerformUpdate(clock);
}

void MenuEnvironmentController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    solidColor = menuAppearanceManager.CurrentLevelSpecification().appearanceConfig.menuBackColor;
    solidBaseColor = solidColor;
    WriteColors();
}

void MenuEnvironmentController::StartTransition()
{
    solidBaseColor = solidColor;
}

void MenuEnvironmentController::UpdateTransition(float relativeProgress,
                                                 const Game::Level::LevelSpecification* target)
{
    ExceptionUtils::AssertArgumentNotNull(target, "target");
    solidColor = Blend(solidBaseColor, target->appearanceConfig.menuBackColor,
                       std::clamp(relativeProgress, 0.0F, 1.0F));
    WriteColors();
}

void MenuEnvironmentController::StartNotesFadeOut()
{
    notesVisibilityChanger.StartChange(0.0F, settings.notesDisappearanceDuration);
}

void MenuEnvironmentController::WriteColors()
{
    sceneCamera->SetBackgroundColor(solidColor);
}

} // namespace Korvale::Tavrine::Menu

/*
 * Fills the lock panel's counts and icons in two steps. Initialize writes the required numbers and
 * stores one met flag per requirement; UpdateAppearance later turns those flags into colours.
 * Initialize must therefore run first, and UpdateAppearance again after any new Initialize for the
 * colours to follow the flags.
 */
#include "menu/levelselection/LockPanelControllerController.h"

#include "common/persistency/model/AggregateModel.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/localization/CultureInfo.h"
#include "library/localization/ILocalizationManager.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Menu::LevelSelection
{

using Library::Scene::UI::ImageButtonController;
namespace
{

// The colour comes in by value, so the caller's config keeps its own alpha. The factor scales that
// alpha instead of replacing it: 0.5 becomes 0.165 for a met requirement and stays 0.5 for an
// unmet one.
Engine::Color Faded(Engine::Color color, bool met)
{
    if (met)
    {
        color.a *= LockPanelControllerController::LIGHT_COLOR_ALPHA_COEF;
    }
    return color;
}

} // namespace

using Library::Utils::ExceptionUtils;

LockPanelControllerController::LockPanelControllerController(Wiring panelWiring)
    : wiring(panelWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.starsCountText, "starsCountText");
    ExceptionUtils::AssertArgumentNotNull(wiring.badgesCountText, "badgesCountText");
    ExceptionUtils::AssertArgumentNotNull(wiring.diamondsCountText, "diamondsCountText");
    ExceptionUtils::AssertArgumentNotNull(wiring.starIcon, "starIcon");
    ExceptionUtils::AssertArgumentNotNull(wiring.badgeIcon, "badgeIcon");
    ExceptionUtils::AssertArgumentNotNull(wiring.diamondIcon, "diamondIcon");
}

void LockPanelControllerController::Initialize(
    const Game::Level::LevelSpecification::Requirements* lockedRequirements,
    const Common::Persistency::Model::AggregateModel& aggregateModel,
    const Library::Localization::ILocalizationManager& localization)
{
    // Looked up on the owning object, so the image button must already be attached there when this
    // runs.
    button = Owner().GetComponent<Library::Scene::UI::ImageButtonController>();
    if (button == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The lock panel " + Owner().Name() +
                                                        " has no image button.");
    }
    button->Initialize();
    button->SetInteractable(false);
    // Without requirements the zeroed copy lets the code below run unchanged: the texts show 0 and
    // any total of 0 or more counts as met.
    const Game::Level::LevelSpecification::Requirements requirements =
        lockedRequirements != nullptr ? *lockedRequirements : Game::Level::LevelSpecification::Requirements{};
    const auto& culture = localization.CurrentCulture();
    wiring.starsCountText->SetText(culture.FormatInteger(requirements.starsCount));
    wiring.badgesCountText->SetText(culture.FormatInteger(requirements.badgesCount));
    wiring.diamondsCountText->SetText(culture.FormatInteger(requirements.diamondsCount));
    // Reaching the number exactly is enough: 30 stars meet a requirement of 30, 29 do not. The
    // flags are a snapshot, so totals that change later need another Initialize.
    starReqMet = aggregateModel.TotalStarsCount() >= requirements.starsCount;
    badgeReqMet = aggregateModel.TotalBadgesCount() >= requirements.badgesCount;
    diamondReqMet = aggregateModel.TotalDiamondsCount() >= requirements.diamondsCount;
}

void LockPanelControllerController::UpdateAppearance(
    const Game::Level::LevelSpecification::AppearanceConfig& appearanceConfig,
    std::shared_ptr<Engine::Material> uiMaterial)
{
    // Going through Button() makes a call before Initialize throw here, before any colour is
    // changed.
    Button().UpdateMaterial(std::move(uiMaterial));
    // Each colour starts again from the config, so repeated calls do not fade a met requirement
    // further.
    wiring.starIcon->SetColor(Faded(appearanceConfig.prizesColor, starReqMet));
    wiring.badgeIcon->SetColor(Faded(appearanceConfig.prizesColor, badgeReqMet));
    wiring.diamondIcon->SetColor(Faded(appearanceConfig.prizesColor, diamondReqMet));
    wiring.starsCountText->SetColor(Faded(appearanceConfig.textColor, starReqMet));
    wiring.badgesCountText->SetColor(Faded(appearanceConfig.textColor, badgeReqMet));
    wiring.diamondsCountText->SetColor(Faded(appearanceConfig.textColor, diamondReqMet));
}

Library::Scene::UI::ImageButtonController& LockPanelControllerController::Button() const
{
    if (button == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The lock panel " + Owner().Name() +
                                                        " is not initialized.");
    }
    return *button;
}

} // namespace Korvale::Tavrine::Menu::LevelSelection

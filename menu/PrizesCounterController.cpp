/*
 * Writes three totals into three texts and tints the texts and their icons. The constructor checks
 * each pointer, so the other methods use them without a test. Initialize reads the totals at the
 * moment of the call and keeps no hold on the model, so a later change in it shows only after
 * another call. UpdateAppearance touches colours alone and leaves the written counts as they are.
 */
#include "menu/PrizesCounterController.h"

#include "common/persistency/model/AggregateModel.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/localization/CultureInfo.h"
#include "library/localization/ILocalizationManager.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Menu
{

using Library::Utils::ExceptionUtils;

PrizesCounterController::PrizesCounterController(Wiring counterWiring)
    : wiring(counterWiring)
{
    // The order of these checks decides which name is reported: with starsCountText and starImage
    // both null, the failure names starsCountText.
    ExceptionUtils::AssertArgumentNotNull(wiring.starsCountText, "starsCountText");
    ExceptionUtils::AssertArgumentNotNull(wiring.badgesCountText, "badgesCountText");
    ExceptionUtils::AssertArgumentNotNull(wiring.diamondsCountText, "diamondsCountText");
    ExceptionUtils::AssertArgumentNotNull(wiring.starImage, "starImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.badgeImage, "badgeImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.diamondImage, "diamondImage");
}

void PrizesCounterController::Initialize(const Common::Persistency::Model::AggregateModel& aggregateModel,
                                         const Library::Localization::ILocalizationManager& localization)
{
    // One culture formats the three numbers, so they share a single number style.
    const auto& culture = localization.CurrentCulture();
    wiring.starsCountText->SetText(culture.FormatInteger(aggregateModel.TotalStarsCount()));
    wiring.badgesCountText->SetText(culture.FormatInteger(aggregateModel.TotalBadgesCount()));
    wiring.diamondsCountText->SetText(culture.FormatInteger(aggregateModel.TotalDiamondsCount()));
}

void PrizesCounterController::UpdateAppearance(
    const Game::Level::LevelSpecification::AppearanceConfig& appearanceConfig)
{
    for (Engine::Image* icon : {wiring.starImage, wiring.badgeImage, wiring.diamondImage})
    {
        icon->SetColor(appearanceConfig.prizesColor);
    }
    for (Engine::Text* text : {wiring.starsCountText, wiring.badgesCountText, wiring.diamondsCountText})
    {
        text->SetColor(appearanceConfig.textColor);
    }
}

} // namespace Korvale::Tavrine::Menu

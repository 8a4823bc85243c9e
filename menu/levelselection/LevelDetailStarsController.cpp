/*
 * Shows a count of earned stars by enabling one of the two images at each place, the full or the
 * empty one. The constructor rejects missing images, so the later loops use the pointers without
 * checking them.
 */
#include "menu/levelselection/LevelDetailStarsController.h"

#include "engine/ui/Image.h"
#include "library/utils/ExceptionUtils.h"

#include <string>

namespace Korvale::Tavrine::Menu::LevelSelection
{

using Library::Utils::ExceptionUtils;

LevelDetailStarsController::LevelDetailStarsController(Wiring starsWiring)
    : wiring(starsWiring)
{
    for (std::size_t i = 0; i < MAX_STARS; ++i)
    {
        // The names count from 1, so a missing stars[0] is reported as "star1".
        ExceptionUtils::AssertArgumentNotNull(wiring.stars[i], "star" + std::to_string(i + 1));
        ExceptionUtils::AssertArgumentNotNull(wiring.fullStars[i], "fullStar" + std::to_string(i + 1));
    }
}

void LevelDetailStarsController::SetStarsCount(int value)
{
    // Checked before anything is stored, so a rejected count leaves the old count and images as
    // they were.
    if (value < 0 || value > MAX_STARS)
    {
        throw Library::Utils::ArgumentOutOfRangeException("starsCount");
    }
    starsCount = value;
    for (int i = 0; i < MAX_STARS; ++i)
    {
        // With a count of 2, places 0 and 1 enable their full image and place 2 its empty one.
        const bool earned = i < starsCount;
        wiring.fullStars[static_cast<std::size_t>(i)]->SetEnabled(earned);
        wiring.stars[static_cast<std::size_t>(i)]->SetEnabled(!earned);
    }
}

void LevelDetailStarsController::UpdateColor(Engine::Color color)
{
    // Both sets are coloured, hidden images included, so a later change of count needs no new
    // colouring.
    for (std::size_t i = 0; i < MAX_STARS; ++i)
    {
        wiring.stars[i]->SetColor(color);
        wiring.fullStars[i]->SetColor(color);
    }
}

} // namespace Korvale::Tavrine::Menu::LevelSelection

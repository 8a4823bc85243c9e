/*
 * Writes the section number into the text on its own object. Initialize must run before the first
 * HandleSectionUpdate, which uses the text it found without checking it again. Each update formats
 * two numbers into kept strings, joins them in a third and hands that to the text.
 */
#include "game/scene/ui/ProgressTextController.h"

#include "common/ui/IHudTexts.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "library/utils/ExceptionUtils.h"

#include <string_view>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

namespace
{

// Room for two numbers of any level and the separator.
constexpr std::size_t NUMBER_CAPACITY = 16;

} // namespace

ProgressTextController::ProgressTextController(const Common::UI::IHudTexts* hudTexts,
                                               const General::LoadedGame* game)
    : texts(hudTexts)
    , playedGame(game)
{
    ExceptionUtils::AssertArgumentNotNull(texts, "texts");
    ExceptionUtils::AssertArgumentNotNull(playedGame, "playedGame");
    number.reserve(NUMBER_CAPACITY);
    count.reserve(NUMBER_CAPACITY);
    // Both numbers at their full 16 characters and the three of the separator make 35, within the
    // 48 reserved.
    label.reserve(3 * NUMBER_CAPACITY);
}

void ProgressTextController::Initialize()
{
    progressText = Owner().GetComponent<Engine::Text>();
    if (progressText == nullptr)
    {
        throw InvalidOperationException("Unable to initialize the section number - its text is missing.");
    }
    progressText->SetText("");
}

void ProgressTextController::HandleSectionUpdate(int sectionIndex, const Level::LevelSection& levelSection)
{
    progressText->SetColor(levelSection.uIApearanceConfig.sideForeColor);
    const auto& level = playedGame->LevelDefinition();
    // Indices start at 0 and the shown numbers at 1: index 1 of 4 sections reads "2 / 4".
    texts->FormatCount(sectionIndex + 1, number);
    // With no level definition the count is written as 0.
    texts->FormatCount(level != nullptr ? static_cast<int>(level->levelSections.size()) : 0, count);
    // "{0} / {1}", filled in place.
    label.assign(number);
    label.append(" / ");
    label.append(count);
    progressText->SetText(label);
}

} // namespace Korvale::Tavrine::Game::Scene::UI

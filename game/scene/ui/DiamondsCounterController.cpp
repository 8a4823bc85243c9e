/*
 * Shows a number taken from the game at the moment UpdateCount is called; nothing here watches for
 * changes, so the caller has to ask again when the count may have changed. Colours are set
 * separately through Initialize, and neither call depends on the other having run.
 */
#include "game/scene/ui/DiamondsCounterController.h"

#include "common/ui/IHudTexts.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::IHudTexts;

using Library::Utils::ExceptionUtils;

DiamondsCounterController::DiamondsCounterController(Engine::Text* countText, Engine::Image* image,
                                                     const IHudTexts* hudTexts,
                                                     const General::LoadedGame* game)
    : playedGame(game)
    , diamondsCountText(countText)
    , diamondImage(image)
    , texts(hudTexts)
{
    // These checks let the other methods use the pointers directly; the objects are borrowed and
    // must outlive the counter.
    ExceptionUtils::AssertArgumentNotNull(diamondsCountText, "diamondsCountText");
    ExceptionUtils::AssertArgumentNotNull(diamondImage, "diamondImage");
    ExceptionUtils::AssertArgumentNotNull(texts, "texts");
    ExceptionUtils::AssertArgumentNotNull(playedGame, "playedGame");
}

void DiamondsCounterController::Initialize(
    const Level::LevelSpecification::AppearanceConfig* appearanceConfig)
{
    InitializeAppearance(appearanceConfig);
}

void DiamondsCounterController::InitializeAppearance(
    const Level::LevelSpecification::AppearanceConfig* appearanceConfig)
{
    ExceptionUtils::AssertArgumentNotNull(appearanceConfig, "appearanceConfig");
    diamondImage->SetColor(appearanceConfig->prizesColor);
    diamondsCountText->SetColor(appearanceConfig->textColor);
}

void DiamondsCounterController::UpdateCount()
{
    // Both can be null: without level info the counter is hidden, and missing progress counts as
    // zero, which hides it too.
    const Level::LevelInfo* levelInfo = playedGame->LevelInfo();
    const Level::LevelProgressDescription* levelProgress = playedGame->LevelProgressDescription();
    const int count = levelProgress != nullptr ? levelProgress->CollectedDiamondsCount() : 0;
    // Three diamonds on an ordinary level show the counter; the same three on a Tutorial level, or
    // a count of zero, hide it.
    const bool shown =
        levelInfo != nullptr && levelInfo->Type() != Level::LevelInfo::LevelType::Tutorial && count > 0;
    Owner().SetActive(shown);
    // While hidden, the text keeps its old value, which is replaced before it can be seen again.
    if (shown)
    {
        // The string is a member, so its storage can be reused from one update to the next.
        texts->FormatCount(count, countText);
        diamondsCountText->SetText(countText);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::UI

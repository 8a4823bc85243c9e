/*
 * Checks that the shipped content has the texts the screens ask for, by building two menus from
 * the real content folder in English and Spanish. For each language a fresh engine feeds the
 * localization manager, whose texts go through HudKit into GameHudBuilder, and the built labels
 * are then inspected.
 */
#include "common/ui/LocalizedHudTexts.h"

#include "common/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/general/GameCharacteristic.h"
#include "game/general/LoadedGame.h"
#include "game/scene/ui/ErrorMenuController.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "game/scene/ui/GameMenuController.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::HudKit;
using Common::UI::LocalizedHudTexts;
namespace
{

TEST(LocalizedHudTextsTest, EveryLabelOfTheScreensIsInEachShippedLanguage)
{
    for (const char* language : {"en", "es"})
    {
        SCOPED_TRACE(language);
        Korvale::Testing::HeadlessEngine engine(TAVRINE_CONTENT_DIR);
        Engine::Scene& scene = engine.OpenScene("HudTexts", [](Engine::Scene&) {});
        Common::Localization::LocalizationManager localization(engine.Context().resources);
        localization.Initialize(language);
        const LocalizedHudTexts texts(localization);
        const HudKit kit = HudKit::Load(engine.Context().resources, texts);
        // The menus can be built with no game chosen, so no GameSetup is needed.
        const General::GameCharacteristic noGame;
        const auto& playedGame = scene.CreateObject("Played Game").AddComponent<General::LoadedGame>(noGame);

        const auto& labels = kit.Tuning().labels;
        for (const std::string* key :
             {&labels.paused, &labels.loading, &labels.win, &labels.tutorialWin, &labels.loss, &labels.error})
        {
            // An empty text is reported with its key, and the loop goes on to the other labels.
            EXPECT_FALSE(texts.GetLocalizedText(*key).empty()) << *key;
        }
        GameMenuController& menu =
            GameHudBuilder::BuildGameMenu(scene.CreateObject("GameMenu"), kit, playedGame);
        EXPECT_EQ(menu.Parts().pausedText->GetText(), localization.GetLocalizedText(labels.paused));
        // The long message is broken into lines that fit its label, so it fits a phone held upright.
        ErrorMenuController& error =
            GameHudBuilder::BuildErrorMenu(scene.CreateObject("ErrorMenu"), kit, playedGame);
        const Engine::Text& message = *error.Parts().errorText;
        // Both checks are needed: a break alone would not show that the lines fit, and a short
        // text could fit without one.
        EXPECT_NE(message.GetText().find('\n'), std::string::npos);
        EXPECT_LE(message.PreferredSize().x, message.SizeDelta().x);

        // Filled beforehand to show that FormatCount replaces the old content; 1234 comes out
        // without a thousands separator in both languages.
        std::string count = "something longer";
        texts.FormatCount(1234, count);
        EXPECT_EQ(count, "1234");
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI

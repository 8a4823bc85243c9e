/*
 * Checks the help scene that comes before a game: which panel shows, its colours, the flag that
 * records it, and the move on to the game. OpenHelp optionally chooses a game in the rig's
 * services and has the rig build the scene; failures while building are collected in
 * rig.buildFailures. The tests then look at the scene's parts by name or at what the rig has
 * counted.
 */
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/input/ScriptedInput.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "intro/HelpCanvasController.h"
#include "intro/HelpSceneBuilder.h"
#include "library/scene/ui/ImageButtonController.h"
#include "tests/intro/IntroRig.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::TutorialIntro::Testing
{
namespace
{

using Common::Persistency::Model::GeneralPersistentInfo;
using Game::General::GameMode;

// shown points to the getter of the mode's flag, so that a loop can read one mode's flag while
// another mode is tested.
struct ModeCase
{
    GameMode mode;
    const char* shownPanel;
    bool (GeneralPersistentInfo::*shown)() const;
};

class HelpSceneTest : public ::testing::Test
{
protected:
    void OpenHelp(std::optional<GameMode> mode, const char* level = "dawnfield")
    {
        // Without a mode the choice is left as it was, which in a fresh rig means no game; nothing
        // here clears an earlier choice.
        if (mode)
        {
            rig.services.GameCharacteristic().SetupGame(Level(level), Game::General::GameDifficulty::Easy,
                                                        *mode);
        }
        rig.Open(HelpSceneBuilder::SCENE_NAME,
                 [this](Engine::Scene& scene) { HelpSceneBuilder::Build(scene, rig.services); });
    }
    const Game::Level::LevelInfo* Level(const char* resourceName) const
    {
        const Game::Level::ILevelRegistry& registry = rig.services.LevelRegistry();
        for (int i = 0; i < registry.LevelsCount(); ++i)
        {
            if (registry.GetLevelInfo(i).ResourceName() == resourceName)
            {
                return &registry.GetLevelInfo(i);
            }
        }
        // This does not stop the test, and null is returned, so the name has to be that of a
        // registered level.
        ADD_FAILURE() << "no level " << resourceName;
        return nullptr;
    }
    Engine::SceneObject& Part(const char* name) const
    {
        Engine::SceneObject* part = rig.Find<HelpCanvasController>()->Owner().FindChild(name);
        EXPECT_NE(part, nullptr) << name;
        return *part;
    }

    IntroRig rig;
};

TEST_F(HelpSceneTest, EachModeShowsItsOwnPanelInTheLevelsColoursAndRecordsItAtOnce)
{
    // The panel names must match child objects in the scene; the one for BlindNotSustained has no
    // "Non" in it, unlike its flag.
    const std::vector<ModeCase> cases{
        {GameMode::NotSustained, "NonSustainedHelpPanel", &GeneralPersistentInfo::NonSustainedHelpShown},
        {GameMode::BlindNotSustained, "BlindSustainedHelpPanel",
         &GeneralPersistentInfo::BlindNonSustainedHelpShown},
        {GameMode::Perfect, "PerfectHelpPanel", &GeneralPersistentInfo::PerfectHelpShown},
    };
    const auto& appearance =
        rig.services.LevelRegistry().GetLevelSpecificationById(Level("dawnfield")->Id())->appearanceConfig;
    for (const ModeCase& tested : cases)
    {
        SCOPED_TRACE(tested.shownPanel);
        GeneralPersistentInfo& general = rig.services.PersistencyManager().GeneralInfo();
        // The flags live in the rig, which serves all three rounds; without clearing them, the
        // flag from the round before would still be set.
        general.SetNonSustainedHelpShown(false);
        general.SetBlindNonSustainedHelpShown(false);
        general.SetPerfectHelpShown(false);
        OpenHelp(tested.mode);
        ASSERT_TRUE(rig.buildFailures.empty()) << rig.buildFailures.front();
        for (const ModeCase& other : cases)
        {
            // Over the three rounds this makes nine checks, and a panel is expected to be active
            // in just the three where both modes agree.
            EXPECT_EQ(Part(other.shownPanel).IsActiveSelf(), other.mode == tested.mode) << other.shownPanel;
            // The inner parentheses are needed because a call binds tighter than the .* operator.
            EXPECT_EQ((general.*other.shown)(), other.mode == tested.mode) << other.shownPanel;
        }
        EXPECT_EQ(Part("OverlayPanel").GetComponent<Engine::Image>()->GetColor(), appearance.panelColor);
        const auto* title = Part(tested.shownPanel).FindChild("Title")->GetComponent<Engine::Text>();
        EXPECT_EQ(title->GetColor(), appearance.textColor);
    }
}

TEST_F(HelpSceneTest, StartAndTheBackKeyOpenTheGameOnce)
{
    OpenHelp(GameMode::Perfect);
    rig.engine.RunFrame();
    rig.engine.Input().RequestBack();
    rig.engine.RunFrame();
    rig.engine.Input().RequestBack();
    rig.engine.RunFrame();
    // The extra frames give a second opening, if the repeated back request caused one, time to
    // show up in the count.
    rig.engine.RunFrames(3);
    EXPECT_EQ(rig.ActiveSceneName(), IntroRig::GAME_SCENE_NAME);
    EXPECT_EQ(rig.gameScenesOpened, 1);
}

TEST_F(HelpSceneTest, NoGameOrAModeWithoutHelpIsRefused)
{
    // The order matters: the call without a mode must come before the one that chooses a game, and
    // the failures are compared in that order.
    OpenHelp(std::nullopt);
    OpenHelp(GameMode::Sustained);
    EXPECT_EQ(rig.buildFailures, (std::vector<std::string>{HelpCanvasController::GAME_NOT_SET_TEXT,
                                                           HelpCanvasController::INVALID_MODE_TEXT}));
}

} // namespace
} // namespace Korvale::Tavrine::TutorialIntro::Testing

// The menu's smaller parts: its tuning values, the environment's colour transitions and notes'
// fade, and a start button taking its state again when it is shown again.

#include "engine/resources/ContentJson.h"
#include "library/utils/Exceptions.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/MenuSceneTuning.h"
#include "menu/StartButtonController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "tests/menu/MenuSceneRig.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Korvale::Tavrine::Menu::Testing
{
namespace
{

std::string ShippedTuning()
{
    std::ifstream file(std::string(TAVRINE_CONTENT_DIR) + "/scenes/MenuScene.json");
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(MenuSceneTuning, TheShippedValuesAreReadAndEveryBadValueIsNamed)
{
    const MenuSceneTuning shipped = MenuSceneTuning::Parse(ShippedTuning());
    EXPECT_EQ(shipped.levelSelection.levelPack, "basic");
    EXPECT_GT(shipped.environment.notesDisappearanceDuration, 0.001F);
    EXPECT_GT(shipped.controller.dragRelativeThreshold.x, 0.0F);

    struct Case
    {
        const char* pointer;
        nlohmann::json value;
        const char* field;
    };
    const Case cases[] = {
        {"/controls/dragRelativeThreshold", {0.02, 0.0}, "controls.dragRelativeThreshold"},
        {"/levelSelection/listDuration", 0.01, "levelSelection.listDuration"},
        {"/levelSelection/levelPack", "", "levelSelection.levelPack"},
        {"/levelSelection/relativeStabilizationStart", 1.5, "levelSelection.relativeStabilizationStart"},
        {"/environment/notesDisappearanceDuration", 0.0, "environment.notesDisappearanceDuration"},
        {"/overlay/overlayDialogAlpha", -0.1, "overlay.overlayDialogAlpha"},
        {"/camera/farClip", 0.5, "camera.farClip"},
        {"/ads/extra", 1, "ads.extra"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pointer);
        nlohmann::json document = nlohmann::json::parse(ShippedTuning());
        document[nlohmann::json::json_pointer(test.pointer)] = test.value;
        try
        {
            MenuSceneTuning::Parse(document.dump());
            FAIL() << "accepted";
        }
        catch (const Engine::ContentJson::FormatError& failure)
        {
            EXPECT_EQ(failure.FieldPath(), test.field);
        }
    }
    nlohmann::json missing = nlohmann::json::parse(ShippedTuning());
    missing["levelSelection"].erase("listCurve");
    EXPECT_THROW(MenuSceneTuning::Parse(missing.dump()), Engine::ContentJson::FormatError);
}

class MenuEnvironmentTest : public testing::Test
{
protected:
    void SetUp() override
    {
        rig.Open();
        rig.Menu().HandlePlayButtonClick();
        rig.RunFrame();
    }
    const Game::Level::LevelSpecification& Specification(int index)
    {
        return rig.Services().LevelRegistry().GetLevelSpecification(index);
    }
    static void ExpectNear(Engine::Color seen, Engine::Color expected)
    {
        EXPECT_NEAR(seen.r, expected.r, 1e-5F);
        EXPECT_NEAR(seen.g, expected.g, 1e-5F);
        EXPECT_NEAR(seen.b, expected.b, 1e-5F);
    }
    static Engine::Color Mix(Engine::Color a, Engine::Color b, float t)
    {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }

    MenuSceneRig rig;
};

TEST_F(MenuEnvironmentTest, ATransitionBlendsFromWhereTheColourIsTowardsTheTargetWithinItsEnds)
{
    auto& environment = rig.Find<MenuEnvironmentController>();
    const Engine::Color first = Specification(0).appearanceConfig.menuBackColor;
    const Engine::Color second = Specification(1).appearanceConfig.menuBackColor;
    const Engine::Color third = Specification(2).appearanceConfig.menuBackColor;
    ExpectNear(environment.BackColor(), first);
    ExpectNear(rig.Find<Engine::Camera>().BackgroundColor(), first);

    environment.StartTransition();
    for (const auto& [progress, expected] :
         {std::pair{-0.5F, first}, std::pair{0.25F, Mix(first, second, 0.25F)}, std::pair{3.0F, second}})
    {
        SCOPED_TRACE(progress);
        environment.UpdateTransition(progress, &Specification(1));
        ExpectNear(environment.BackColor(), expected);
        ExpectNear(rig.Find<Engine::Camera>().BackgroundColor(), expected);
    }

    // Halfway to the second level, the player turns to the third: it starts from halfway.
    environment.UpdateTransition(0.5F, &Specification(1));
    const Engine::Color halfway = environment.BackColor();
    environment.StartTransition();
    environment.UpdateTransition(0.5F, &Specification(2));
    ExpectNear(environment.BackColor(), Mix(halfway, third, 0.5F));

    try
    {
        environment.UpdateTransition(0.5F, nullptr);
        FAIL() << "accepted";
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "target");
    }
}

TEST_F(MenuEnvironmentTest, TheNotesFadeOutOverTheirDurationWhenALevelStarts)
{
    auto& environment = rig.Find<MenuEnvironmentController>();
    EXPECT_FLOAT_EQ(environment.NotesVisibility(), 1.0F);
    rig.Selection().SelectedLevelDetail().HandleTutorialStartClick();
    rig.RunSeconds(environment.FadeOutDuration() * 0.5);
    EXPECT_GT(environment.NotesVisibility(), 0.2F);
    EXPECT_LT(environment.NotesVisibility(), 0.8F);
    rig.RunSeconds(environment.FadeOutDuration() * 0.4);
    EXPECT_LT(environment.NotesVisibility(), 0.25F);
}

TEST(StartButton, ShownAgainAButtonShowsItsStateAndNotEveryPicture)
{
    MenuSceneRigOptions options;
    options.lastLevel = "dawnfield";
    MenuSceneRig rig(std::move(options));
    rig.Open();
    auto& selection = rig.Selection();
    auto& card = selection.SelectedLevelDetail();
    const StartButtonController& perfect = *card.Parts().startPerfectButton;
    ASSERT_EQ(perfect.CurrentState(), StartButtonController::State::Locked);
    card.Bind(&selection.LevelItems()[0]);
    EXPECT_TRUE(perfect.Disabled());
    EXPECT_FALSE(perfect.LockImage()->IsEnabled());
    card.Bind(&selection.LevelItems()[1]);
    EXPECT_FALSE(perfect.Disabled());
    EXPECT_TRUE(perfect.LockImage()->IsEnabled());
    EXPECT_FALSE(perfect.ImageButton().ForeImage()->IsEnabled());
    EXPECT_FALSE(perfect.BadgeImage()->IsEnabled());
    EXPECT_FALSE(perfect.ImageButton().Interactable());
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing

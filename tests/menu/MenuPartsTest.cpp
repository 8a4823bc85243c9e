// The menu's smaller parts: its tuning values and a start button taking its state again when it is
// shown again.

#include "engine/resources/ContentJson.h"
#include "library/utils/Exceptions.h"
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

// A file that cannot be opened leaves the text empty, so a wrong content directory shows up as a
// parse failure in the tests.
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
    EXPECT_GT(shipped.environment.environment.notesDisappearanceDuration, 0.001F);
    EXPECT_GT(shipped.controller.dragRelativeThreshold.x, 0.0F);
    EXPECT_GT(shipped.environment.noteBarPoolCapacity, 0);
    EXPECT_LT(shipped.environment.noteBar.fadeStartZ, shipped.environment.noteBar.fadeEndZ);

    struct Case
    {
        // Where the bad value is written, as a JSON pointer with slashes. The failure must name
        // the same place as a dotted path, held in field.
        const char* pointer;
        nlohmann::json value;
        const char* field;
    };
    // A braced pair of numbers becomes a JSON array, so {0.02, -0.1} is written as [0.02, -0.1].
    const Case cases[] = {
        {"/controls/dragRelativeThreshold", {0.0, 0.0}, "controls.dragRelativeThreshold"},
        {"/controls/dragRelativeThreshold", {0.02, -0.1}, "controls.dragRelativeThreshold"},
        {"/levelSelection/listDuration", 0.01, "levelSelection.listDuration"},
        {"/levelSelection/levelPack", "", "levelSelection.levelPack"},
        {"/levelSelection/relativeStabilizationStart", 1.5, "levelSelection.relativeStabilizationStart"},
        {"/environment/notesDisappearanceDuration", 0.0, "environment.notesDisappearanceDuration"},
        {"/environment/gradientAnchor", 6, "environment.gradientAnchor"},
        {"/environment/leftBarReleasePeriod", -1.0, "environment.leftBarReleasePeriod"},
        {"/environment/noteBaseCamDistance", 0.0, "environment.noteBaseCamDistance"},
        {"/noteBar/fadeEndZ", 10.0, "noteBar.fadeEndZ"},
        {"/noteBar/poolCapacity", -1, "noteBar.poolCapacity"},
        {"/noteBar/mass", 0.0, "noteBar.mass"},
        {"/overlay/overlayDialogAlpha", -0.1, "overlay.overlayDialogAlpha"},
        {"/camera/farClip", 0.5, "camera.farClip"},
        {"/ads/extra", 1, "ads.extra"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.pointer);
        // Parsed afresh for each row, so the document holds a single bad value and the reported
        // path can only be about that one.
        nlohmann::json document = nlohmann::json::parse(ShippedTuning());
        // Writing through a pointer adds a member that is not there yet, which is how a row can
        // test an unknown key as well as a bad value.
        document[nlohmann::json::json_pointer(test.pointer)] = test.value;
        try
        {
            MenuSceneTuning::Parse(document.dump());
            // Ends the whole test at the first value that is accepted, whereas a wrong path below
            // is only noted and the remaining rows still run.
            FAIL() << "accepted";
        }
        catch (const Engine::ContentJson::FormatError& failure)
        {
            EXPECT_EQ(failure.FieldPath(), test.field);
        }
    }
    // A missing key must be refused too, not filled with a default.
    nlohmann::json missing = nlohmann::json::parse(ShippedTuning());
    missing["levelSelection"].erase("listCurve");
    EXPECT_THROW(MenuSceneTuning::Parse(missing.dump()), Engine::ContentJson::FormatError);
}

TEST(StartButton, ShownAgainAButtonShowsItsStateAndNotEveryPicture)
{
    MenuSceneRigOptions options;
    options.lastLevel = "dawnfield";
    // The options hold a unique_ptr and cannot be copied, so they are moved in.
    MenuSceneRig rig(std::move(options));
    rig.Open();
    auto& selection = rig.Selection();
    auto& card = selection.SelectedLevelDetail();
    // The card keeps the same button when it is bound to another level, so this reference follows
    // it through both bindings.
    const StartButtonController& perfect = *card.Parts().startPerfectButton;
    ASSERT_EQ(perfect.CurrentState(), StartButtonController::State::Locked);
    // The first level disables the button, which must also hide the lock picture left from the
    // locked state.
    card.Bind(&selection.LevelItems()[0]);
    EXPECT_TRUE(perfect.Disabled());
    EXPECT_FALSE(perfect.LockImage()->IsEnabled());
    // Binding the second level shows the button again as locked: the lock is the only one of the
    // three pictures checked that may be on, and the button must not take presses.
    card.Bind(&selection.LevelItems()[1]);
    EXPECT_FALSE(perfect.Disabled());
    EXPECT_TRUE(perfect.LockImage()->IsEnabled());
    EXPECT_FALSE(perfect.ImageButton().ForeImage()->IsEnabled());
    EXPECT_FALSE(perfect.BadgeImage()->IsEnabled());
    EXPECT_FALSE(perfect.ImageButton().Interactable());
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing

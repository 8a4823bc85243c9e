/*
 * Checks that a level started from the menu opens only once its content has arrived, and what the
 * menu shows while it waits or when the content fails. ArrivingLevels notes each folder asked for
 * and hands out a package that the test holds as well, so the test moves the loading along by
 * reporting progress, readiness or failure on it. The fixture opens the menu's level selection on
 * one level; StartDawnfield() must run before `last` is used, as the request creates it.
 */
#include "engine/resources/IContentPackages.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/scene/ui/TextButtonController.h"
#include "menu/MenuScreensBuilder.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "menu/levelselection/LevelLoadingPanelController.h"
#include "tests/menu/MenuSceneRig.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Menu::Testing
{
namespace
{

using LevelSelection::LevelLoadingPanelController;

// Levels whose content comes from afar, as on a page: every folder asked for arrives only as the
// test reports.
class ArrivingLevels final : public Engine::IContentPackages
{
public:
    // Each request makes a new package and replaces `last`, so after a second start the test
    // steers the new attempt and no longer the old one.
    std::shared_ptr<const Engine::ContentPackage> Request(std::string_view folder) override
    {
        requests.emplace_back(folder);
        last = std::make_shared<Engine::ContentPackage>(std::string(folder));
        return last;
    }
    std::vector<std::string> requests;
    std::shared_ptr<Engine::ContentPackage> last;
};

class LevelContentLoadingTest : public ::testing::Test
{
protected:
    LevelContentLoadingTest()
    {
        MenuSceneRigOptions options;
        options.lastLevel = "dawnfield";
        auto made = std::make_unique<ArrivingLevels>();
        // The plain pointer is taken before ownership moves into the options; it may be used only
        // while the rig keeps the object alive.
        levels = made.get();
        options.packages = std::move(made);
        rig = std::make_unique<MenuSceneRig>(std::move(options));
        rig->Open();
        rig->Menu().HandlePlayButtonClick();
        rig->RunFrame();
    }

    void StartDawnfield()
    {
        rig->Selection().SelectedLevelDetail().HandleSustainedStartClick();
        rig->RunFrame();
    }
    // Fetched anew on each call, so it follows whichever card is selected at that moment.
    const LevelLoadingPanelController::Wiring& Look()
    {
        return rig->Selection().SelectedLevelDetail().Parts().loadingLook->Parts();
    }
    static bool Shown(const Engine::Component* part) { return part->Owner().IsActiveSelf(); }

    ArrivingLevels* levels = nullptr;
    std::unique_ptr<MenuSceneRig> rig;
};

TEST_F(LevelContentLoadingTest, TheLevelOpensOnlyOnceItsContentHasArrivedWithTheBarFollowingIt)
{
    StartDawnfield();
    EXPECT_EQ(levels->requests, std::vector<std::string>{"Levels/basic/dawnfield"});
    ASSERT_TRUE(rig->Selection().IsLoading());
    EXPECT_TRUE(Shown(Look().loadingText));
    EXPECT_TRUE(Shown(Look().barTrack));
    EXPECT_FALSE(Shown(Look().failureText));
    EXPECT_FLOAT_EQ(Look().barFill->FillAmount(), 0.0F);

    for (const float fraction : {0.25F, 0.6F})
    {
        levels->last->ReportProgress(fraction);
        // The bar takes over a reported fraction during a frame, so one has to run before it is
        // read.
        rig->RunFrame();
        EXPECT_FLOAT_EQ(Look().barFill->FillAmount(), fraction);
    }
    // Nothing leaves the menu while the content arrives, not the back key either.
    rig->PressBack();
    // Longer than the 2 s in which the menu must leave once the content is ready, so a start that
    // did not wait would show here.
    rig->RunSeconds(3.0);
    EXPECT_TRUE(rig->InMenu());
    EXPECT_TRUE(rig->Selection().IsLoading());
    EXPECT_TRUE(rig->Audio().globalMutes.empty()) << "the menu began to fade out";

    levels->last->MarkReady();
    ASSERT_TRUE(rig->RunUntil([this] { return !rig->InMenu(); }, 2.0));
    EXPECT_EQ(rig->ActiveScene().Name(), MenuSceneRig::GAME_SCENE_NAME);
    // Waiting and the back key must not have asked for the folder a second time.
    EXPECT_EQ(levels->requests.size(), 1U);
}

TEST_F(LevelContentLoadingTest, ContentThatCannotComeIsToldAndTheWayBackLeadsToTheCard)
{
    // Both ways back run on the same rig, so the second round also shows that a level can be
    // started again after a failure.
    const struct
    {
        const char* name;
        bool backKey;
    } ways[] = {{"the back button", false}, {"the back key", true}};
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        StartDawnfield();
        levels->last->ReportProgress(0.3F);
        levels->last->MarkFailed("HTTP 404");
        rig->RunSeconds(3.0);
        EXPECT_TRUE(rig->InMenu());
        EXPECT_TRUE(rig->Selection().IsLoading());
        EXPECT_TRUE(Shown(Look().failureText));
        EXPECT_NE(Look().failureText->GetText().find("This level could not be"), std::string::npos)
            << Look().failureText->GetText();
        EXPECT_TRUE(Shown(Look().backButton));
        EXPECT_FALSE(Shown(Look().loadingText));
        EXPECT_FALSE(Shown(Look().barTrack));
        EXPECT_TRUE(rig->Audio().globalMutes.empty());

        if (way.backKey)
        {
            rig->PressBack();
        }
        else
        {
            rig->Tap(*Look().backButton->ButtonText());
        }
        EXPECT_FALSE(rig->Selection().IsLoading());
        EXPECT_TRUE(rig->Selection().IsShown());
        EXPECT_TRUE(rig->Selection().SelectedLevelDetail().Parts().menuPanel->IsActiveSelf());
        // Going back undoes the start: the game set up for the level is cleared and the card can
        // start it again.
        EXPECT_FALSE(rig->Services().GameCharacteristic().IsGameSet());
        EXPECT_TRUE(rig->Selection().SelectedLevelDetail().CanStartLevel());
    }

    // Chosen again, the level is asked for anew and opens when it comes.
    StartDawnfield();
    // Two failed rounds and this start make three requests; a failed package is not used again.
    EXPECT_EQ(levels->requests.size(), 3U);
    EXPECT_FALSE(Shown(Look().failureText));
    levels->last->MarkReady();
    ASSERT_TRUE(rig->RunUntil([this] { return !rig->InMenu(); }, 2.0));
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing

#include "game/scene/ui/FinishMenuController.h"

#include "common/persistency/IPersistencyManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/ui/AppearEffectController.h"
#include "game/scene/ui/DiamondsCounterController.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "game/scene/ui/LevelFinishStarController.h"
#include "game/scene/ui/LevelFinishStarsController.h"
#include "game/scene/ui/LevelFinishTickController.h"
#include "library/localization/ILocalizationManager.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/Exceptions.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Scene::UI::ImageButtonController;
namespace
{

using General::GameMode;
using Level::LevelInfo;

// By default a normal level in the Sustained mode, the combination that shows stars; the tick
// tests pass others.
struct FinishScreen
{
    explicit FinishScreen(LevelInfo::LevelType type = LevelInfo::LevelType::Normal,
                          GameMode mode = GameMode::Sustained)
        : game(scene, type, mode)
        , menu(GameHudBuilder::BuildFinishMenu(scene.CreateObject("FinishMenu"), scene.effectsRoot, scene.kit,
                                               scene.playedGame, scene.camera, scene.audio))
    {
        // Runs in the constructor's body, when the appearance and the other members below are
        // already in place.
        menu.Initialize(&appearance, scene.UiMaterial(appearance));
    }

    // The effects played so far, as clip names, with their game time since the screen was shown.
    std::vector<std::pair<std::string, double>> Played() const
    {
        std::vector<std::pair<std::string, double>> played;
        for (const auto& effect : scene.played)
        {
            // Clips are told apart by identity, not by content. One that is none of the three
            // becomes \"?\", which makes a comparison of names fail visibly.
            const std::string name = effect.clip == win      ? "win"
                                     : effect.clip == loss   ? "loss"
                                     : effect.clip == reward ? "reward"
                                                             : "?";
            // Counted from `shownAt`, which ShowWin of this struct sets. A test that calls the
            // menu directly gets times from the clock's own zero.
            played.emplace_back(name, effect.gameTime - shownAt);
        }
        return played;
    }
    void ShowWin()
    {
        // Read before the menu is shown, because the win sound plays within that call and is
        // expected at exactly 0.
        shownAt = scene.Clock().GameTime();
        menu.ShowWin();
    }
    std::vector<LevelFinishStarController*> Stars() const
    {
        // The stars are the first three children of the row, in the order in which they are
        // filled.
        return {menu.Parts().starsControllerWin->Owner().Child(0).GetComponent<LevelFinishStarController>(),
                menu.Parts().starsControllerWin->Owner().Child(1).GetComponent<LevelFinishStarController>(),
                menu.Parts().starsControllerWin->Owner().Child(2).GetComponent<LevelFinishStarController>()};
    }

    Testing::HudScene scene;
    Testing::GameSetup game{scene};
    Level::LevelSpecification::AppearanceConfig appearance = Testing::LevelAppearance();
    FinishMenuController& menu;
    std::shared_ptr<const Engine::AudioClip> win = scene.Clip(Testing::WIN_CLIP);
    std::shared_ptr<const Engine::AudioClip> loss = scene.Clip(Testing::LOSS_CLIP);
    std::shared_ptr<const Engine::AudioClip> reward = scene.Clip(Testing::REWARD_CLIP);
    double shownAt = 0.0;
};

// A wait can end only on a frame, so a sound may come a little later than its delays add up to.
// Three frames at 60 a second allow 0.05 s.
constexpr double FRAME_SLACK = 3.0 / 60.0;

// The parameter is the number of stars earned.
class StarsSequenceTest : public ::testing::TestWithParam<int>
{
};

TEST_P(StarsSequenceTest, FillsTheEarnedStarsOneAfterAnotherEachWithItsRewardSound)
{
    const int stars = GetParam();
    FinishScreen finish;
    // Set before the win is shown, since the sequence is started by ShowWin.
    finish.game.Progress().SetStarsCount(stars);
    finish.ShowWin();
    finish.scene.RunFor(3.0);

    const auto& tuning = finish.scene.kit.Tuning().finish;
    const auto played = finish.Played();
    // The win sound and one reward for each star: with no stars one record, with three stars four.
    ASSERT_EQ(played.size(), static_cast<std::size_t>(1 + stars));
    // Compared exactly, as the win sound does not wait for a frame.
    EXPECT_EQ(played[0], (std::pair<std::string, double>{"win", 0.0}));
    for (int star = 0; star < stars; ++star)
    {
        // The first delay and the star's own delay count once, the gap between stars once for each
        // star before it. The third star (`star` = 2) is thus due after starsInitDelay + 2 x
        // betweenStarDelay + staticStarShowDelay.
        const double due =
            tuning.starsInitDelay + star * tuning.betweenStarDelay + tuning.staticStarShowDelay;
        EXPECT_EQ(played[static_cast<std::size_t>(1 + star)].first, "reward");
        EXPECT_NEAR(played[static_cast<std::size_t>(1 + star)].second, due, FRAME_SLACK)
            << "star " << star + 1;
    }
    const auto starControllers = finish.Stars();
    // Goes over all three stars, so that the unearned ones are seen to stay unfilled and without a
    // burst.
    for (int star = 0; star < 3; ++star)
    {
        EXPECT_EQ(starControllers[static_cast<std::size_t>(star)]->IsFullShown(), star < stars);
        EXPECT_EQ(starControllers[static_cast<std::size_t>(star)]->EffectsCount(), star < stars ? 1 : 0);
    }
    EXPECT_TRUE(finish.menu.Parts().starsControllerWin->Owner().IsActiveSelf());
    EXPECT_FALSE(finish.menu.Parts().tickControllerWin->Owner().IsActiveSelf());
    EXPECT_TRUE(finish.menu.Parts().winText->Owner().IsActiveSelf());
    EXPECT_FALSE(finish.menu.Parts().tutorialWinText->Owner().IsActiveSelf());
}

// Covers the whole permitted range; with 0 the row is still shown, but no star fills.
INSTANTIATE_TEST_SUITE_P(Counts, StarsSequenceTest, ::testing::Values(0, 1, 2, 3));

struct TickCase
{
    LevelInfo::LevelType type;
    GameMode mode;
    // Whether the tutorial's own win text is expected in place of the usual one.
    bool tutorialText;
};

class TickSequenceTest : public ::testing::TestWithParam<TickCase>
{
};

TEST_P(TickSequenceTest, WinsWithoutStarsShowTheTickWithItsRewardSound)
{
    const TickCase& c = GetParam();
    FinishScreen finish(c.type, c.mode);
    // Three stars are earned here as well, so it is the level's type or the mode that brings the
    // tick, not a lack of stars.
    finish.game.Progress().SetStarsCount(3);
    finish.ShowWin();
    finish.scene.RunFor(2.0);

    const auto& tuning = finish.scene.kit.Tuning().finish;
    const auto played = finish.Played();
    // One win sound and one reward, however many stars the progress holds.
    ASSERT_EQ(played.size(), 2U);
    EXPECT_EQ(played[0].first, "win");
    EXPECT_EQ(played[1].first, "reward");
    EXPECT_NEAR(played[1].second, tuning.tickInitDelay + tuning.staticTickShowDelay, FRAME_SLACK);
    const auto& parts = finish.menu.Parts();
    EXPECT_TRUE(parts.tickControllerWin->IsFullShown());
    EXPECT_EQ(parts.tickControllerWin->EffectsCount(), 1);
    EXPECT_FALSE(parts.starsControllerWin->Owner().IsActiveSelf());
    // Exactly one of the two texts is visible, so the second check is the opposite of the first.
    EXPECT_EQ(parts.tutorialWinText->Owner().IsActiveSelf(), c.tutorialText);
    EXPECT_EQ(parts.winText->Owner().IsActiveSelf(), !c.tutorialText);
}

// The tutorial case uses Sustained, the mode that gives stars in a normal level, to show that the
// level's type is enough on its own. The other three are normal levels in which the mode makes the
// difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, TickSequenceTest,
    ::testing::Values(TickCase{LevelInfo::LevelType::Tutorial, GameMode::Sustained, true},
                      TickCase{LevelInfo::LevelType::Normal, GameMode::NotSustained, false},
                      TickCase{LevelInfo::LevelType::Normal, GameMode::BlindNotSustained, false},
                      TickCase{LevelInfo::LevelType::Normal, GameMode::Perfect, false}));

TEST(FinishMenuControllerTest, TheSequenceWaitsInGameTimeSoAPauseHoldsIt)
{
    FinishScreen finish;
    finish.game.Progress().SetStarsCount(3);
    finish.ShowWin();
    // Stops before the first star's reward is due, so only the win sound has been heard.
    finish.scene.RunFor(0.3);
    finish.scene.engine.Context().clock.SetTimeScale(0.0F);
    // Far longer than the whole sequence. If the waits were on unscaled time, all three rewards
    // would have been played here.
    finish.scene.RunFor(5.0);
    EXPECT_EQ(finish.Played().size(), 1U);
    finish.scene.engine.Context().clock.SetTimeScale(1.0F);
    finish.scene.RunFor(2.0);
    // Once time runs again the sequence goes on from where it stood: the win sound and three
    // rewards.
    EXPECT_EQ(finish.Played().size(), 4U);
}

TEST(FinishMenuControllerTest, LossPlaysItsSoundAndShowsOnlyTheLossPanel)
{
    FinishScreen finish;
    // Gives the lost level some diamonds before the panel with their counter is shown.
    for (int i = 0; i < 4; ++i)
    {
        finish.game.Progress().AddDiamond();
    }
    // Called on the menu itself, so `shownAt` stays 0; this test looks at the sound's name and not
    // at its time.
    finish.menu.ShowLoss();
    finish.scene.RunFor(2.0);
    const auto& parts = finish.menu.Parts();
    EXPECT_TRUE(finish.menu.IsShown());
    EXPECT_TRUE(parts.lossPanel->IsActiveSelf());
    EXPECT_FALSE(parts.winPanel->IsActiveSelf());
    EXPECT_FALSE(parts.loadingPanel->IsActiveSelf());
    ASSERT_EQ(finish.Played().size(), 1U);
    EXPECT_EQ(finish.Played()[0].first, "loss");
    EXPECT_TRUE(parts.lossDiamondsCounterController->Owner().IsActiveSelf());
    EXPECT_EQ(parts.lossText->GetText(), "<level_lost_text>");

    // The loading panel takes the place of the result; the two are not shown together.
    finish.menu.SwitchToLoading();
    EXPECT_TRUE(parts.loadingPanel->IsActiveSelf());
    EXPECT_FALSE(parts.lossPanel->IsActiveSelf());
}

// Only the storage problems of the run, which a test adds as the background writer would.
class ProblemsOnlyPersistency final : public Common::Persistency::IPersistencyManager
{
public:
    using StorageProblem = Common::Persistency::StorageProblem;

    void Add(StorageProblem problem)
    {
        // Stored before it is announced, so a listener that reads StorageProblems during the event
        // already finds the new one. The event passes a reference into the list, which the next
        // Add may invalidate.
        problems.push_back(std::move(problem));
        added.Raise(problems.back());
    }

    bool BasicInitialized() const override { return true; }
    bool Initialized() const override { return true; }
    // The accessors the notice has no need of throw, so a menu that began to use them would fail
    // the test at once.
    Common::Persistency::Model::GeneralPersistentInfo& GeneralInfo() override { throw Unused(); }
    Common::Persistency::Model::UserPersistentInfo& UserInfo() override { throw Unused(); }
    Common::Persistency::Model::LevelPersistentInfo& GetLevelInfo(std::string_view) override
    {
        throw Unused();
    }
    Common::Persistency::Model::AggregateModel& AggregateModel() override { throw Unused(); }
    void BasicInitialize() override {}
    Engine::Task Initialize() override { return {}; }
    void UpdateGeneralInfoAsync() override {}
    void UpdateUserInfoAsync() override {}
    void UpdateLevelInfoAsync(std::string_view) override {}
    const std::vector<StorageProblem>& StorageProblems() const override { return problems; }
    Library::Utils::Event<const StorageProblem&>& StorageProblemAdded() override { return added; }

private:
    // Returns the exception instead of throwing it. The `throw` stays in the accessors, which
    // therefore need no return value.
    static Library::Utils::NotImplementedException Unused()
    {
        return Library::Utils::NotImplementedException();
    }

    std::vector<StorageProblem> problems;
    Library::Utils::Event<const StorageProblem&> added;
};

class KeyLocalization final : public Library::Localization::ILocalizationManager
{
public:
    const Library::Localization::CultureInfo& CurrentCulture() const override
    {
        throw Library::Utils::NotImplementedException();
    }
    bool Initialized() const override { return true; }
    void Initialize(std::string_view) override {}
    const std::string& GetLocalizedText(std::string_view key) const override
    {
        // Keeps the key visible and leaves a `{0}` for the caller to fill in, so a test sees both
        // which text was asked for and what was put into it. The result lives in one shared
        // buffer: the next lookup overwrites it, and a caller that needs two texts has to copy the
        // first.
        text = "<" + std::string(key) + ":{0}>";
        return text;
    }

private:
    // Mutable because the lookup is const but has to return a reference to a string that outlives
    // the call.
    mutable std::string text;
};

// The level's result may not reach storage: the player learns it on the screen that shows the result,
// also when the failure comes after the screen is up.
TEST(FinishMenuControllerTest, TheStorageProblemsOfTheRunAreToldUnderTheResult)
{
    using Common::Persistency::StorageProblem;
    // Declared outside the inner block so that they outlive the screen that watches them.
    ProblemsOnlyPersistency persistency;
    KeyLocalization localization;
    // This problem is there before the menu starts watching, so it has to be picked up from the
    // list and not from the event.
    persistency.Add(
        {StorageProblem::Kind::SetAside, "general.dat.bad", Library::Persistency::FileIOResult::OK});
    {
        FinishScreen finish;
        const Engine::Text& notice = *finish.menu.Parts().storageNoticeText;
        // Hidden at first and shown together with the result.
        EXPECT_FALSE(notice.Owner().IsActiveSelf());
        finish.menu.WatchStorageProblems(persistency, localization);
        finish.ShowWin();
        EXPECT_TRUE(notice.Owner().IsActiveSelf());
        // The file's name has replaced the `{0}` of the format.
        EXPECT_EQ(notice.GetText(), "<storage_set_aside_format:general.dat.bad>");

        // Comes while the result is already on the screen, so it can reach the notice only through
        // the event.
        persistency.Add({StorageProblem::Kind::NotSaved, "levels/a.dat",
                         Library::Persistency::FileIOResult::IOException});
        std::string shown = notice.GetText();
        // The notice puts its messages on separate lines. Turning the breaks into spaces leaves
        // one line to compare.
        std::replace(shown.begin(), shown.end(), '\n', ' ');
        // The reason is a localized text of its own, put into the `{0}` of the not-saved format.
        // Its own `{0}` stays as it is, because the inserted text is not filled in again.
        EXPECT_EQ(shown, "<storage_set_aside_format:general.dat.bad> "
                         "<storage_not_saved_format:<storage_reason_device:{0}>>");
    }
    // The screen is gone by now. A subscription left behind would call into a destroyed menu at
    // the next problem.
    EXPECT_FALSE(persistency.StorageProblemAdded().HasSubscribers());
}

TEST(FinishMenuControllerTest, AStarsCountOutsideZeroToThreeIsRefusedBeforeAnythingIsShown)
{
    FinishScreen finish;
    // Hidden by hand first, so that a Show which turned the row on before checking its argument
    // would be noticed below.
    finish.menu.Parts().starsControllerWin->Owner().SetActive(false);
    // The nearest values on either side of the permitted 0 to 3.
    for (const int count : {-1, 4})
    {
        try
        {
            finish.menu.Parts().starsControllerWin->Show(count);
            FAIL() << count;
        }
        catch (const Library::Utils::ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "starsCount");
        }
        EXPECT_FALSE(finish.menu.Parts().starsControllerWin->Owner().IsActiveSelf());
    }
}

TEST(FinishMenuControllerTest, TheBurstCoversItsStarInFrontOfTheCameraInTheRewardColours)
{
    FinishScreen finish;
    // One star means one burst, which is then the only child of the effects root.
    finish.game.Progress().SetStarsCount(1);
    finish.ShowWin();
    // Long enough for the first star's burst to have been made.
    finish.scene.RunFor(1.0);

    ASSERT_EQ(finish.scene.effectsRoot.ChildCount(), 1U);
    Engine::SceneObject& burst = finish.scene.effectsRoot.Child(0);
    const auto& systems = burst.GetComponent<AppearEffectController>()->Systems();
    EXPECT_EQ(systems.starAppearParticleSystem->StartColor(), finish.appearance.rewardsColor);
    EXPECT_EQ(systems.glowParticleSystem->StartColor(), finish.appearance.rewardGlowColor);
    EXPECT_EQ(systems.sparksParticleSystem->StartColor(), finish.appearance.rewardSparksColor);
    EXPECT_EQ(systems.ringParticleSystem->StartColor(), finish.appearance.rewardRingColor);

    // The star on the screen, and the same in the world at the burst's distance.
    const Engine::Image& star = *finish.Stars()[0]->Owner().GetComponent<Engine::Image>();
    const auto corners = star.GetWorldCorners();
    // Corners 0 and 3 are the lower ones, 1 and 2 the upper ones. Their midpoints give the star's
    // height and centre in pixels.
    const Engine::Vector3 bottom = finish.scene.camera.WorldToScreenPoint((corners[0] + corners[3]) * 0.5F);
    const Engine::Vector3 top = finish.scene.camera.WorldToScreenPoint((corners[1] + corners[2]) * 0.5F);
    const float distance = finish.scene.kit.Tuning().finish.effectDistanceFromCamera;
    // The world's height seen at that distance is 2 x distance x tan(half the field of view), and
    // dividing by the picture's height gives the size of one pixel. Dividing by 360 instead of 180
    // takes the half angle in radians. With 60 degrees, a distance of 10 and 1000 pixels it is 2 x
    // 10 x 0.577 / 1000, about 0.0115.
    const float worldPerPixel =
        2.0F * distance * std::tan(finish.scene.camera.FieldOfView() * std::numbers::pi_v<float> / 360.0F) /
        finish.scene.camera.PixelSize().y;

    const Engine::Vector3 at = burst.GetTransform().Position();
    // World z serves as the distance here, which suits a camera at z = 0 looking along the z axis.
    EXPECT_NEAR(at.z, distance, 1e-3F);
    const Engine::Vector3 onScreen = finish.scene.camera.WorldToScreenPoint(at);
    EXPECT_NEAR(onScreen.x, (bottom.x + top.x) * 0.5F, 0.5F);
    EXPECT_NEAR(onScreen.y, (bottom.y + top.y) * 0.5F, 0.5F);
    // The burst is scaled to the star's height in world units, so on the screen it covers the
    // star.
    EXPECT_NEAR(burst.GetTransform().LocalScale().x, (top.y - bottom.y) * worldPerPixel, 1e-3F);
    // Guards the checks above: with a star of no size they could hold without proving anything.
    EXPECT_GT(top.y - bottom.y, 50.0F);
}

TEST(FinishMenuControllerTest, TheEffectsCameraSeesTheBurstsButNotTheInterfacePlane)
{
    FinishScreen finish;
    // The camera is found by its name below the scene's camera, where the menu's builder put it.
    Engine::SceneObject* effectsObject =
        finish.scene.camera.Owner().FindChild(GameHudBuilder::EFFECTS_CAMERA_NAME);
    ASSERT_NE(effectsObject, nullptr);
    const Engine::Camera& effects = *effectsObject->GetComponent<Engine::Camera>();
    const auto& tuning = finish.scene.kit.Tuning();
    // The clip planes enclose the bursts' distance and end before the interface plane: near <
    // burst < far < interface.
    EXPECT_LT(effects.NearClip(), tuning.finish.effectDistanceFromCamera);
    EXPECT_GT(effects.FarClip(), tuning.finish.effectDistanceFromCamera);
    EXPECT_LT(effects.FarClip(), tuning.hud.uiPlaneCameraDistance);
    EXPECT_GT(effects.Depth(), finish.scene.camera.Depth());
    // The camera is switched on with the menu and off again when it is hidden.
    EXPECT_FALSE(effects.IsEnabled());
    finish.ShowWin();
    EXPECT_TRUE(effects.IsEnabled());
    finish.menu.Hide();
    EXPECT_FALSE(effects.IsEnabled());
}

TEST(FinishMenuControllerTest, ButtonsOfBothPanelsRaiseRestartAndReturnToMenu)
{
    FinishScreen finish;
    int restarts = 0;
    int menus = 0;
    finish.menu.RestartClicked().Subscribe([&restarts] { ++restarts; });
    finish.menu.ReturnToMenuClicked().Subscribe([&menus] { ++menus; });
    finish.ShowWin();
    finish.scene.Tap(*finish.menu.Parts().restartButtonWin->BackImage());
    finish.scene.Tap(*finish.menu.Parts().returnToMenuButtonWin->BackImage());
    // The same menu goes from the win panel to the loss panel. Each panel has buttons of its own,
    // and both pairs raise the same two events, hence 2 of each at the end.
    finish.menu.ShowLoss();
    finish.scene.Tap(*finish.menu.Parts().restartButtonLoss->BackImage());
    finish.scene.Tap(*finish.menu.Parts().returnToMenuButtonLoss->BackImage());
    EXPECT_EQ(restarts, 2);
    EXPECT_EQ(menus, 2);
}

TEST(FinishMenuControllerTest, InitializeNamesWhatIsMissing)
{
    FinishScreen finish;
    // A valid material, so that the appearance is the one thing missing in the first attempt.
    const auto material = finish.scene.UiMaterial(finish.appearance);
    try
    {
        finish.menu.Initialize(nullptr, material);
        FAIL();
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "appearanceConfig");
    }
    try
    {
        // Repeated on an already initialized row of stars. The first two arguments are valid, so
        // the name in the exception must be that of the audio manager.
        finish.menu.Parts().starsControllerWin->Initialize(&finish.appearance, &finish.scene.camera, nullptr);
        FAIL();
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "gameAudioManager");
    }
    try
    {
        finish.menu.Parts().tickControllerWin->Initialize(&finish.appearance, nullptr, &finish.scene.audio);
        FAIL();
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "sceneCamera");
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI

// The level carousel: which levels it lists and in what order, where it starts, the lock and
// coming-soon panels, the mode buttons' states, moving with the list buttons and by dragging, and
// remembering the level last looked at.

#include "engine/render/Material.h"
#include "engine/ui/Text.h"
#include "library/utils/ColorUtils.h"
#include "library/utils/Exceptions.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/StartButtonController.h"
#include "menu/levelselection/LastLevelSidePanelController.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "menu/levelselection/LevelDetailStarsController.h"
#include "menu/levelselection/LockPanelControllerController.h"
#include "tests/menu/MenuSceneRig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Menu::Testing
{
namespace
{

using Game::Level::LevelInfo;
using LevelSelection::LevelSelectionController;
using Phase = LevelSelectionController::TransitionPhase;
using State = StartButtonController::State;

// Keeps the order of the list, so comparing the result checks the sequence as well as which levels
// are there.
std::vector<std::string> ListedNames(LevelSelectionController& selection)
{
    std::vector<std::string> names;
    for (const auto& item : selection.LevelItems())
    {
        names.push_back(item.LevelInfo().ResourceName());
    }
    return names;
}

// Compares channel by channel with a small tolerance, since a blended colour may miss its end
// value by rounding.
void ExpectColorNear(Engine::Color seen, Engine::Color expected)
{
    EXPECT_NEAR(seen.r, expected.r, 1e-5F);
    EXPECT_NEAR(seen.g, expected.g, 1e-5F);
    EXPECT_NEAR(seen.b, expected.b, 1e-5F);
    EXPECT_NEAR(seen.a, expected.a, 1e-5F);
}

std::string Selected(MenuSceneRig& rig)
{
    return rig.Selection().SelectedItem().LevelInfo().ResourceName();
}

// Opens the menu and goes on to level selection as the play button does.
void OpenSelection(MenuSceneRig& rig)
{
    rig.Open();
    // The menu may already have opened on the selection, in which case the play button is not
    // needed.
    if (!rig.Selection().IsShown())
    {
        rig.Menu().HandlePlayButtonClick();
        rig.RunFrame();
    }
    // A failed ASSERT leaves only this helper; the calling test carries on after it.
    ASSERT_TRUE(rig.Selection().IsShown());
}

// The seed changes the stored records before the menu builds its list from them. Without
// `lastLevel` no level is remembered and the selection starts on the first one.
MenuSceneRigOptions WithSeed(std::function<void(MenuSceneRig&)> seed,
                             std::optional<std::string> lastLevel = {})
{
    MenuSceneRigOptions options;
    options.seed = std::move(seed);
    options.lastLevel = std::move(lastLevel);
    return options;
}

// Unlocks the named levels in the records, unlike MenuSceneRig::Open(), which opens the menu. It
// belongs in a seed, because the list is made from the records when the menu opens.
void Open(MenuSceneRig& rig, std::initializer_list<const char*> names)
{
    for (const char* name : names)
    {
        rig.Record(name).SetLocked(false);
    }
}

// Gives the parts of the card selected at the time of the call. A list step makes another card the
// selected one, so a reference taken earlier stays with the card that left.
const LevelSelection::LevelDetailMenuController::Wiring& Card(MenuSceneRig& rig)
{
    return rig.Selection().SelectedLevelDetail().Parts();
}

// The list holds locked levels too, but only the first two can be reached on fresh records: moving
// right ends at dawnfield, and the six behind it are represented by the lock panel.
TEST(LevelSelection, ListsTheOpenLevelsInCatalogueOrderThenTheLockedOnesBehindALockPanel)
{
    MenuSceneRig rig;
    OpenSelection(rig);
    LevelSelectionController& selection = rig.Selection();
    EXPECT_EQ(ListedNames(selection),
              (std::vector<std::string>{"tutorial", "dawnfield", "tidepool", "emberhall", "neonharbor",
                                        "copperline", "glassgarden", "stormcrown"}));
    // An item's index is its place in this list.
    for (int i = 0; i < static_cast<int>(selection.LevelItems().size()); ++i)
    {
        EXPECT_EQ(selection.LevelItems()[static_cast<std::size_t>(i)].LevelIndex(), i);
    }
    ASSERT_TRUE(selection.LockedRequirements().has_value());
    EXPECT_EQ(selection.LockedRequirements()->starsCount, 2);

    EXPECT_EQ(Selected(rig), "tutorial");
    EXPECT_TRUE(selection.Parts().listLeftButton->Disabled());
    EXPECT_FALSE(selection.Parts().listRightButton->Disabled());
    EXPECT_FALSE(selection.Parts().rightLockPanel->Owner().IsActiveSelf());

    // The last open level: the list stops, and the panel tells what the next level asks for.
    selection.HanldeListRightClick();
    // A step slides the cards for a while; one second is enough for it to end, so the panels and
    // buttons are read at rest.
    rig.RunSeconds(1.0);
    EXPECT_EQ(Selected(rig), "dawnfield");
    EXPECT_FALSE(selection.CanMoveRight());
    EXPECT_TRUE(selection.Parts().listRightButton->Disabled());
    EXPECT_FALSE(selection.Parts().listLeftButton->Disabled());
    const auto& lock = *selection.Parts().rightLockPanel;
    ASSERT_TRUE(lock.Owner().IsActiveSelf());
    EXPECT_FALSE(selection.Parts().comingSoonPanel->Owner().IsActiveSelf());
    // The next level asks for 2 stars and 0 badges. The fresh profile falls short of the stars,
    // while a requirement of 0 is met from the start, which is why only the star icon keeps its
    // full strength.
    EXPECT_EQ(lock.Parts().starsCountText->GetText(), "2");
    EXPECT_EQ(lock.Parts().badgesCountText->GetText(), "0");
    EXPECT_FALSE(lock.StarReqMet());
    EXPECT_TRUE(lock.BadgeReqMet());
    EXPECT_TRUE(lock.DiamondReqMet());
    // Requirements already met are faded.
    EXPECT_FLOAT_EQ(lock.Parts().badgeIcon->GetColor().a,
                    lock.Parts().starIcon->GetColor().a *
                        LevelSelection::LockPanelControllerController::LIGHT_COLOR_ALPHA_COEF);
    // A step past the last open level is ignored without an error, and the selection stays where
    // it was.
    selection.HanldeListRightClick();
    rig.RunSeconds(1.0);
    EXPECT_EQ(Selected(rig), "dawnfield");
}

// The tutorial is first, so there is nothing to its left, and tidepool behind it is still locked,
// so both list buttons are off and the lock panel shows at once, without any step to the right.
TEST(LevelSelection, APackWhoseOnlyOpenLevelIsTheFirstOffersNoListing)
{
    MenuSceneRigOptions options;
    options.levels =
        std::vector<LevelInfo>{LevelInfo(0, "t", "tutorial", "basic", LevelInfo::LevelType::Tutorial),
                               LevelInfo(1, "p", "tidepool", "basic")};
    MenuSceneRig rig(std::move(options));
    OpenSelection(rig);
    LevelSelectionController& selection = rig.Selection();
    EXPECT_EQ(ListedNames(selection), (std::vector<std::string>{"tutorial", "tidepool"}));
    EXPECT_TRUE(selection.Parts().listLeftButton->Disabled());
    EXPECT_TRUE(selection.Parts().listRightButton->Disabled());
    EXPECT_TRUE(selection.Parts().rightLockPanel->Owner().IsActiveSelf());
}

TEST(LevelSelection, WithNoLockedLevelTheLastOneAnnouncesMoreLevels)
{
    MenuSceneRigOptions options;
    options.levels =
        std::vector<LevelInfo>{LevelInfo(0, "t", "tutorial", "basic", LevelInfo::LevelType::Tutorial),
                               LevelInfo(1, "d", "dawnfield", "basic")};
    options.lastLevel = "dawnfield";
    MenuSceneRig rig(std::move(options));
    OpenSelection(rig);
    LevelSelectionController& selection = rig.Selection();
    EXPECT_EQ(Selected(rig), "dawnfield");
    // With no locked level there are no requirements to show, so the coming-soon panel stands
    // where the lock panel would be. It is an announcement only, hence its button cannot be
    // pressed.
    EXPECT_FALSE(selection.LockedRequirements().has_value());
    EXPECT_TRUE(selection.Parts().comingSoonPanel->Owner().IsActiveSelf());
    EXPECT_FALSE(selection.Parts().rightLockPanel->Owner().IsActiveSelf());
    EXPECT_FALSE(selection.Parts().comingSoonPanel->Button().Interactable());
    EXPECT_FALSE(selection.Parts().leftOutNotice->Owner().IsActiveSelf());
}

TEST(LevelSelection, ALevelLeftOutOfTheCatalogueIsNotListedAndTheNoticeNamesIt)
{
    MenuSceneRigOptions options;
    // "missing" has no specification; "lost" has none either, but is of another pack.
    options.levels =
        std::vector<LevelInfo>{LevelInfo(0, "t", "tutorial", "basic", LevelInfo::LevelType::Tutorial),
                               LevelInfo(1, "d", "dawnfield", "basic"), LevelInfo(2, "m", "missing", "basic"),
                               LevelInfo(3, "p", "tidepool", "basic"), LevelInfo(4, "l", "lost", "other")};
    // Opening tidepool puts an open level behind the gap, which shows that the list closes up over
    // the missing one.
    options.seed = [](MenuSceneRig& rig)
    {
        Open(rig, {"tidepool"});
    };
    MenuSceneRig rig(std::move(options));
    OpenSelection(rig);
    LevelSelectionController& selection = rig.Selection();
    EXPECT_EQ(ListedNames(selection), (std::vector<std::string>{"tutorial", "dawnfield", "tidepool"}));
    const Engine::Text& notice = *selection.Parts().leftOutNotice;
    EXPECT_TRUE(notice.Owner().IsActiveSelf());
    // The notice carries the number 2 that "missing" was given above. "lost" is not mentioned,
    // because this list covers only the pack "basic".
    EXPECT_EQ(notice.GetText(), "Could not be loaded: Level 2");
}

TEST(LevelSelection, ALegacyLevelIsListedOnlyOnceItHasBeenStarted)
{
    for (const int started : {0, 1})
    {
        SCOPED_TRACE(started);
        MenuSceneRigOptions options;
        options.levels =
            std::vector<LevelInfo>{LevelInfo(0, "t", "tutorial", "basic", LevelInfo::LevelType::Tutorial),
                                   LevelInfo(1, "d", "dawnfield", "basic"),
                                   LevelInfo(2, "e", "emberhall", "basic", LevelInfo::LevelType::Legacy)};
        options.seed = [started](MenuSceneRig& rig)
        {
            rig.Record("emberhall").SetStartedCount(started);
        };
        MenuSceneRig rig(std::move(options));
        OpenSelection(rig);
        // One start is enough: with 0 starts only the tutorial and dawnfield are listed, with 1
        // start emberhall comes third.
        EXPECT_EQ(ListedNames(rig.Selection()).size(), started > 0 ? 3U : 2U);
    }
}

TEST(LevelSelection, APackWithoutAnOpenLevelIsRefused)
{
    MenuSceneRig rig(WithSeed(
        [](MenuSceneRig& rig)
        {
            // These two are the levels open on fresh records, so locking both leaves the pack
            // without an open one.
            rig.Record("tutorial").SetLocked(true);
            rig.Record("dawnfield").SetLocked(true);
        }));
    try
    {
        // The refusal comes when the menu is opened and its selection is made; constructing the
        // rig with such records still succeeds.
        rig.Open();
        FAIL() << "opened";
    }
    catch (const Library::Utils::InvalidOperationException& failure)
    {
        EXPECT_STREQ(failure.what(),
                     "Cannot create level selection model - at least one unlocked level has to be "
                     "available in the pack.");
    }
}

TEST(LevelSelection, StartsOnTheLevelLastLookedAtOrAfterTheFirstLevelJustPlayed)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> lastLevel;
        std::optional<std::string> played;
        bool tidepoolOpen;
        const char* expected;
    };
    // The remembered level is taken if it is still open, otherwise the first one: tidepool locked
    // since then gives tutorial. A game just played changes this only if it was the first level,
    // where the selection moves on by one to dawnfield; a game of dawnfield leaves the remembered
    // tutorial selected.
    const Case cases[] = {
        {"nothing remembered", std::nullopt, std::nullopt, true, "tutorial"},
        {"an open level", "tidepool", std::nullopt, true, "tidepool"},
        {"a level locked since", "tidepool", std::nullopt, false, "tutorial"},
        {"the first level", "tutorial", std::nullopt, true, "tutorial"},
        {"back from a game of the first level", "tutorial", "tutorial", true, "dawnfield"},
        {"back from a game of another level", "tutorial", "dawnfield", true, "tutorial"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        MenuSceneRigOptions options;
        options.lastLevel = test.lastLevel;
        options.playedLevel = test.played;
        const bool open = test.tidepoolOpen;
        options.seed = [open](MenuSceneRig& rig)
        {
            rig.Record("tidepool").SetLocked(!open);
        };
        MenuSceneRig rig(std::move(options));
        OpenSelection(rig);
        EXPECT_EQ(Selected(rig), test.expected);
    }
}

TEST(LevelSelection, EachModeOpensWhenTheOneBeforeItIsWon)
{
    struct Case
    {
        int stars;
        bool notSustained;
        bool blind;
        bool perfect;
        State expected[3];
    };
    // The states are those of the not-sustained, blind and perfect buttons, in that order. One
    // star opens the first mode, and each finished mode opens the next: with 3 stars and only the
    // first finished, they read Completed, Available, Locked. The last row has 2 stars, so
    // finishing the modes does not depend on having all three.
    const Case cases[] = {
        {0, false, false, false, {State::Locked, State::Locked, State::Locked}},
        {1, false, false, false, {State::Available, State::Locked, State::Locked}},
        {3, true, false, false, {State::Completed, State::Available, State::Locked}},
        {3, true, true, false, {State::Completed, State::Completed, State::Available}},
        {2, true, true, true, {State::Completed, State::Completed, State::Completed}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(testing::Message()
                     << test.stars << " stars, " << test.notSustained << test.blind << test.perfect);
        // The seed refers to `test` by reference, which holds because the rig lives only within
        // this round of the loop.
        MenuSceneRig rig(WithSeed(
            [&test](MenuSceneRig& rig)
            {
                auto& record = rig.Record("dawnfield");
                record.SetStarsCount(test.stars);
                record.SetNotSustainedFinished(test.notSustained);
                record.SetBlindNotSustainedFinished(test.blind);
                record.SetPerfectFinished(test.perfect);
            },
            "dawnfield"));
        OpenSelection(rig);
        const auto& card = Card(rig);
        EXPECT_EQ(card.starsController->StarsCount(), test.stars);
        // The sustained game needs nothing won before it, and the tutorial's own start button is
        // off on an ordinary level's card.
        EXPECT_FALSE(card.startSustainedButton->Disabled());
        EXPECT_TRUE(card.startTutorial->Disabled());
        const StartButtonController* buttons[] = {card.startNotSustainedButton,
                                                  card.startBlindNotSustainedButton, card.startPerfectButton};
        for (std::size_t i = 0; i < 3; ++i)
        {
            // The state alone decides the look: the lock shows only when Locked, the badge only
            // when Completed, and the front image in both other states than Locked. An Available
            // button can be pressed and shows neither lock nor badge.
            const StartButtonController& button = *buttons[i];
            EXPECT_EQ(button.CurrentState(), test.expected[i]) << i;
            EXPECT_EQ(button.ImageButton().Interactable(), test.expected[i] != State::Locked) << i;
            EXPECT_EQ(button.LockImage()->IsEnabled(), test.expected[i] == State::Locked) << i;
            EXPECT_EQ(button.BadgeImage()->IsEnabled(), test.expected[i] == State::Completed) << i;
            EXPECT_EQ(button.ImageButton().ForeImage()->IsEnabled(), test.expected[i] != State::Locked) << i;
        }
    }
}

// What an image shows of itself: its colour, tint and material colour, laid over `behind`.
Engine::Color Shown(const Engine::Image& image, Engine::Color behind)
{
    // An image without a material counts as white, which leaves the product of the colours
    // unchanged.
    const Engine::Color material =
        image.GetMaterial() ? image.GetMaterial()->Properties().GetColor(
                                  Game::Level::LevelSpecification::AppearanceConfig::UI_MAT_COLOR_NAME)
                            : Engine::Color{1, 1, 1, 1};
    return Library::Utils::ColorUtils::Over(image.GetColor() * image.Tint() * material, behind);
}

TEST(LevelSelection, ALockedModeKeepsItsLockLegibleOnTheCardInEveryShippedLevelsColours)
{
    MenuSceneRig rig(WithSeed(
        [](MenuSceneRig& rig)
        {
            // Every level is unlocked so that the walk can reach it, and one star opens no more
            // than the first mode, so the perfect button is sure to be locked on each card.
            auto& registry = rig.Services().LevelRegistry();
            for (int i = 0; i < registry.LevelsCount(); ++i)
            {
                auto& record = rig.Persistency().GetLevelInfo(registry.GetLevelInfo(i).Id());
                record.SetLocked(false);
                record.SetStarsCount(1);
            }
        }));
    OpenSelection(rig);
    LevelSelectionController& selection = rig.Selection();
    int lookedAt = 0;
    // Walks the list from the first level to the right until no further step is possible, waiting
    // after each step for the next card to come to rest.
    while (true)
    {
        const auto& item = selection.SelectedItem();
        if (item.LevelInfo().Type() != LevelInfo::LevelType::Tutorial)
        {
            SCOPED_TRACE(item.LevelInfo().ResourceName());
            const auto& appearance = item.LevelSpecification().appearanceConfig;
            const auto& card = Card(rig);
            const StartButtonController& perfect = *card.startPerfectButton;
            ASSERT_EQ(perfect.CurrentState(), State::Locked);
            const Engine::Image& body = *card.menuPanel->GetComponent<Engine::Image>();
            // The background runs between two colours, so the lock is checked at both ends of the
            // gradient.
            for (const Engine::Color back : {appearance.menuBackColor, appearance.menuBackGradientColor})
            {
                // The layers are built up from the back: the background, the card's body over it,
                // then the button's plate over the card.
                const Engine::Color cardSeen = Shown(body, back);
                const Engine::Color plateSeen = Shown(*perfect.ImageButton().BackImage(), cardSeen);
                const Engine::Color lock = perfect.LockImage()->GetColor();
                // The contrast below is worked out from the lock's own colour without laying it
                // over anything, which is right only if the lock is fully opaque.
                EXPECT_EQ(lock.a, 1.0F);
                EXPECT_GE(Library::Utils::ColorUtils::ContrastRatio(lock, cardSeen), 3.0F);
                EXPECT_GE(Library::Utils::ColorUtils::ContrastRatio(lock, plateSeen), 3.0F);
            }
            ++lookedAt;
        }
        if (!selection.CanMoveRight())
        {
            break;
        }
        selection.HanldeListRightClick();
        rig.RunSeconds(1.0);
    }
    // Makes sure that the walk did not end early: every registered level but the tutorial, which
    // has no modes, must have been checked.
    EXPECT_EQ(lookedAt, rig.Services().LevelRegistry().LevelsCount() - 1);
}

// The lowest and highest screen row of a widget, in pixels.
std::pair<float, float> ScreenRows(const Engine::Widget& widget)
{
    float low = 0.0F;
    float high = 0.0F;
    // The first corner sets both bounds. Starting from 0 instead would leave `low` at 0 for a
    // widget whose rows run from 100 to 300.
    bool first = true;
    for (Engine::Vector3 corner : widget.GetWorldCorners())
    {
        const Engine::Canvas* canvas = widget.GetCanvas();
        // Corners on a canvas drawn by a camera are in world space and have to be projected to
        // pixels; on other canvases they are used as they are.
        if (canvas != nullptr && canvas->RenderCamera() != nullptr)
        {
            corner = canvas->RenderCamera()->WorldToScreenPoint(corner);
        }
        low = first ? corner.y : std::min(low, corner.y);
        high = first ? corner.y : std::max(high, corner.y);
        first = false;
    }
    return {low, high};
}

// The least height is measured against the shorter side, so 1280x720 and 720x1280 both ask for a
// card of more than 288 pixels.
TEST(LevelSelection, TheCardSitsWhollyBetweenTheHeaderAndTheFooterOnWideAndTallScreens)
{
    const Engine::Vector2 screens[] = {{1280, 720}, {1920, 1080}, {1024, 768},  {1080, 1920},
                                       {720, 1280}, {2340, 1080}, {2400, 1080}, {1080, 2340}};
    for (const Engine::Vector2 screen : screens)
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(screen.x)) + "x" +
                     std::to_string(static_cast<int>(screen.y)));
        MenuSceneRig rig;
        // The size is set before the menu opens, so that the menu is laid out for this screen from
        // the beginning.
        rig.Headless().Input().SetScreen(screen, 96.0F);
        OpenSelection(rig);
        rig.RunSeconds(1.0);
        const auto& parts = rig.Selection().Parts();
        const auto card = ScreenRows(*Card(rig).menuPanel->GetComponent<Engine::Image>());
        // The header's shadow hangs below the header; the card keeps clear of both strips and shadows.
        EXPECT_LE(card.second, ScreenRows(*parts.topShadowPanel).first);
        EXPECT_LE(ScreenRows(*parts.topShadowPanel).first, ScreenRows(*parts.topPanel).first);
        // Rows count upwards from the bottom of the screen, so `first` is a widget's lower edge
        // and `second` its upper one: the card's lower edge must not dip below the top of the
        // lower shadow.
        EXPECT_GE(card.first, ScreenRows(*parts.bottomShadowPanel).second);
        // Still large: at least 40 % of the screen's shorter side.
        EXPECT_GT(card.second - card.first, std::min(screen.x, screen.y) * 0.4F);
    }
}

TEST(LevelSelection, TheTutorialCardHasItsOwnStartButtonAndNoModes)
{
    MenuSceneRig rig;
    OpenSelection(rig);
    const auto& card = Card(rig);
    EXPECT_TRUE(card.tutorialCaptionText->IsEnabled());
    EXPECT_FALSE(card.levelCaptionText->IsEnabled());
    EXPECT_EQ(card.tutorialCaptionText->GetText(), "Tutorial");
    EXPECT_FALSE(card.starsController->Owner().IsActiveSelf());
    EXPECT_FALSE(card.startTutorial->Disabled());
    // Here the mode buttons are disabled because the tutorial has no modes, which differs from a
    // mode not yet won: that one would show its lock.
    for (const StartButtonController* button :
         {card.startNotSustainedButton, card.startBlindNotSustainedButton, card.startPerfectButton})
    {
        EXPECT_TRUE(button->Disabled());
        EXPECT_FALSE(button->LockImage()->IsEnabled()) << "a hidden button shows no lock";
    }
    EXPECT_TRUE(card.startSustainedButton->Disabled());

    // The card's own buttons start only the game they stand for.
    rig.Selection().SelectedLevelDetail().HandleSustainedStartClick();
    EXPECT_FALSE(rig.Services().GameCharacteristic().IsGameSet());
    // The tutorial is not a mode of its own: its button starts the tutorial level as a sustained
    // game on easy. The sustained handler called just before must have left no game set.
    rig.Selection().SelectedLevelDetail().HandleTutorialStartClick();
    ASSERT_TRUE(rig.Services().GameCharacteristic().IsGameSet());
    EXPECT_EQ(rig.Services().GameCharacteristic().LevelInfo()->ResourceName(), "tutorial");
    EXPECT_EQ(rig.Services().GameCharacteristic().Mode(), Game::General::GameMode::Sustained);
    EXPECT_EQ(rig.Services().GameCharacteristic().Difficulty(), Game::General::GameDifficulty::Easy);
    EXPECT_TRUE(rig.Selection().IsLoading());
}

TEST(LevelSelection, AListStepSlidesTheNextCardInAndBlendsTheBackgroundToItsLevel)
{
    MenuSceneRig rig(WithSeed([](MenuSceneRig& rig) { Open(rig, {"tidepool"}); }, "dawnfield"));
    OpenSelection(rig);
    LevelSelectionController& selection = rig.Selection();
    // Taken before the step, as the same card object becomes the previous one as soon as the step
    // begins.
    auto& leaving = selection.SelectedLevelDetail();
    const auto& environment = rig.Find<MenuEnvironmentController>();
    // Levels 1 and 2 of the registry are dawnfield and tidepool, the two between which the step is
    // made.
    const Engine::Color from =
        rig.Services().LevelRegistry().GetLevelSpecification(1).appearanceConfig.menuBackColor;
    const Engine::Color to =
        rig.Services().LevelRegistry().GetLevelSpecification(2).appearanceConfig.menuBackColor;
    ExpectColorNear(environment.SolidColor(), from);

    selection.HanldeListRightClick();
    // The selection changes at the very start of the step: the new level is selected, bound to its
    // card and heard in the demo loop while the cards and the background are still moving.
    EXPECT_EQ(selection.Phase(), Phase::InProgress);
    EXPECT_EQ(Selected(rig), "tidepool");
    EXPECT_EQ(&selection.PrevLevelDetail(), &leaving);
    EXPECT_EQ(selection.SelectedLevelDetail().BoundLevelSelectionItem()->LevelInfo().ResourceName(),
              "tidepool");
    ASSERT_FALSE(rig.Audio().demoLoops.empty());
    EXPECT_EQ(rig.Audio().demoLoops.back()->LevelInfo().ResourceName(), "tidepool");

    // A drag cannot take hold of a card in the middle of a step.
    selection.HandleDragUpdate(Controls::DragPhase::Start, {640, 360});
    EXPECT_EQ(selection.Phase(), Phase::InProgress);
    // A moment within the slide: the new card is still to the right of the centre, the old one
    // already to the left, and the background has left its first colour.
    rig.RunSeconds(0.1);
    EXPECT_GT(selection.SelectedLevelDetail().Position().x, 0.0F);
    EXPECT_LT(leaving.Position().x, 0.0F) << "the old card leaves on the left";
    EXPECT_NE(environment.SolidColor(), from);

    rig.RunSeconds(1.0);
    EXPECT_EQ(selection.Phase(), Phase::Idle);
    EXPECT_NEAR(selection.SelectedLevelDetail().Position().x, 0.0F, 0.01F);
    // Once the slide has ended the old card is unbound and hidden, so only one card remains in
    // view.
    EXPECT_EQ(selection.PrevLevelDetail().BoundLevelSelectionItem(), nullptr);
    EXPECT_FALSE(selection.PrevLevelDetail().Owner().IsActiveSelf());
    ExpectColorNear(environment.SolidColor(), to);
}

TEST(LevelSelection, AReleasedDragMovesOnOnlyFarEnoughAndOnlyTowardsANeighbour)
{
    struct Case
    {
        const char* name;
        const char* from;
        // The card's movement, as a share of its width; negative to the left.
        float moved;
        const char* expected;
    };
    // The distance that is enough lies between 10% and 20% of the card's width. A drag to the left
    // asks for the next level and one to the right for the previous. Where there is no such
    // neighbour, or the next level is locked, the card returns however far it was moved.
    const Case cases[] = {
        {"10% to the left returns", "dawnfield", -0.10F, "dawnfield"},
        {"20% to the left goes to the next level", "dawnfield", -0.20F, "tidepool"},
        {"20% to the right goes to the previous level", "dawnfield", 0.20F, "tutorial"},
        {"20% to the right of the first level returns", "tutorial", 0.20F, "tutorial"},
        {"20% to the left of the last open level returns", "tidepool", -0.20F, "tidepool"},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        MenuSceneRig rig(WithSeed([](MenuSceneRig& rig) { Open(rig, {"tidepool"}); }, test.from));
        OpenSelection(rig);
        LevelSelectionController& selection = rig.Selection();
        // The width is in canvas units while the finger moves in pixels, 4/3 of a pixel to each
        // unit here. A card 300 units wide moved by -0.20 would need -60 units, that is -80
        // pixels.
        const float width = selection.SelectedLevelDetail().Width();
        // 1280 x 720 pixels show 960 x 540 canvas units.
        const float pixels = test.moved * width * 1280.0F / 960.0F;
        // On the card's upper part, away from its buttons (a touch on a button is the button's), the
        // finger passes the drag threshold first; the card follows it from there.
        const Engine::Vector2 start{640, 520};
        // 40 pixels from the start, on the side the drag is going to. The share of the width is
        // counted from this point, so with -80 pixels the finger would end at 520.
        const Engine::Vector2 held{test.moved < 0 ? 600.0F : 680.0F, 520};
        rig.Press(start);
        rig.MoveTo(held, 1);
        ASSERT_EQ(selection.Phase(), Phase::Holding);
        rig.MoveTo({held.x + pixels, 520}, 4);
        rig.Release();
        // A release always leads to a slide in these cases, even when the card only goes back to
        // its own place.
        EXPECT_EQ(selection.Phase(), Phase::InProgress);
        rig.RunSeconds(1.0);
        EXPECT_EQ(Selected(rig), test.expected);
        EXPECT_EQ(selection.Phase(), Phase::Idle);
        EXPECT_NEAR(selection.SelectedLevelDetail().Position().x, 0.0F, 0.01F);
        EXPECT_EQ(selection.PrevLevelDetail().BoundLevelSelectionItem(), nullptr);
    }
}

TEST(LevelSelection, OtherDragPhaseValuesAreRefused)
{
    MenuSceneRig rig;
    OpenSelection(rig);
    try
    {
        // The cast makes a value that names no phase; it must be refused with an exception naming
        // the parameter, not silently passed over.
        rig.Selection().HandleDragUpdate(static_cast<Controls::DragPhase>(7), {});
        FAIL() << "accepted";
    }
    catch (const Library::Utils::ArgumentOutOfRangeException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "dragState");
    }
}

TEST(LevelSelection, BrowsingWritesTheLevelLastLookedAtOnceItHasRestedFourSeconds)
{
    MenuSceneRig rig(WithSeed([](MenuSceneRig& rig) { Open(rig, {"tidepool", "emberhall"}); }));
    OpenSelection(rig);
    // Three steps lead from tutorial over dawnfield and tidepool to emberhall and take 1.5 s in
    // all, so the two levels passed on the way must not be the ones stored.
    for (int step = 0; step < 3; ++step)
    {
        rig.Selection().HanldeListRightClick();
        rig.RunSeconds(0.5);
    }
    ASSERT_EQ(Selected(rig), "emberhall");
    rig.RunSeconds(2.0);
    EXPECT_EQ(rig.StoredLastLevelId(std::chrono::milliseconds(100)), std::nullopt)
        << "written before four seconds";
    // Up to here 3.5 s have gone by since the first step and 2.5 s since the last. This brings
    // them to 4.1 s and 3.1 s, and by then the level must be written.
    rig.RunSeconds(0.6);
    EXPECT_EQ(rig.StoredLastLevelId(std::chrono::seconds(5)), rig.Level("emberhall").Id());
}

TEST(LevelSelection, LeavingTheMenuSoonAfterBrowsingStillRemembersTheLevel)
{
    MenuSceneRig rig;
    OpenSelection(rig);
    rig.Selection().HanldeListRightClick();
    rig.RunSeconds(0.5);
    rig.Selection().SelectedLevelDetail().HandleSustainedStartClick();
    // At most 2.5 s of game time pass between the step and the departure, too little for the
    // delayed write seen in the browsing test, so it is leaving the menu that must store the
    // level.
    ASSERT_TRUE(rig.RunUntil([&rig] { return !rig.InMenu(); }, 2.0));
    EXPECT_EQ(rig.StoredLastLevelId(std::chrono::seconds(5)), rig.Level("dawnfield").Id());
}

TEST(LevelSelection, StarsOutsideNoneToThreeAreRefused)
{
    MenuSceneRig rig;
    OpenSelection(rig);
    // The selected card is the tutorial's, whose stars are hidden, but its controller is there and
    // checks its input all the same.
    auto& stars = *Card(rig).starsController;
    // The nearest values on either side of the allowed range of 0 to 3.
    for (const int count : {-1, 4})
    {
        try
        {
            stars.SetStarsCount(count);
            FAIL() << count;
        }
        catch (const Library::Utils::ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), "starsCount");
        }
    }
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing

/*
 * Checks the menu shown after a failure, above all that it can appear when the level's own
 * appearance cannot be found. A small catalogue of one level stands in for the real one and can be
 * made unready, broken or ignorant of the level being played. The menu looks up its appearance
 * during InitializeForCurrentLevel, so a test arranges the game and the catalogue before that
 * call. Whatever goes wrong in the lookup, the menu is expected to fall back to the default
 * appearance from the kit's tuning. The remaining tests cover the material, the button events and
 * the argument checks.
 */
#include "game/scene/ui/ErrorMenuController.h"

#include "engine/render/Material.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/ILevelRegistry.h"
#include "game/scene/ui/GameHudBuilder.h"
#include "library/scene/ui/ImageButtonController.h"
#include "tests/game/scene/ui/HudTestKit.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Scene::UI::ImageButtonController;
namespace
{

using Level::LevelInfo;
using Level::LevelSpecification;

// A catalogue of one level, the test game's, with the test appearance.
class OneLevelRegistry final : public Level::ILevelRegistry
{
public:
    OneLevelRegistry()
        : info(3, "hud-level", "hudlevel", "basic")
    {
        specification.appearanceConfig = Testing::LevelAppearance();
    }

    bool Initialized() const override { return initialized; }
    int LevelsCount() const override { return 1; }
    // Ignores the index, unlike the specification lookup below, which throws for anything but 0.
    const LevelInfo& GetLevelInfo(int) const override { return info; }
    const LevelSpecification& GetLevelSpecification(int index) const override
    {
        if (index != 0)
        {
            throw Library::Utils::IndexOutOfRangeException("index");
        }
        return specification;
    }
    const LevelInfo* GetLevelInfoByResource(std::string_view, std::string_view,
                                            General::GameDifficulty) const override
    {
        // Any resource and difficulty lead to the one level.
        return &info;
    }
    const LevelInfo* GetLevelInfoById(std::string_view id) const override
    {
        return id == info.Id() ? &info : nullptr;
    }
    const LevelSpecification* GetLevelSpecificationById(std::string_view id) const override
    {
        return id == info.Id() ? &specification : nullptr;
    }
    int GetLevelIndex(const LevelInfo* levelInfo) const override
    {
        // Affects this overload alone, the one that looks a level up by its info.
        if (failLookups)
        {
            throw Library::Utils::InvalidOperationException("The catalogue is broken.");
        }
        // Levels are matched by id, not by address. A null info or a foreign id gives -1.
        return levelInfo != nullptr && levelInfo->Id() == info.Id() ? 0 : -1;
    }
    int GetLevelIndex(std::string_view levelId) const override { return levelId == info.Id() ? 0 : -1; }
    int GetLevelIndex(int, bool) const override { return -1; }
    // Completes without touching `initialized`; that flag belongs to the tests.
    Engine::Task Initialize() override { co_return; }

    // Left open to change, so that a test can swap the level for another or switch the flags
    // before the menu looks it up.
    LevelInfo info;
    LevelSpecification specification;
    bool initialized = true;
    bool failLookups = false;
};

struct ErrorScreen
{
    // The menu is built but not initialized, because the way it is initialized is what the tests
    // vary.
    ErrorScreen()
        : menu(GameHudBuilder::BuildErrorMenu(scene.CreateObject("ErrorMenu"), scene.kit, scene.playedGame))
    {
    }

    Engine::Color PanelColor() const
    {
        // The panel's colour is read from its material's `_Color` property, not from the image. A
        // panel without a material gives a default colour instead of a crash.
        const auto& material = menu.Parts().normalPanel->GetComponent<Engine::Image>()->GetMaterial();
        return material ? material->Properties().GetColor("_Color") : Engine::Color{};
    }

    Testing::HudScene scene;
    OneLevelRegistry registry;
    ErrorMenuController& menu;
};

TEST(ErrorMenuControllerTest, AFailureBeforeAnyLevelWasResolvedShowsTheMenuInItsDefaultAppearance)
{
    ErrorScreen error;
    // No GameSetup is made in this test, so the played game has no level yet. This makes sure of
    // that starting point.
    ASSERT_EQ(error.scene.playedGame.LevelInfo(), nullptr);

    EXPECT_NO_THROW(
        error.menu.InitializeForCurrentLevel(&error.registry, error.scene.kit.ReferenceUiMaterial().get()));
    error.menu.Show();

    const auto& fallback = error.scene.kit.Tuning().defaultAppearance;
    EXPECT_TRUE(error.menu.Initialized());
    EXPECT_TRUE(error.menu.IsShown());
    EXPECT_TRUE(error.menu.UsesDefaultAppearance());
    EXPECT_EQ(error.PanelColor(), fallback.panelColor);
    EXPECT_EQ(error.menu.Parts().errorText->GetColor(), fallback.textColor);
    // The scene's texts come out as their keys in angle brackets, which shows that the right key
    // was asked for.
    EXPECT_EQ(error.menu.Parts().errorText->GetText(), "<game_error_text>");
    EXPECT_EQ(error.menu.Parts().restartButton->ForeImage()->GetColor(), fallback.foregroundUIColor);
}

TEST(ErrorMenuControllerTest, FallsBackWhenTheLevelsAppearanceCannotBeHad)
{
    // Makes a fresh screen with a level in play, spoils one thing and only then initializes the
    // menu. Both the flag and the panel's real colour must show the fallback.
    const auto fallsBack = [](const std::function<void(ErrorScreen&)>& breakIt)
    {
        ErrorScreen error;
        Testing::GameSetup game(error.scene);
        breakIt(error);
        error.menu.InitializeForCurrentLevel(&error.registry, error.scene.kit.ReferenceUiMaterial().get());
        return error.menu.UsesDefaultAppearance() &&
               error.PanelColor() == error.scene.kit.Tuning().defaultAppearance.panelColor;
    };
    // Three separate causes: a catalogue that is not ready, a lookup that throws, and a level
    // whose id is unknown. In the last case the catalogue holds \"other\", so the index of the
    // played level comes out as -1.
    EXPECT_TRUE(fallsBack([](ErrorScreen& error) { error.registry.initialized = false; }));
    EXPECT_TRUE(fallsBack([](ErrorScreen& error) { error.registry.failLookups = true; }));
    EXPECT_TRUE(
        fallsBack([](ErrorScreen& error) { error.registry.info = LevelInfo(4, "other", "other", "basic"); }));

    ErrorScreen error;
    Testing::GameSetup game(error.scene);
    // Having no catalogue at all is accepted too and leads to the same fallback.
    error.menu.InitializeForCurrentLevel(nullptr, error.scene.kit.ReferenceUiMaterial().get());
    EXPECT_TRUE(error.menu.UsesDefaultAppearance());
}

TEST(ErrorMenuControllerTest, WearsTheAppearanceOfTheLevelBeingPlayed)
{
    ErrorScreen error;
    Testing::GameSetup game(error.scene);
    error.menu.InitializeForCurrentLevel(&error.registry, error.scene.kit.ReferenceUiMaterial().get());
    // Taken afresh from the kit that also filled the catalogue's specification, so the expected
    // values match.
    const auto appearance = Testing::LevelAppearance();
    EXPECT_FALSE(error.menu.UsesDefaultAppearance());
    EXPECT_EQ(error.PanelColor(), appearance.panelColor);
    EXPECT_EQ(error.menu.Parts().errorText->GetColor(), appearance.textColor);
    EXPECT_EQ(error.menu.Parts().loadingText->GetColor(), appearance.textColor);
}

TEST(ErrorMenuControllerTest, WithoutAReferenceMaterialThePanelsKeepThePlainLook)
{
    ErrorScreen error;
    error.menu.InitializeForCurrentLevel(&error.registry, nullptr);
    // Without a material there is no `_Color` to tint, yet the menu still counts as initialized.
    EXPECT_EQ(error.menu.Parts().normalPanel->GetComponent<Engine::Image>()->GetMaterial(), nullptr);
    EXPECT_TRUE(error.menu.Initialized());
}

TEST(ErrorMenuControllerTest, ButtonsRaiseTheirEventsOnceEvenAfterASecondInitialization)
{
    ErrorScreen error;
    int restarts = 0;
    int menus = 0;
    error.menu.RestartClicked().Subscribe([&restarts] { ++restarts; });
    error.menu.ReturnToMenuClicked().Subscribe([&menus] { ++menus; });
    const auto appearance = Testing::LevelAppearance();
    // Initialized twice on purpose, in both ways. Were the button handlers added a second time,
    // one tap would raise the event twice and the counts below would be 2.
    error.menu.Initialize(&appearance, error.scene.UiMaterial(appearance));
    error.menu.InitializeForCurrentLevel(&error.registry, error.scene.kit.ReferenceUiMaterial().get());
    error.menu.Show();
    // The tap goes to the button's back image, through the scene, so the whole way from touch to
    // event is covered.
    error.scene.Tap(*error.menu.Parts().restartButton->BackImage());
    error.scene.Tap(*error.menu.Parts().returnToMenuButton->BackImage());
    EXPECT_EQ(restarts, 1);
    EXPECT_EQ(menus, 1);

    error.menu.SwitchToLoading();
    EXPECT_TRUE(error.menu.Parts().loadingPanel->IsActiveSelf());
    EXPECT_FALSE(error.menu.Parts().normalPanel->IsActiveSelf());
}

TEST(ErrorMenuControllerTest, InitializeNamesWhatIsMissing)
{
    ErrorScreen error;
    const auto appearance = Testing::LevelAppearance();
    try
    {
        error.menu.Initialize(&appearance, nullptr);
        // Reached only if nothing was thrown. FAIL also leaves the test, so the check after the
        // catch block is not run in that case.
        FAIL();
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "uiMaterial");
    }
    // A refused initialization must not leave the menu marked as ready.
    EXPECT_FALSE(error.menu.Initialized());
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::UI

// The scenery behind the menu: each edge throws its bars at its own period (none when the period
// is 0.001 s or less), a full pool holds releases back until bars expire and come back, bars start
// outside the view and fly into it, tilting out of their start plane, the start segments follow a
// rotated screen, the colours blend between two levels' appearances (bars in flight included), the
// bars fade with depth and pulse with the music, and the notes fade in when the menu opens and out
// when a level starts.

#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/level/LevelSpecification.h"
#include "library/utils/Exceptions.h"
#include "library/utils/RendererUtils.h"
#include "menu/MenuEnvironmentBuilder.h"
#include "menu/MenuEnvironmentController.h"
#include "menu/MenuNoteBarController.h"
#include "menu/MenuNoteBarsReservoir.h"
#include "menu/levelselection/LevelDetailMenuController.h"
#include "support/HeadlessEngine.h"
#include "tests/menu/MenuSceneRig.h"
#include "tests/menu/MenuTestDoubles.h"

#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>

namespace Korvale::Tavrine::Menu::Testing
{
namespace
{

using Library::Utils::RendererUtils;
using Side = MenuEnvironmentController::Side;

// Whole binary fractions of a second, so that release times add up exactly.
constexpr double FRAME = 1.0 / 16.0;

// The environment alone in a scene with its camera, stepped as the menu steps it, with every
// setting open to the test.
class EnvironmentRig final : public Engine::IFrameUpdater
{
public:
    // The scene gets a pointer to this rig as its frame updater, so the rig must stay at one
    // address while the scene lives. The fixture therefore builds it in place inside its optional.
    explicit EnvironmentRig(const MenuEnvironmentBuilder::Settings& settings,
                            Engine::Vector2 screen = {1280, 720})
    {
        engine.Input().SetScreen(screen, 160.0F);
        Engine::Scene& scene = engine.OpenScene("Environment", [](Engine::Scene&) {});
        camera = &scene.CreateObject("Camera").AddComponent<Engine::Camera>();
        camera->SetFieldOfView(40.0F);
        camera->SetClipPlanes(0.3F, 300.0F);
        audio = &scene.CreateObject("Audio").AddComponent<RecordingMenuAudio>();
        environment = &MenuEnvironmentBuilder::Build(scene.CreateObject("Environment"), settings, *camera);
        scene.SetFrameUpdater(this);
    }

    void PerformFrameUpdate() override
    {
        // The environment is initialized in the first frame, not in the constructor, so a test has
        // to run one frame before it reads release segments, bars or colours.
        if (!initialized)
        {
            initialized = true;
            environment->Initialize(audio);
        }
        environment->PerformUpdate();
    }

    // One frame; the bars thrown in it, which join the end of the list, are noted by the edge
    // their throw comes from.
    void RunFrame()
    {
        // Counting by index works only while no bar leaves the list during the frame: an expired
        // bar would shrink the list and hide a new one. The long lifetime in StillBars keeps this
        // true, and the pool test, whose bars do expire, steps the engine directly instead.
        const std::size_t before = environment->NoteBars().size();
        engine.RunFrame(FRAME);
        const auto bars = environment->NoteBars();
        for (std::size_t index = before; index < bars.size(); ++index)
        {
            ++throwsBySide[static_cast<std::size_t>(SideOf(*bars[index]))];
        }
    }
    void RunSeconds(double seconds)
    {
        // Adding 0.5 rounds to the nearest whole number of frames: 2.0 s gives 32 frames of 1/16
        // s, and 0.5 s gives 8.
        for (int frame = 0; frame < static_cast<int>(seconds / FRAME + 0.5); ++frame)
        {
            RunFrame();
        }
    }

    // The edge a bar was thrown from, by where its own up direction points: into the view from it.
    static Side SideOf(const MenuNoteBarController& bar)
    {
        // Only the larger of x and y decides, so a tilt in depth does not change the answer. An up
        // of (0.87, 0, 0.5) still means the left edge, and (0, -1, 0) means the top. When both are
        // equally large, the vertical edges win.
        const Engine::Vector3 up = bar.Owner().GetTransform().Up();
        if (std::abs(up.x) > std::abs(up.y))
        {
            return up.x > 0 ? Side::Left : Side::Right;
        }
        return up.y > 0 ? Side::Bottom : Side::Top;
    }

    MenuNoteBarsReservoir& Pool() { return *environment->Owner().GetComponent<MenuNoteBarsReservoir>(); }
    static Engine::Color DrawnColor(const Engine::SceneObject& object)
    {
        return object.GetComponent<Engine::Drawable>()->Overrides().GetColor(RendererUtils::COLOR_IDENTIFIER);
    }
    const Engine::SceneObject& Plane(const char* name) const
    {
        // Only the scene's root objects are searched, by exact name. An unknown name throws, so a
        // renamed plane fails the test instead of giving a null reference.
        const Engine::Scene& scene = camera->Owner().OwningScene();
        for (std::size_t index = 0; index < scene.RootCount(); ++index)
        {
            if (scene.Root(index).Name() == name)
            {
                return scene.Root(index);
            }
        }
        throw std::invalid_argument(name);
    }

    // The engine owns the scene, and the three pointers below point at components inside it, so
    // they are valid only as long as this member lives.
    Korvale::Testing::HeadlessEngine engine;
    Engine::Camera* camera = nullptr;
    RecordingMenuAudio* audio = nullptr;
    MenuEnvironmentController* environment = nullptr;
    bool initialized = false;
    // Indexed by the numeric value of Side. The tests compare it with arrays written as left, top,
    // right, bottom, so the enumeration has to keep that order.
    std::array<int, MenuEnvironmentController::SIDES_COUNT> throwsBySide{};
};

// Bars that stand where they are thrown, turned straight into the view, and live long.
MenuEnvironmentBuilder::Settings StillBars()
{
    MenuEnvironmentBuilder::Settings settings;
    settings.noteBarPoolCapacity = 100;
    // Longer than the seconds that tests on these settings run, so thrown bars stay in the list
    // and the throw counts and saved bar pointers hold. The pool test sets a short lifetime of its
    // own.
    settings.environment.noteBarLifetime = 1000.0F;
    settings.environment.noteThrowForce = 0.0F;
    // With no sideways deviation a bar's up direction stays square to its edge, which is what
    // SideOf relies on to name the edge.
    settings.environment.maxNoteSideDevAngle = 0.0F;
    settings.environment.maxNoteBackDevAngle = 0.0F;
    settings.environment.maxNoteFrontDevAngle = 0.0F;
    // Without a fade-in the notes are fully visible from the start, so a bar's drawn alpha can be
    // compared directly with the environment's note colour.
    settings.environment.notesAppearanceDuration = 0.0F;
    return settings;
}

void ExpectColorNear(Engine::Color seen, Engine::Color expected)
{
    // The colours come out of float blending, so they are compared within a small tolerance,
    // channel by channel, and a failure tells which channel is off.
    EXPECT_NEAR(seen.r, expected.r, 1e-5F);
    EXPECT_NEAR(seen.g, expected.g, 1e-5F);
    EXPECT_NEAR(seen.b, expected.b, 1e-5F);
    EXPECT_NEAR(seen.a, expected.a, 1e-5F);
}

Engine::Color Mix(Engine::Color a, Engine::Color b, float t)
{
    // A plain linear blend that does not clamp t: from 0.1 to 0.5 at t = 0.5 gives 0.3. The tests
    // pass t between 0 and 1 and check the clamping on the controller's side.
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A test opens the environment on settings of its own, mostly still bars thrown at the periods it
// gives each edge.
class MenuEnvironment : public testing::Test
{
protected:
    // Left, top, right and bottom, in seconds; 0 throws none.
    using Periods = std::array<float, MenuEnvironmentController::SIDES_COUNT>;

    static MenuEnvironmentBuilder::Settings StillBarsThrownEvery(Periods periods)
    {
        MenuEnvironmentBuilder::Settings settings = StillBars();
        // The array's order is tied to the edges here, and it must match the order of Side,
        // because the same positions are used for the expected throw counts.
        settings.environment.leftBarReleasePeriod = periods[0];
        settings.environment.topBarReleasePeriod = periods[1];
        settings.environment.rightBarReleasePeriod = periods[2];
        settings.environment.bottomBarReleasePeriod = periods[3];
        return settings;
    }

    EnvironmentRig& Open(const MenuEnvironmentBuilder::Settings& settings,
                         Engine::Vector2 screen = {1280, 720})
    {
        // Opening again destroys the previous rig, with its engine and scene, before the new one
        // is built, so references taken from an earlier Open are dead afterwards.
        return opened.emplace(settings, screen);
    }
    // Valid only after Open, since an empty optional must not be dereferenced.
    EnvironmentRig& Rig() { return *opened; }

private:
    std::optional<EnvironmentRig> opened;
};

// Two seconds are 32 frames, yet a period of one frame gives 33 throws: the opening throw comes on
// top of the 32 that fall due as time passes, so a single frame can throw more than one bar. At
// half a frame the count is 1 + 64 = 65.
TEST_F(MenuEnvironment, EachEdgeReleasesAtItsOwnPeriodAndNoneAtAPeriodOfAMillisecondOrLess)
{
    struct Case
    {
        const char* name;
        Periods periods;
        std::array<int, 4> releasesInTwoSeconds;
    };
    // Every active edge throws at the first frame, then once per period: 1 + 2 s / period.
    const Case cases[] = {
        {"all edges off", {0, 0, 0, 0}, {0, 0, 0, 0}},
        {"a millisecond is off", {0.001F, 0.001F, 0.001F, 0.001F}, {0, 0, 0, 0}},
        {"each edge its own", {0.25F, 0.5F, 1.0F, 0.125F}, {9, 5, 3, 17}},
        {"one edge only", {0, 0, 0.5F, 0}, {0, 0, 5, 0}},
        {"a bar each frame, two each frame", {0.0625F, 0, 0.03125F, 0}, {33, 0, 65, 0}},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        MenuEnvironmentBuilder::Settings settings = StillBarsThrownEvery(test.periods);
        // The busiest row throws 33 + 65 = 98 bars that do not expire, so this capacity keeps the
        // pool from limiting the counts.
        settings.noteBarPoolCapacity = 2000;
        // A new rig for each row starts the throw counts at zero and the release timers afresh.
        EnvironmentRig& rig = Open(settings);
        rig.RunSeconds(2.0);
        EXPECT_EQ(rig.throwsBySide, test.releasesInTwoSeconds);
    }
}

TEST_F(MenuEnvironment, AFullPoolHoldsReleasesBackAndBarsComeBackToItWhenTheirLifetimeEnds)
{
    // One bar every 0.1 s, living 2 s, would put about 20 in flight, twice what the pool of 10
    // holds, so the edge has to wait for bars to come back.
    MenuEnvironmentBuilder::Settings settings = StillBarsThrownEvery({0.1F, 0.0F, 0.0F, 0.0F});
    settings.noteBarPoolCapacity = 10;
    settings.environment.noteBarLifetime = 2.0F;
    EnvironmentRig& rig = Open(settings);
    std::set<const MenuNoteBarController*> everFlown;
    int mostInFlight = 0;
    // 96 frames are 6 s, three lifetimes, long enough for the bars to expire and be thrown again.
    for (int frame = 0; frame < 96; ++frame)
    {
        rig.engine.RunFrame(FRAME);
        const auto bars = rig.environment->NoteBars();
        mostInFlight = std::max(mostInFlight, static_cast<int>(bars.size()));
        // A bar is either in flight or idle in the pool, so the two counts must add up to the
        // capacity after every frame. A lost bar or one returned twice would break the sum.
        EXPECT_EQ(static_cast<int>(bars.size()) + rig.Pool().Count(), 10) << "frame " << frame;
        for (const MenuNoteBarController* bar : bars)
        {
            EXPECT_TRUE(bar->IsActive());
            // Strictly less: a bar that reaches its lifetime must have left the list by the end of
            // that same frame.
            EXPECT_LT(bar->TimeSinceActivated(), 2.0F);
            everFlown.insert(bar);
        }
    }
    EXPECT_EQ(mostInFlight, 10);
    // The set keeps distinct addresses, so ten after three lifetimes means that all ten were used
    // and that no extra bar was created when the pool ran empty.
    EXPECT_EQ(everFlown.size(), 10U) << "the same ten bars fly again";
    rig.Pool().PerformAction([](MenuNoteBarController& idle) { EXPECT_FALSE(idle.IsActive()); });
}

TEST_F(MenuEnvironment, BarsStartOutsideTheViewAndFlyIntoItTiltingOutOfTheirStartPlane)
{
    MenuEnvironmentBuilder::Settings settings = StillBarsThrownEvery({0.5F, 0.5F, 0.5F, 0.5F});
    settings.environment.noteThrowForce = 20.0F;
    // Only the depth deviations are opened. The sideways one stays 0, and at 30 degrees the up
    // direction keeps about 0.87 of its length in the view plane, so SideOf still names the edge.
    settings.environment.maxNoteBackDevAngle = 30.0F;
    settings.environment.maxNoteFrontDevAngle = 30.0F;
    EnvironmentRig& rig = Open(settings);
    rig.RunFrame();
    ASSERT_EQ(rig.environment->NoteBars().size(), 4U);
    // Keyed by bar, because more bars are thrown during the following second and only these first
    // four have a recorded start.
    std::map<const MenuNoteBarController*, Engine::Vector3> starts;
    for (const MenuNoteBarController* bar : rig.environment->NoteBars())
    {
        const Engine::Vector3 start = bar->Owner().GetTransform().Position();
        starts[bar] = start;
        const Engine::Vector3 viewport = rig.camera->WorldToViewportPoint(start);
        // One coordinate outside 0 to 1 is enough: a bar at the left edge has x below 0 while its
        // y may well lie within the view.
        EXPECT_TRUE(viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1)
            << "a bar is born in sight at " << viewport.x << ", " << viewport.y;
        EXPECT_NEAR(start.z, settings.environment.noteBaseCamDistance, 0.5F);
    }
    rig.RunSeconds(1.0);
    std::array<bool, 4> sidesSeen{};
    for (const auto& [bar, start] : starts)
    {
        const Side side = EnvironmentRig::SideOf(*bar);
        sidesSeen[static_cast<std::size_t>(side)] = true;
        SCOPED_TRACE(static_cast<int>(side));
        const Engine::Vector3 now = bar->Owner().GetTransform().Position();
        // Points from the start to the view's axis at the same depth, so its z is 0 and the dot
        // product ignores movement in depth. A bar from (-10, 2) that moves by (5, 0, 1) gives 5 *
        // 10 = 50, which is inwards; a negative result would mean it flies away.
        const Engine::Vector3 towardsCentre = Engine::Vector3{0, 0, start.z} - start;
        EXPECT_GT(Engine::Vector3::Dot(now - start, towardsCentre), 0.0F) << "it flies into the view";
        EXPECT_GT(std::abs(now.z - start.z), 0.05F) << "its depth deviation tilts it towards or away";
    }
    // Guards the loop above: without it, four bars from one edge would pass just as well.
    EXPECT_EQ(sidesSeen, (std::array<bool, 4>{true, true, true, true}));
}

TEST_F(MenuEnvironment, ARotatedScreenMovesTheStartSegmentsAtTheNextFrame)
{
    EnvironmentRig& rig = Open(StillBars(), {1280, 720});
    rig.RunFrame();
    // Read once and used for both screen shapes: the margin comes from the bar's size, here 1.5 *
    // 4 = 6 units, not from the screen.
    const float margin = rig.environment->NoteBarBasePosSafeMargin();
    EXPECT_FLOAT_EQ(margin, 1.5F * 4.0F) << "one and a half of the bar's longest side";
    // The left segment has to run from the view's bottom left corner, moved out by the margin to
    // the left and down, to the top left corner, moved up by the margin. That way a bar standing
    // anywhere on it is clear of the view, at the ends too.
    const auto expectLeftEdgeFits = [&rig, margin]
    {
        const auto& left = rig.environment->ReleaseSide(Side::Left);
        // The depth is taken from the segment itself, so the corners are worked out on the plane
        // where the bars really start.
        const float depth = rig.environment->ReleaseSide(Side::Left).positionStart.z;
        const Engine::Vector3 bottomLeft = rig.camera->ViewportToWorldPoint({0, 0, depth});
        const Engine::Vector3 topLeft = rig.camera->ViewportToWorldPoint({0, 1, depth});
        EXPECT_NEAR(left.positionStart.x, bottomLeft.x - margin, 1e-3F);
        EXPECT_NEAR(left.positionStart.y, bottomLeft.y - margin, 1e-3F);
        EXPECT_NEAR(left.positionEnd.y, topLeft.y + margin, 1e-3F);
    };
    expectLeftEdgeFits();
    // Kept as a value before the rotation, because the segment is recalculated afterwards.
    const float wideX = rig.environment->ReleaseSide(Side::Left).positionStart.x;

    // Width and height swap, so the aspect ratio drops from about 1.78 to 0.56. One frame must be
    // enough for the segments to follow.
    rig.engine.Input().SetScreen({720, 1280}, 160.0F);
    rig.RunFrame();
    expectLeftEdgeFits();
    // The left edge has a negative x, so closer to the middle means a larger value.
    EXPECT_GT(rig.environment->ReleaseSide(Side::Left).positionStart.x, wideX + 1.0F)
        << "a tall screen's left edge is closer to the middle";
}

class MenuEnvironmentColours : public MenuEnvironment
{
protected:
    MenuEnvironmentColours()
    {
        // The four colours differ from each other and between the two levels, so a blend that
        // picks the wrong colour or the wrong level gives a visible difference.
        first.appearanceConfig.menuBackColor = {0.1F, 0.1F, 0.3F, 1};
        first.appearanceConfig.menuBackGradientColor = {0.2F, 0.0F, 0.4F, 0.8F};
        first.appearanceConfig.menuNoteColor = {1.0F, 0.8F, 0.2F, 1};
        first.appearanceConfig.menuNoteStrokeColor = {1.0F, 1.0F, 0.6F, 0.5F};
        second.appearanceConfig.menuBackColor = {0.5F, 0.2F, 0.1F, 1};
        second.appearanceConfig.menuBackGradientColor = {0.9F, 0.4F, 0.0F, 0.6F};
        second.appearanceConfig.menuNoteColor = {0.2F, 0.6F, 1.0F, 0.8F};
        second.appearanceConfig.menuNoteStrokeColor = {0.6F, 0.9F, 1.0F, 1.0F};
        // A period of 100 s gives exactly one bar, thrown in the first frame, and no second one
        // within these tests.
        Open(StillBarsThrownEvery({100.0F, 0.0F, 0.0F, 0.0F})).RunFrame();
        Environment().StartTransition();
        // Finishing a transition at progress 1 puts the environment exactly on the first
        // appearance, the known start for the tests below.
        Environment().UpdateTransition(1.0F, &first);
    }
    MenuEnvironmentController& Environment() { return *Rig().environment; }

    Game::Level::LevelSpecification first;
    Game::Level::LevelSpecification second;
};

TEST_F(MenuEnvironmentColours, BlendFromOneAppearanceToTheNextOnThePlanesAndTheBarsInFlight)
{
    using Config = Game::Level::LevelSpecification::AppearanceConfig;
    const auto expectAt = [this](float t)
    {
        // Taking a pointer to the colour member lets one lambda work out the expected blend for
        // all four colours.
        const auto blend = [t, this](Engine::Color Config::*colour)
        {
            return Mix(first.appearanceConfig.*colour, second.appearanceConfig.*colour, t);
        };
        ExpectColorNear(Environment().SolidColor(), blend(&Config::menuBackColor));
        ExpectColorNear(Environment().GradientColor(), blend(&Config::menuBackGradientColor));
        ExpectColorNear(Environment().NoteColor(), blend(&Config::menuNoteColor));
        ExpectColorNear(Environment().NoteOutlineColor(), blend(&Config::menuNoteStrokeColor));
    };
    ASSERT_EQ(Environment().NoteBars().size(), 1U);
    const MenuNoteBarController& bar = *Environment().NoteBars()[0];
    // The start colours are fixed here once. Each update below gives the progress from that start,
    // not a step from the last update, so the background's red is 0.1 at progress 0, 0.3 at 0.5
    // and 0.5 at 1.
    Environment().StartTransition();
    // Progress outside 0 to 1 must be clamped: -0.5 shows the start colours and 3.0 the target's,
    // with no overshoot.
    for (const auto& [progress, expected] :
         {std::pair{-0.5F, 0.0F}, std::pair{0.0F, 0.0F}, std::pair{0.5F, 0.5F}, std::pair{1.0F, 1.0F},
          std::pair{3.0F, 1.0F}})
    {
        SCOPED_TRACE(progress);
        Environment().UpdateTransition(progress, &second);
        expectAt(expected);
        // The planes show it at once; the bars at their next frame.
        ExpectColorNear(EnvironmentRig::DrawnColor(Rig().Plane("BackgroundSolid")),
                        Environment().SolidColor());
        ExpectColorNear(EnvironmentRig::DrawnColor(Rig().Plane("BackgroundGradient")),
                        Environment().GradientColor());
        // A bar takes its colours when it is updated, so a frame has to pass before its look can
        // be compared.
        Rig().RunFrame();
        const Engine::MaterialPropertyBlock& barLook =
            bar.Owner().GetComponent<Engine::Drawable>()->Overrides();
        ExpectColorNear(barLook.GetColor(RendererUtils::COLOR_IDENTIFIER), Environment().NoteColor());
        ExpectColorNear(barLook.GetColor(RendererUtils::OUTLINE_COLOR_IDENTIFIER),
                        Environment().NoteOutlineColor());
    }
}

// The background's red goes from 0.1 halfway to 0.5, which is 0.3, and then halfway back to 0.1,
// which is 0.2. Starting again from the first level's colour would give 0.1 and from the second's
// 0.3, so the result tells the three apart.
TEST_F(MenuEnvironmentColours, ATransitionStartedHalfwayThroughAnotherStartsFromWhereTheColoursAre)
{
    Environment().StartTransition();
    Environment().UpdateTransition(0.5F, &second);
    const Engine::Color halfway = Environment().SolidColor();
    Environment().StartTransition();
    Environment().UpdateTransition(0.5F, &first);
    ExpectColorNear(Environment().SolidColor(), Mix(halfway, first.appearanceConfig.menuBackColor, 0.5F));
    Environment().UpdateTransition(1.0F, &first);
    ExpectColorNear(Environment().SolidColor(), first.appearanceConfig.menuBackColor);
}

using MenuNoteBar = MenuEnvironment;

TEST_F(MenuNoteBar, FadesWithDepthAndWithTheNotesAndPulsesWithTheMusic)
{
    // With all edges off, the only bar in play is the one the test takes from the pool and throws
    // itself.
    MenuEnvironmentBuilder::Settings settings = StillBarsThrownEvery({0.0F, 0.0F, 0.0F, 0.0F});
    settings.noteBar.fadeStartZ = 50.0F;
    settings.noteBar.fadeEndZ = 150.0F;
    settings.noteBar.baseOutlineWidth = 0.1F;
    settings.noteBar.outlineScaleBonusMultiplier = 0.5F;
    EnvironmentRig& rig = Open(settings);
    rig.RunFrame();
    Game::Level::LevelSpecification look;
    look.appearanceConfig.menuNoteColor = {1.0F, 0.5F, 0.25F, 0.8F};
    look.appearanceConfig.menuNoteStrokeColor = {0.5F, 0.5F, 1.0F, 1.0F};
    rig.environment->StartTransition();
    rig.environment->UpdateTransition(1.0F, &look);

    struct Case
    {
        float z;
        float visibility;
        float scaleCoef;
        // The visibility times the depth fade, which falls in a straight line from 1 at z = 50 to
        // 0 at z = 150. At z = 75 that is 0.75; at z = 100 with half visibility it is 0.5 * 0.5 =
        // 0.25; beyond 150 it stays 0.
        float alphaFactor;
    };
    const Case cases[] = {
        {10.0F, 1.0F, 1.0F, 1.0F},   {50.0F, 1.0F, 1.0F, 1.0F},  {75.0F, 1.0F, 1.2F, 0.75F},
        {100.0F, 0.5F, 1.0F, 0.25F}, {150.0F, 1.0F, 1.0F, 0.0F}, {400.0F, 1.0F, 1.4F, 0.0F},
    };
    // The same bar serves all rows, so a row also shows that nothing is left over from the throw
    // before it.
    MenuNoteBarController* bar = rig.Pool().GetObject();
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.z);
        bar->ThrowInScene(rig.environment, {0, 0, test.z}, {}, {0.5F, 0.5F, 0.5F}, test.visibility,
                          test.scaleCoef);
        // Read without running a frame: the throw itself has to set the look, or a bar would be
        // drawn once with its old one.
        const Engine::MaterialPropertyBlock& drawn =
            bar->Owner().GetComponent<Engine::Drawable>()->Overrides();
        EXPECT_NEAR(drawn.GetColor(RendererUtils::COLOR_IDENTIFIER).a, 0.8F * test.alphaFactor, 1e-5F);
        EXPECT_NEAR(drawn.GetColor(RendererUtils::COLOR_IDENTIFIER).r, 1.0F, 1e-5F);
        EXPECT_NEAR(drawn.GetColor(RendererUtils::OUTLINE_COLOR_IDENTIFIER).a, test.alphaFactor, 1e-5F);
        // The outline widens with the pulse: a scale of 1.2 gives 0.2 * 0.5 + 0.1 = 0.2, and a
        // scale of 1 leaves the base width of 0.1.
        EXPECT_NEAR(drawn.GetFloat(RendererUtils::OUTLINE_WIDTH_IDENTIFIER),
                    (test.scaleCoef - 1.0F) * 0.5F + 0.1F, 1e-5F);
        EXPECT_EQ(bar->Owner().GetTransform().LocalScale(), bar->OrigScale() * test.scaleCoef);

        // Going back to a coefficient of 1 must restore the original size exactly, so the scale
        // has to be set from the original and not multiplied onto the current one.
        bar->PerformUpdate(test.visibility, 1.0F);
        EXPECT_EQ(bar->Owner().GetTransform().LocalScale(), bar->OrigScale()) << "the pulse is followed";
        bar->Deactivate();
        EXPECT_FALSE(bar->IsActive());
        // An idle bar's body is kinematic, so physics forces do not move it while it waits for the
        // next throw.
        EXPECT_TRUE(bar->Owner().GetComponent<Engine::RigidBody>()->IsKinematic());
        EXPECT_EQ(bar->TimeSinceActivated(), 0.0F);
    }
}

TEST_F(MenuEnvironment, BarsInFlightFollowTheMusicsPulse)
{
    MenuEnvironmentBuilder::Settings settings = StillBars();
    settings.environment.leftBarReleasePeriod = 0.25F;
    EnvironmentRig& rig = Open(settings);
    rig.audio->pulsingNoteScale = 1.3F;
    // At one bar per 0.25 s this puts bars of different ages in flight, and all of them must show
    // the same pulse.
    rig.RunSeconds(0.5);
    ASSERT_FALSE(rig.environment->NoteBars().empty());
    for (const MenuNoteBarController* bar : rig.environment->NoteBars())
    {
        EXPECT_EQ(bar->Owner().GetTransform().LocalScale(), bar->OrigScale() * 1.3F);
    }
}

TEST_F(MenuEnvironment, MissingPartsAreArgumentNullFailuresThatNameThem)
{
    EnvironmentRig& rig = Open(StillBars());
    // The first frame initializes the environment with real audio, so the failures below come from
    // the null arguments and not from an environment that was not set up.
    rig.RunFrame();
    // An action that throws nothing is reported as accepted. An exception of another type is not
    // caught here and fails the test as a whole.
    const auto expectNamed = [](const char* name, const std::function<void()>& action)
    {
        SCOPED_TRACE(name);
        try
        {
            action();
            ADD_FAILURE() << "accepted";
        }
        catch (const Library::Utils::ArgumentNullException& failure)
        {
            EXPECT_EQ(failure.ParamName(), name);
        }
    };
    expectNamed("menuAudioManager", [&rig] { rig.environment->Initialize(nullptr); });
    expectNamed("target", [&rig] { rig.environment->UpdateTransition(0.5F, nullptr); });
    expectNamed("environmentController",
                [&rig] { rig.Pool().GetObject()->ThrowInScene(nullptr, {}, {}, {}, 1.0F, 1.0F); });
    expectNamed("gradQuad",
                [&rig]
                {
                    MenuEnvironmentController::Wiring wiring;
                    wiring.sceneCamera = rig.camera;
                    // The camera's object merely fills the place of the solid plane, so that the
                    // gradient plane is the part found missing. The failure has to come from the
                    // constructor itself.
                    wiring.solidQuad = &rig.camera->Owner();
                    MenuEnvironmentController({}, wiring, rig.engine.Context().clock);
                });
}

class MenuEnvironmentInMenu : public testing::Test
{
protected:
    void SetUp() override { rig.Open(); }
    // Looked up again on each call in the active scene, so it may be used only while that scene is
    // the menu.
    MenuEnvironmentController& Environment() { return rig.Find<MenuEnvironmentController>(); }
    const Game::Level::LevelSpecification& Specification(int index)
    {
        return rig.Services().LevelRegistry().GetLevelSpecification(index);
    }

    MenuSceneRig rig;
};

TEST_F(MenuEnvironmentInMenu, TheSelectedLevelsColoursAreShownAndBrowsingBlendsThemToTheNextLevels)
{
    rig.Menu().HandlePlayButtonClick();
    rig.RunFrame();
    const auto& from = Specification(0).appearanceConfig;
    const auto& to = Specification(1).appearanceConfig;
    ExpectColorNear(Environment().SolidColor(), from.menuBackColor);
    ExpectColorNear(Environment().NoteColor(), from.menuNoteColor);
    Environment().StartTransition();
    // The transition is driven by hand and read back with no frame in between, so the menu's own
    // updates cannot change the colours before the check.
    Environment().UpdateTransition(0.25F, &Specification(1));
    ExpectColorNear(Environment().GradientColor(),
                    Mix(from.menuBackGradientColor, to.menuBackGradientColor, 0.25F));
    ExpectColorNear(Environment().NoteOutlineColor(),
                    Mix(from.menuNoteStrokeColor, to.menuNoteStrokeColor, 0.25F));
}

TEST_F(MenuEnvironmentInMenu, TheNotesFadeInWhenTheMenuOpensAndOutWhenALevelStarts)
{
    // SetUp has run just one frame, so the fade-in has hardly begun.
    EXPECT_LT(Environment().NotesVisibility(), 0.1F);
    rig.RunSeconds(3.0);
    EXPECT_FLOAT_EQ(Environment().NotesVisibility(), 1.0F);
    ASSERT_FALSE(Environment().NoteBars().empty()) << "bars fly behind the main menu";

    rig.Menu().HandlePlayButtonClick();
    rig.RunFrame();
    rig.Selection().SelectedLevelDetail().HandleTutorialStartClick();
    // The fade is measured as a share of the duration the controller reports, so the test holds
    // when the tuning changes. The wide bounds leave room for the fade's curve.
    rig.RunSeconds(Environment().FadeOutDuration() * 0.5);
    EXPECT_GT(Environment().NotesVisibility(), 0.05F);
    EXPECT_LT(Environment().NotesVisibility(), 0.95F);
    // Brings the total to 95% of the fade, stopping just before its end. The menu must still be
    // the active scene, because the environment is looked up in it.
    rig.RunSeconds(Environment().FadeOutDuration() * 0.45);
    ASSERT_TRUE(rig.InMenu());
    EXPECT_LT(Environment().NotesVisibility(), 0.25F);
    for (const MenuNoteBarController* bar : Environment().NoteBars())
    {
        // An upper bound and not an exact value, since depth can fade a bar further than the
        // notes' visibility does.
        EXPECT_LE(EnvironmentRig::DrawnColor(bar->Owner()).a, Environment().NoteColor().a * 0.25F + 1e-5F);
    }
}

} // namespace
} // namespace Korvale::Tavrine::Menu::Testing

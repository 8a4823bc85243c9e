/*
 * Plays a level with scenery and checks that background colours, side gradients and decorations
 * follow the level's sections. The tests wait for a given section and part on the timeline, then
 * compare what the scene shows with the values in the loaded level definition. Two of them follow
 * decorations across sections: one through appearing, turning and fading, the other through the
 * pool that keeps them for reuse. The last test puts wrong values into the level files and expects
 * the game to stop with an exact message.
 */
#include "engine/render/Camera.h"
#include "engine/render/Drawable.h"
#include "engine/render/MaterialPropertyBlock.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/environment/BackDecorationsController.h"
#include "game/scene/environment/BackgroundController.h"
#include "game/scene/environment/CentralBackDecor.h"
#include "game/scene/environment/ScrewBackDecor.h"
#include "game/scene/pulse/StaffPulseProvider.h"
#include "library/utils/MathUtils.h"
#include "tests/game/scene/environment/EnvironmentTestKit.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Environment::Testing
{
namespace
{

using Level::ActivePartDescription;

// Null until the level has a timeline and a current part, so tests wait for a non-null result
// before they read from it.
const ActivePartDescription* CurrentPart(GameSceneRig& rig)
{
    return rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
}

// Accepts null and answers false, which lets it serve as a waiting condition from the first frame
// on.
bool IsPart(const ActivePartDescription* part, int section, ActivePartDescription::PartType type)
{
    return part != nullptr && part->characteristic.sectionIndex == section && part->type == type;
}

// Needs a loaded level definition, so it is called only after a part has been seen. An index
// beyond the level's sections throws instead of reading past the end.
const Level::LevelSection& Section(GameSceneRig& rig, int index)
{
    return *rig.PlayedGame().LevelDefinition()->levelSections.at(static_cast<std::size_t>(index));
}

TEST(BackgroundTest, TheLayersTakeTheFirstSectionsColoursAtOnceAndFadeToTheNextSectionsOverItsPrePart)
{
    GameSceneRig rig(SceneryOptions());
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    rig.RunFrame();
    const auto& background = rig.Find<BackgroundController>();
    const Level::LevelSection& first = Section(rig, 0);
    ExpectColorNear(background.SolidColor(), first.appearanceConfig.backgroundColor);
    ExpectColorNear(background.GradColor(), first.appearanceConfig.backgroundGradColor);
    ExpectColorNear(background.SideColor(true), first.appearanceConfig.leftAppearanceConfig.backGradColor);
    ExpectColorNear(background.SideColor(false), first.appearanceConfig.rightAppearanceConfig.backGradColor);

    ASSERT_TRUE(rig.RunUntil(
        [&] { return IsPart(CurrentPart(rig), 1, ActivePartDescription::PartType::Pre); }, 40.0));
    // Copied by value, as the start and end of the mix computed for each sample.
    const Engine::Color from = first.appearanceConfig.backgroundColor;
    const Engine::Color to = Section(rig, 1).appearanceConfig.backgroundColor;
    // The fade lasts 0.95 of the pre part; the samples are the fade's start, middle and end.
    const float fade = 0.95F * CurrentPart(rig)->duration;
    // The wait may notice the part slightly after its start, so the fade is measured from the
    // progress read here, not from 0.
    const float changeStarted = CurrentPart(rig)->timeProgress;
    struct Sample
    {
        float share;
        float tolerance;
    };
    // The tolerance is loosest at the start, where a frame's difference in when the fade began
    // matters, and tightest at the end, where the share is capped at 1 and the colour must be the
    // target itself.
    for (const Sample sample : {Sample{0.0F, 0.04F}, Sample{0.5F, 0.02F}, Sample{1.0F, 1e-4F}})
    {
        SCOPED_TRACE(testing::Message() << "share of the fade " << sample.share);
        ASSERT_TRUE(rig.RunUntil(
            [&] { return CurrentPart(rig)->timeProgress - changeStarted >= sample.share * fade - 1e-4F; },
            5.0));
        // Taken from the progress actually reached, because the wait ends on a whole frame and can
        // overshoot the requested share. The cap keeps the expected colour from running past the
        // target.
        const float share = std::min(1.0F, (CurrentPart(rig)->timeProgress - changeStarted) / fade);
        ExpectColorNear(background.SolidColor(), Mix(from, to, share), sample.tolerance);
    }
}

TEST(BackgroundTest, ASideGradientLightsUpWhileItsSideIsHeldAndSlidesInWithItsStaffPulse)
{
    GameSceneRig rig(SceneryOptions(false));
    ASSERT_TRUE(rig.RunUntil(
        [&] { return IsPart(CurrentPart(rig), 0, ActivePartDescription::PartType::Verse); }, 20.0));
    const auto& background = rig.Find<BackgroundController>();
    const Level::LevelSection::AppearanceConfig& appearance = Section(rig, 0).appearanceConfig;
    const auto& renderSettings = rig.Find<Engine::RenderSettings>();
    // Nothing is held yet, so the activity seen after the next call is caused by that call.
    EXPECT_FALSE(background.IsSideActive(true));

    rig.Controller().HandleActionLeftStart(0.0);
    // A third of a second, after which the change of colour must be complete. The right side is
    // checked as well, to show that holding one side leaves the other alone.
    rig.RunFrames(20);
    EXPECT_TRUE(background.IsSideActive(true));
    EXPECT_FALSE(background.IsSideActive(false));
    ExpectColorNear(background.SideColor(true), appearance.leftAppearanceConfig.backGradActiveColor);
    ExpectColorNear(background.SideColor(false), appearance.rightAppearanceConfig.backGradColor);
    // The layer shows the colour through the ambient light.
    const Engine::Color ambient = renderSettings.AmbientColor();
    const Engine::Color active = appearance.leftAppearanceConfig.backGradActiveColor;
    Engine::SceneObject& leftLayer = background.SideLayer(true);
    // Reads the colour override on the layer's drawable, which is what gets drawn, not just the
    // controller's own record of the colour.
    ExpectColorNear(leftLayer.GetComponent<Engine::Drawable>()->Overrides().GetColor("_Color"),
                    background.MapColor(active));
    // The mapping multiplies each channel by the ambient light, so red becomes the active red
    // times the ambient red.
    EXPECT_NEAR(background.MapColor(active).r, active.r * ambient.r, 1e-5F);

    rig.Controller().HandleActionLeftEnd();
    rig.RunFrames(20);
    EXPECT_FALSE(background.IsSideActive(true));
    ExpectColorNear(background.SideColor(true), appearance.leftAppearanceConfig.backGradColor);

    // Along the camera's right axis the layer stands (1 - pulse) x half its width further out.
    const auto& pulse = rig.Find<Pulse::StaffPulseProvider>();
    const auto& cameraTransform = rig.Find<Engine::Camera>().Owner().GetTransform();
    // Start at the opposite ends of the range, so the first frame replaces both.
    float lowest = 1.0F;
    float highest = 0.0F;
    float restingPlace = 0.0F;
    for (int frame = 0; frame < 300; ++frame)
    {
        rig.RunFrame();
        const Engine::Vector3 right = cameraTransform.Right();
        // Adding the camera's position times -1 subtracts it, giving the layer's offset from the
        // camera. The camera may move between frames, so its axis and position are read again each
        // time.
        const Engine::Vector3 position =
            leftLayer.GetTransform().Position() + cameraTransform.Position() * -1.0F;
        const float along = position.x * right.x + position.y * right.y + position.z * right.z;
        const float width = leftLayer.GetTransform().LocalScale().y * 0.5F;
        // Undoes the slide. The left layer moves out against the right axis, so with a pulse of
        // 0.25 it stands 0.75 half widths lower along that axis, and adding the same amount gives
        // back its resting place. That sum must stay constant whatever the pulse is.
        const float place = along + (1.0F - pulse.LeftRelativePulse()) * width;
        if (frame == 0)
        {
            restingPlace = place;
        }
        EXPECT_NEAR(place, restingPlace, 1e-3F);
        lowest = std::min(lowest, pulse.LeftRelativePulse());
        highest = std::max(highest, pulse.LeftRelativePulse());
    }
    // Shows that the pulse swept nearly its whole range in these 300 frames. With a pulse that
    // stood still, the constant place above would prove nothing.
    EXPECT_LT(lowest, 0.1F);
    EXPECT_GT(highest, 0.9F);
}

TEST(BackDecorationsTest, EachSectionsDecorationsAppearOverItsPrePartAndFadeOutAfterTheNextSectionBegins)
{
    GameSceneRig rig(SceneryOptions());
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    const auto& decorations = rig.Find<BackDecorationsController>();
    ASSERT_EQ(decorations.Decorations().size(), 1U);
    auto* screw = dynamic_cast<ScrewBackDecor*>(decorations.Decorations().front());
    ASSERT_NE(screw, nullptr);
    ASSERT_EQ(screw->Parts().size(), 3U);
    const float pre = CurrentPart(rig)->duration;
    // Made as the section begins, hidden for 0.8 of its pre part's length in game time, then
    // fading in over 0.3 of it.
    const auto framesFor = [](float seconds)
    {
        return static_cast<int>(seconds * 60.0F);
    };
    // The checkpoints fall at 0.75, 0.95 and 1.15 of the pre part's length. The fade runs from 0.8
    // to 0.8 + 0.3 = 1.1, so the blades are still hidden at the first, partly visible at the
    // second and in full colour at the third.
    rig.RunFrames(framesFor(0.75F * pre));
    for (const auto& blade : screw->Parts())
    {
        EXPECT_FLOAT_EQ(blade->CurrentColor().a, 0.0F);
    }
    rig.RunFrames(framesFor(0.2F * pre));
    for (const auto& blade : screw->Parts())
    {
        EXPECT_GT(blade->CurrentColor().a, 0.0F);
    }
    rig.RunFrames(framesFor(0.2F * pre));
    const Engine::Color bladeColor =
        Section(rig, 0).effectsConfig.backDecorationsConfig.front().colors.front();
    for (const auto& blade : screw->Parts())
    {
        ExpectColorNear(blade->CurrentColor(), bladeColor);
    }
    // One turn per period of the decoration's pulse, the other way round from the clock.
    const float before = screw->RotationDeg();
    // Six frames are 0.1 s. With a period of 2 s that is 360 * 0.1 / 2 = 18 degrees backwards,
    // which normalizes to 342.
    rig.RunFrames(6);
    const float turned = Library::Utils::MathUtils::NormalizeAngle(screw->RotationDeg() - before);
    EXPECT_NEAR(turned, 360.0F - 360.0F * 0.1F / 2.0F, 1.0F);

    ASSERT_TRUE(rig.RunUntil(
        [&] { return IsPart(CurrentPart(rig), 1, ActivePartDescription::PartType::Pre); }, 40.0));
    const float secondPre = CurrentPart(rig)->duration;
    ASSERT_EQ(decorations.DisappearingDecorations().size(), 1U);
    // The same object has moved from the current list to the disappearing one, and the new
    // section's decoration has taken its place.
    EXPECT_EQ(decorations.DisappearingDecorations().front(), screw);
    ASSERT_EQ(decorations.Decorations().size(), 1U);
    auto* central = dynamic_cast<CentralBackDecor*>(decorations.Decorations().front());
    ASSERT_NE(central, nullptr);
    EXPECT_EQ(central->Specific().n, 5);
    // Both sections' decorations hang under the controller until the old one is gone.
    EXPECT_EQ(decorations.Owner().ChildCount(), 2U);
    // The blades are gone after half of the pre part.
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig)->timeProgress >= 0.55F * secondPre; }, 5.0));
    EXPECT_TRUE(decorations.DisappearingDecorations().empty());
    EXPECT_EQ(decorations.Owner().ChildCount(), 1U);

    // In the section's verse the rings stream out from the planet's rim, one per period from the
    // shifted start of the verse.
    ASSERT_TRUE(rig.RunUntil(
        [&] { return IsPart(CurrentPart(rig), 1, ActivePartDescription::PartType::Verse); }, 5.0));
    rig.RunFrames(2);
    // These times count from the start of the section, so the length of the pre part is added.
    // With a shift of 0.25 s and a period of 1 s the four rings are due 0.25, 1.25, 2.25 and 3.25
    // s into the verse.
    ASSERT_EQ(central->EmittanceTimes().size(), 4U);
    EXPECT_NEAR(central->EmittanceTimes().front(), secondPre + 0.25F, 1e-4F);
    EXPECT_NEAR(central->EmittanceTimes().back(), secondPre + 3.25F, 1e-4F);
    // At 1.5 s into the verse the rings of 0.25 and 1.25 s are out and the one of 2.25 s is not,
    // which leaves two, the oldest at the front.
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig)->timeProgress > 1.5F; }, 5.0));
    ASSERT_EQ(central->ActiveRings().size(), 2U);
    const auto* older = central->ActiveRings().front();
    const auto* newer = central->ActiveRings().back();
    EXPECT_GT(older->scale, newer->scale);
    // The rings grow by 3 per second and left 1 s apart, so their scales differ by 3 at any moment
    // while both are out.
    EXPECT_NEAR(older->scale - newer->scale, 3.0F * 1.0F, 0.01F);
    EXPECT_GT(newer->scale, central->NearScale());
    EXPECT_LT(older->scale, central->FarScale());
}

// The rig's level with a third section whose screw has more blades, of another colour, than the
// first section's.
void AddThirdSectionScrew(const std::filesystem::path& root)
{
    // Must come first: the third section is copied from the first one's file, and the screw edited
    // below is read from that copy.
    AddScenery(root);
    const std::filesystem::path sections = root / "Levels/planet/orbit/sections";
    json third = ReadJson(sections / "first.section.json");
    json& screw = third["effectsConfig"]["backDecorationsConfig"][0];
    screw["specificJson"]["partsCount"] = 5;
    screw["colors"] = json::array({{0.2, 0.4, 1, 0.7}});
    WriteJson(sections / "third.section.json", third);
    const auto levelPath = root / "Levels/planet/orbit/easy/orbit.level.json";
    json level = ReadJson(levelPath);
    // The level refers to a section by its path without the file ending, and the order of this
    // list is the order of play, so the new section becomes index 2.
    level["levelSections"].push_back("Levels/planet/orbit/sections/third");
    WriteJson(levelPath, level);
}

TEST(BackDecorationsTest, AFadedDecorationWaitsHiddenAndIsDressedAgainFromALaterSectionsSettings)
{
    GameSceneRigOptions options = SceneryOptions();
    // Replaces the alteration set by the scenery options, which is why the new one calls
    // AddScenery itself.
    options.alterContent = AddThirdSectionScrew;
    GameSceneRig rig(options);
    ASSERT_TRUE(rig.RunUntil([&] { return CurrentPart(rig) != nullptr; }, 5.0));
    const auto& decorations = rig.Find<BackDecorationsController>();
    ASSERT_EQ(decorations.Decorations().size(), 1U);
    // Kept for the whole test. Later comparisons with this pointer show that the same object is
    // reused and not a new one made.
    auto* screw = dynamic_cast<ScrewBackDecor*>(decorations.Decorations().front());
    ASSERT_NE(screw, nullptr);
    // Made with the blades of the level's largest screw, of which the first section shows three.
    ASSERT_EQ(screw->Owner().ChildCount(), 5U);
    for (std::size_t k = 0; k < 5; ++k)
    {
        // The two spare blades exist but are switched off, ready for the section that needs five.
        EXPECT_EQ(screw->Owner().Child(k).IsActiveSelf(), k < 3) << "blade " << k;
    }
    // The second section's rings wait for it.
    EXPECT_EQ(decorations.Pool().IdleCount(), 1U);

    ASSERT_TRUE(rig.RunUntil(
        [&] { return IsPart(CurrentPart(rig), 1, ActivePartDescription::PartType::Verse); }, 60.0));
    // The count is again 1, but for another decoration: the rings have left the pool for their
    // section and the faded screw has entered it.
    EXPECT_EQ(decorations.Pool().IdleCount(), 1U);
    EXPECT_FALSE(screw->Owner().IsActiveSelf());
    // Waiting in the pool also means leaving the controller's children, so the screw no longer
    // counts among the decorations on show.
    EXPECT_NE(screw->Owner().Parent(), &decorations.Owner());

    ASSERT_TRUE(rig.RunUntil(
        [&] { return IsPart(CurrentPart(rig), 2, ActivePartDescription::PartType::Pre); }, 120.0));
    const float pre = CurrentPart(rig)->duration;
    ASSERT_FALSE(decorations.Decorations().empty());
    // Back from the pool: the same object hangs under the controller again, switched on.
    EXPECT_EQ(decorations.Decorations().front(), screw);
    EXPECT_EQ(screw->Owner().Parent(), &decorations.Owner());
    EXPECT_TRUE(screw->Owner().IsActiveSelf());
    ASSERT_EQ(screw->Parts().size(), 5U);
    for (std::size_t k = 0; k < 5; ++k)
    {
        EXPECT_TRUE(screw->Owner().Child(k).IsActiveSelf()) << "blade " << k;
        // Reuse must begin hidden like a first use. Leftover colour from the first section would
        // make the blades flash at full strength here.
        EXPECT_FLOAT_EQ(screw->Parts()[k]->CurrentColor().a, 0.0F) << "blade " << k;
    }
    rig.RunFrames(static_cast<int>(0.95F * pre * 60.0F));
    // Differs from the first section's colour, so a screw that kept its old settings would fail
    // this check.
    const Engine::Color thirdColor =
        Section(rig, 2).effectsConfig.backDecorationsConfig.front().colors.front();
    for (const auto& blade : screw->Parts())
    {
        ExpectColorNear(blade->CurrentColor(), thirdColor);
    }
}

TEST(BackgroundTest, SceneryThatTheLevelCannotHaveStopsTheGameInErrorNamingWhatIsWrong)
{
    struct Case
    {
        const char* what;
        // Receives both parsed files, and each case changes just the one it is about, leaving the
        // other parameter unnamed.
        std::function<void(json& level, json& firstSection)> alter;
        // Compared as a whole, so a change to the wording in the game code has to be made here
        // too.
        const char* message;
    };
    const Case cases[] = {
        {"an unknown background material",
         [](json& level, json&) { level["appearanceConfig"]["backgroundMaterial"] = "Materials/Nowhere"; },
         "Unable to find material 'Materials/Nowhere'."},
        {"an unknown decoration material",
         [](json&, json& section) {
             section["effectsConfig"]["backDecorationsConfig"][0]["materials"] =
                 json::array({"Materials/Gone"});
         },
         "Unable to find material 'Materials/Gone'."},
        {"an unknown crust material",
         [](json& level, json&) { level["appearanceConfig"]["planetCrustMaterial"] = "Materials/Lost"; },
         "Unable to find material 'Materials/Lost'."},
        {"an unknown gizmo material",
         [](json& level, json&) { level["appearanceConfig"]["gizmoMaterial"] = "Materials/Missing"; },
         "Unable to find material 'Materials/Missing'."},
        {"a screw of no blades",
         [](json&, json& section)
         { section["effectsConfig"]["backDecorationsConfig"][0]["specificJson"]["partsCount"] = 0; },
         "Unable to initialize screw back decoration - specific config 'partsCount' prop error."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameSceneRigOptions options = SceneryOptions();
        // Holding the case by reference is enough, because the rig that runs this lives and dies
        // within the same turn of the loop.
        options.alterContent = [&c](const std::filesystem::path& root)
        {
            AddScenery(root);
            const auto levelPath = root / "Levels/planet/orbit/easy/orbit.level.json";
            const auto sectionPath = root / "Levels/planet/orbit/sections/first.section.json";
            json level = ReadJson(levelPath);
            json section = ReadJson(sectionPath);
            // Runs between reading and writing, so the case edits parsed values. Both files are
            // written back even if only one was changed.
            c.alter(level, section);
            WriteJson(levelPath, level);
            WriteJson(sectionPath, section);
        };
        GameSceneRig rig(options);
        // The game must reach the error state within 0.5 s, so a wrong setting is found while the
        // level is being set up and not when its section is played.
        ASSERT_TRUE(rig.RunUntilState(Game::GameController::State::Error, 0.5));
        EXPECT_EQ(rig.Controller().FailureMessage(), c.message);
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Environment::Testing

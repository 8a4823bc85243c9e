// The planet's crust through a level: its first section's colours at once, the change to the next
// section's colours and outline over 0.95 of the new pre part (start, middle, end), nothing at the
// post part or for a missing section, and no reaction to the player's matches and misses, which only
// dim and brighten the gizmo of their side.

#include "engine/render/Mesh.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/game/GameController.h"
#include "support/HeadlessEngine.h"
#include "tests/game/scene/gizmo/GizmoTestKit.h"

#include <gtest/gtest.h>
#include <vector>

namespace Korvale::Tavrine::Game::Scene::Gizmo
{
namespace
{

using Level::ActivePartDescription;
using Library::Utils::RendererUtils;
using Testing::Colors;
using Testing::ExpectColorNear;
using Testing::GameSceneRig;
using Testing::Mix;
using PartType = ActivePartDescription::PartType;

// The test counts time beside the rig with this step: one RunFrame is taken as one FRAME of the
// colour change, so expected and shown share stay together.
constexpr float FRAME = static_cast<float>(Korvale::Testing::HeadlessEngine::FRAME_TIME);

struct CrustLook
{
    Engine::Color body;
    Engine::Color outline;
    float width;
};

// A linear blend in which share 0 gives the first section's look and 1 the second's. Passing one
// section twice gives its plain look. The width is not clamped here, so callers keep share within
// 0 to 1: widths 2 and 4 at 0.25 give 2 + 2 * 0.25 = 2.5.
CrustLook Between(int fromSection, int toSection, float share)
{
    const Testing::SectionColors& from = Colors(fromSection);
    const Testing::SectionColors& to = Colors(toSection);
    return {Mix(from.planet, to.planet, share), Mix(from.planetOutline, to.planetOutline, share),
            from.planetOutlineWidth + (to.planetOutlineWidth - from.planetOutlineWidth) * share};
}

// The crust's drawable, its ring's drawable and the ring's outer edge show the expected look.
void ExpectLook(const PlanetCrustController& crust, const CrustLook& look, float tolerance = 1e-3F)
{
    ExpectColorNear(crust.BodyColor(), look.body, tolerance);
    ExpectColorNear(crust.OutlineColor(), look.outline, tolerance);
    EXPECT_NEAR(crust.OutlineWidth(), look.width, tolerance);
    // The getters above tell what the controller holds; the renderer's overrides tell what was
    // handed on for drawing, so a look that is computed but not written fails here.
    const Engine::MaterialPropertyBlock& written =
        crust.Owner().GetComponent<Engine::MeshRenderer>()->Overrides();
    ExpectColorNear(written.GetColor(RendererUtils::COLOR_IDENTIFIER), look.body, tolerance);
    ExpectColorNear(written.GetColor(RendererUtils::OUTLINE_COLOR_IDENTIFIER), look.outline, tolerance);
    EXPECT_NEAR(written.GetFloat(RendererUtils::OUTLINE_WIDTH_IDENTIFIER), look.width, tolerance);
    const Engine::SceneObject* ringObject = crust.Owner().FindChild("Outline");
    ASSERT_NE(ringObject, nullptr);
    const auto* ring = ringObject->GetComponent<Engine::MeshRenderer>();
    // The ring is drawn by its own renderer, so the outline's colour is expected there as the main
    // colour.
    ExpectColorNear(ring->Overrides().GetColor(RendererUtils::COLOR_IDENTIFIER), look.outline, tolerance);
    // Vertex 1 is taken to lie on the outer edge, so this check depends on the order in which the
    // ring's vertices are built.
    const Engine::Vector3 outer = ring->GetMesh()->Vertices()[1];
    const float unit = Testing::PlanetTuning("outlineWidthUnit");
    const float diameter = crust.Owner().GetTransform().LocalScale().x;
    // The body's radius counts as 0.5, and the width is divided by the crust's scale to fit that
    // measure. Width 2 with unit 0.1 on a diameter of 4 gives 0.5 + 0.2 / 4 = 0.55.
    EXPECT_NEAR(std::hypot(outer.x, outer.y), 0.5F + look.width * unit / diameter, tolerance)
        << "the ring's outer edge";
}

class PlanetCrustTest : public ::testing::Test
{
protected:
    // The options come in through the constructor because the rig is built and run here; a derived
    // fixture could not set its miss rule later.
    explicit PlanetCrustTest(Game::Testing::GameSceneRigOptions options = Testing::GizmoOptions())
        : rig(std::move(options))
    {
        rig.RunUntil([this] { return Part() != nullptr; }, 10.0);
    }

    // Null until the timeline exists and has a part. It is asked anew each time, since running
    // frames changes the part.
    const ActivePartDescription* Part()
    {
        return rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
    }
    PlanetCrustController& Crust() { return rig.Find<PlanetCrustController>(); }

    GameSceneRig rig;
};

TEST_F(PlanetCrustTest, TheCrustTakesItsFirstSectionAtOnceAndChangesToTheNextOverMostOfItsPrePart)
{
    ASSERT_EQ(Part()->characteristic.sectionIndex, 0);
    ExpectLook(Crust(), Between(0, 0, 0.0F));
    ASSERT_TRUE(rig.RunUntil([this] { return Part()->characteristic.sectionIndex == 1; }, 40.0));
    const float change = 0.95F * rig.Timeline()->GetPartDuration(Level::PartCharacteristic::Pre(1));
    // The frame of the change has already stepped it once.
    struct Case
    {
        const char* name;
        float share;
    };
    // For the share 0 case the loop below runs no frame, so the first look compared is already one
    // frame into the change.
    float elapsed = FRAME;
    for (const Case& c : {Case{"start", 0.0F}, Case{"a quarter", 0.25F}, Case{"middle", 0.5F},
                          Case{"nearly done", 0.9F}, Case{"end", 1.0F}, Case{"after the end", 1.2F}})
    {
        SCOPED_TRACE(c.name);
        // Half a frame of slack stops at the frame nearest the target: at 60 frames a second, a
        // target of 57 frames ends at 57 even if the sum is slightly off. Time carries over
        // between cases, so their shares must rise.
        while (elapsed + FRAME / 2 < c.share * change)
        {
            rig.RunFrame();
            elapsed += FRAME;
        }
        // The look is compared at the time really reached, as frames seldom land on the exact
        // share. The cap holds the finished look for the 1.2 case.
        ExpectLook(Crust(), Between(0, 1, std::min(elapsed / change, 1.0F)));
    }
    ASSERT_TRUE(rig.RunUntil([this] { return Part()->type == PartType::Post; }, 60.0));
    rig.RunFrames(5);
    {
        SCOPED_TRACE("the post part leaves the last section's look");
        ExpectLook(Crust(), Between(1, 1, 0.0F));
    }
    SCOPED_TRACE("a missing section changes nothing");
    Crust().HandleActiveSectionChanged(1, 0, nullptr);
    rig.RunFrames(5);
    ExpectLook(Crust(), Between(1, 1, 0.0F));
}

// The left hand misses the first two notes of the level and plays the rest.
Game::Testing::GameSceneRigOptions MissingOptions()
{
    Game::Testing::GameSceneRigOptions options = Testing::GizmoOptions();
    options.missRule = [](const Level::PartCharacteristic& part, bool isLeft, int noteIndex)
    {
        // The three numbers are section, verse and cycle, so the same notes are played when the
        // verse comes round again in a later cycle.
        return isLeft && part == Level::PartCharacteristic{0, 0, 0} && noteIndex < 2;
    };
    return options;
}

class PlanetCrustPlayTest : public PlanetCrustTest
{
protected:
    PlanetCrustPlayTest()
        : PlanetCrustTest(MissingOptions())
    {
    }
};

TEST_F(PlanetCrustPlayTest, MissesAndMatchesDimAndBrightenTheirGizmoButLeaveTheCrustAsItsSectionHasIt)
{
    GizmoController& left = Testing::GizmoOf(rig, true);
    GizmoController& right = Testing::GizmoOf(rig, false);
    bool sawDisabled = false;
    bool sawEnabledAgain = false;
    int frames = 0;
    while (Part()->characteristic.sectionIndex == 0)
    {
        SCOPED_TRACE(testing::Message()
                     << "part type " << static_cast<int>(Part()->type) << " at " << Part()->timeProgress);
        ExpectLook(Crust(), Between(0, 0, 0.0F));
        EXPECT_FALSE(right.IsDisabled()) << "the right hand plays every note";
        sawDisabled = sawDisabled || left.IsDisabled();
        // This can only turn true after a disabled frame was seen; a gizmo that is enabled from
        // the start does not count.
        sawEnabledAgain = sawEnabledAgain || (sawDisabled && !left.IsDisabled());
        rig.RunFrame();
        // The bound of 2400 frames ends the test if the section is never finished.
        ASSERT_LT(++frames, 60 * 40);
    }
    EXPECT_TRUE(sawDisabled) << "a miss mutes the left track and disables its gizmo";
    EXPECT_TRUE(sawEnabledAgain) << "the next match unmutes it";
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Gizmo

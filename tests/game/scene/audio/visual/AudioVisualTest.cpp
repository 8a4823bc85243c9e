// The ring around the planet: the quads and bars a value lights, how a value falls, the fit to the
// planet's outline as the camera moves, and the artificial spectrum's impulses, on the game scene
// of the rig's level.

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "game/level/CircularBandsAudioVisualConfig.h"
#include "game/level/CircularQuadsAudioVisualConfig.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/audio/ArtifAudioSpectrumProvider.h"
#include "game/scene/audio/visual/AudioVisualController.h"
#include "game/scene/audio/visual/CircularBandAudioSection.h"
#include "game/scene/audio/visual/CircularBandAudioVisualizer.h"
#include "game/scene/audio/visual/CircularQuadAudioSection.h"
#include "game/scene/audio/visual/CircularQuadAudioVisualizer.h"
#include "library/utils/Exceptions.h"
#include "tests/game/scene/game/GameSceneRig.h"

#include <cmath>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{
namespace
{

using Game::Testing::GameSceneRig;
using Game::Testing::GameSceneRigOptions;

// The tests raise values and events themselves, so the rig must not play the level on its own and
// add impulses or matches of its own.
GameSceneRigOptions Idle()
{
    GameSceneRigOptions options;
    options.autoplay = false;
    return options;
}

// Gives every test a freshly built rig that has already run two frames. The quads, material and
// shapes are members because BuildQuads hands them to the sections it builds, so they have to
// outlive the test body.
class AudioVisualTest : public ::testing::Test
{
protected:
    AudioVisualTest()
        : rig(Idle())
    {
        rig.RunFrames(2);
    }

    Planet::PlanetController& PlanetOf() { return rig.Find<Planet::PlanetController>(); }

    // Writes the three settings into the one shared config and builds a new section from its
    // address. A second call in the same test therefore changes the config that the earlier
    // section was built with. The section's object is created before Build checks anything, so it
    // stays in the scene even when Build throws.
    CircularQuadAudioSection& BuildQuads(float quadHeight, float spacing, float reach)
    {
        quads.quadHeight = quadHeight;
        quads.quadRadialSpacing = spacing;
        quads.circularMax = reach;
        auto& section = rig.GetScene().CreateObject("Section").AddComponent<CircularQuadAudioSection>(
            CircularAudioSection::Settings{});
        section.Build(&PlanetOf(), 10.0F, &quads, material, quadShapes);
        return section;
    }

    GameSceneRig rig;
    Level::CircularQuadsAudioVisualConfig quads;
    std::shared_ptr<Engine::Material> material = std::make_shared<Engine::Material>("Part", "Unlit");
    CircularQuadAudioSection::Shapes quadShapes;
};

// The two colours differ in alpha as well as in hue, 0.8 against 0.4, so a test can tell a blended
// alpha from a constant one. Start and end bound the stretch, relative to the whole length, over
// which one colour turns into the other.
Level::LevelSection::SideAudioVisualConfig Colours(float start, float end)
{
    Level::LevelSection::SideAudioVisualConfig config;
    config.startColor = {1, 0, 0, 0.8F};
    config.endColor = {0, 0, 1, 0.4F};
    config.colorChangeRelativeStart = start;
    config.colorChangeRelativeEnd = end;
    return config;
}

TEST_F(AudioVisualTest, AQuadStackLightsFromTheRimInward)
{
    // Parts 5 % smaller each: ten fit within 42 % of the radius.
    CircularQuadAudioSection& section = BuildQuads(0.05F, 0.0F, 0.42F);
    // Heights of 0.05, 0.0475 and so on add up to 1 - 0.95^10 = 0.401 of the radius after ten
    // parts. An eleventh would bring that to 0.431, past the reach of 0.42.
    ASSERT_EQ(section.Parts().size(), 10U);
    section.HandleConfigUpdate(Colours(0, 1), true, 0);
    // A value of 0.35 over ten parts is 3.5 parts: three fully lit, the fourth at half strength
    // and six hidden.
    section.PerformUpdate(0.35F, 0.0F);
    const float expected[] = {1, 1, 1, 0.5F, 0, 0, 0, 0, 0, 0};
    for (std::size_t i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        const CircularQuadAudioPart& part = section.Parts()[i];
        EXPECT_EQ(part.IsShown(), expected[i] > 0);
        // The alpha is compared with the part's own colour, not with a fixed number, because the
        // gradient already gives the parts different alphas. A hidden part's drawn colour is left
        // unchecked.
        if (expected[i] > 0)
        {
            EXPECT_NEAR(part.DrawnColor().a, part.CurrentColor().a * expected[i], 1e-5F);
        }
    }
    // The parts shrink inward and stay within the reach.
    const float radius = PlanetOf().Radius();
    const auto& last = section.Parts()[9].Object().GetTransform();
    EXPECT_LT(last.LocalScale().x, section.Parts()[0].Object().GetTransform().LocalScale().x);
    // A part's position is its centre, so half its scaled height is taken off to get its inner
    // edge. With 0.401 of the radius used, that edge lies near 0.599 of the radius, above the
    // limit of 0.58.
    EXPECT_GE(last.LocalPosition().y - 0.05F * radius * last.LocalScale().x / 2,
              radius * (1 - 0.42F) - 1e-4F);
}

TEST_F(AudioVisualTest, ASinglePartSectionTakesTheStartColour)
{
    // The reach is the first part's height: nothing fits inside it.
    CircularQuadAudioSection& section = BuildQuads(0.1F, 0.0F, 0.1F);
    ASSERT_EQ(section.Parts().size(), 1U);
    section.HandleConfigUpdate(Colours(0.2F, 0.8F), true, 0);
    const Engine::Color color = section.Parts()[0].CurrentColor();
    // With a single part, a position worked out as index over count minus one would be zero over
    // zero, so this case needs a defined answer: the start colour.
    EXPECT_EQ(color, Colours(0.2F, 0.8F).startColor);
    EXPECT_EQ(CircularQuadAudioSection::PartColor(0, 1, Colours(0.2F, 0.8F)), Colours(0.2F, 0.8F).startColor);
    // Several parts blend between the colours.
    const Engine::Color middle = CircularQuadAudioSection::PartColor(2, 5, Colours(0.2F, 0.8F));
    // Part 2 of 5 sits at 2/4 = 0.5 of the stack, and (0.5 - 0.2) / (0.8 - 0.2) = 0.5 of the way
    // from red to blue.
    EXPECT_NEAR(middle.r, 0.5F, 1e-5F);
    EXPECT_NEAR(middle.b, 0.5F, 1e-5F);
}

TEST_F(AudioVisualTest, SettingsOutOfTheirRangesAreRefused)
{
    struct Case
    {
        float height;
        float spacing;
        float reach;
        const char* message;
    };
    // Each row breaks one limit and keeps the other settings acceptable, so the message shows
    // which check fired. Height and reach are tried both below and above their ranges; a reach of
    // 0.05 would not even hold the first part of 0.1.
    const Case cases[] = {
        {0.01F, 0.0F, 0.5F, "Invalid circular audio visualization part height."},
        {0.4F, 0.0F, 0.5F, "Invalid circular audio visualization part height."},
        {0.1F, 0.2F, 0.5F, "Invalid circular audio visualization part spacing."},
        {0.1F, 0.0F, 0.05F, "Invalid circular audio visualization max distance."},
        {0.1F, 0.0F, 1.5F, "Invalid circular audio visualization max distance."},
    };
    for (const Case& c : cases)
    {
        try
        {
            BuildQuads(c.height, c.spacing, c.reach);
            // Reached only when Build accepted the settings. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << c.message;
        }
        catch (const Library::Utils::InvalidOperationException& failure)
        {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

TEST_F(AudioVisualTest, AValueRisesAtOnceAndFallsFasterAndFaster)
{
    CircularQuadAudioSection& section = BuildQuads(0.05F, 0.0F, 0.42F);
    section.PerformUpdate(1.0F, 0.1F);
    EXPECT_FLOAT_EQ(section.CurrentRelativeIntensity(), 1.0F);
    EXPECT_TRUE(section.Parts()[9].IsShown());
    // 0.2 per second at first, 0.7 per second faster every second.
    float expected = 1.0F;
    float speed = 0.2F;
    for (int frame = 0; frame < 5; ++frame)
    {
        // The fall uses the speed from before the frame, and only then does the speed grow. The
        // first steps are 0.02, 0.027 and 0.034, and five frames leave 0.83. Raising the speed
        // first would already make the first step 0.027.
        section.PerformUpdate(0.0F, 0.1F);
        expected -= speed * 0.1F;
        speed += 0.7F * 0.1F;
        EXPECT_NEAR(section.CurrentRelativeIntensity(), expected, 1e-5F);
        EXPECT_TRUE(section.IsIntensityFalling());
    }
    // The whole fall takes about 15 frames of 0.1 s, so the bound of 100 only keeps a fall that
    // never ends from hanging the test.
    for (int frame = 0; frame < 100 && section.IsIntensityFalling(); ++frame)
    {
        section.PerformUpdate(0.0F, 0.1F);
    }
    EXPECT_FLOAT_EQ(section.CurrentRelativeIntensity(), 0.0F);
    section.PerformUpdate(0.0F, 0.1F);
    EXPECT_FALSE(section.Parts()[0].IsShown());
}

TEST_F(AudioVisualTest, ABarGrowsInFourSegments)
{
    Level::CircularBandsAudioVisualConfig bands;
    CircularBandAudioVisualizer::BandDivisionInfo division(10.0F, 0.5F);
    // Of the length 10, the initial segment takes 0.5 and the colour range divides the other 9.5.
    // Written as fractions of 9.5, the limits give a start segment of 2, a dynamic one of 4 and an
    // end one of 3.5.
    division.HandleConfigUpdate(Colours(2.0F / 9.5F, 6.0F / 9.5F), true, 0);
    CircularBandAudioSection::Shapes shapes;
    auto& section = rig.GetScene().CreateObject("Bar").AddComponent<CircularBandAudioSection>(
        CircularAudioSection::Settings{});
    section.Build(&PlanetOf(), 64, 0.9F, &bands, material, material, shapes, &division);
    // The section gets the range 0 to 1 while the division keeps its own. The expected lengths
    // follow the division, since a range starting at 0 would leave the start segment no length.
    section.HandleConfigUpdate(Colours(0, 1), true, 0);

    struct Segment
    {
        float length;
        float position;
    };
    // The length and position of a hidden part are not compared, so the zeros in the table for
    // such parts only mean "not shown".
    const auto expect = [](const CircularBandAudioPart& part, Segment segment)
    {
        EXPECT_EQ(part.IsShown(), segment.length > 0);
        if (segment.length > 0)
        {
            EXPECT_NEAR(part.Length(), segment.length, 1e-4F);
            EXPECT_NEAR(part.Position(), segment.position, 1e-4F);
        }
    };
    struct Case
    {
        float value;
        Segment initial, start, dynamic, end;
    };
    // The value times 10 is the lit length, filled segment by segment: 0.8 gives 8 = 0.5 + 2 + 4 +
    // 1.5, and 0.4 gives 4 = 0.5 + 2 + 1.5. The last row's 0.12 is just under 0.125, a quarter of
    // the initial segment. The rows descend, so after the first each one starts with a fall.
    const Case cases[] = {
        {0.8F, {0.5F, 0}, {2, 0.5F}, {4, 2.5F}, {1.5F, 6.5F}},
        {0.4F, {0.5F, 0}, {2, 0.5F}, {1.5F, 2.5F}, {0, 0}},
        {0.2F, {0.5F, 0}, {1.5F, 0.5F}, {0, 0}, {0, 0}},
        {0.03F, {0.3F, 0}, {0, 0}, {0, 0}, {0, 0}},
        // Below a quarter of the fade-in nothing is drawn.
        {0.012F, {0, 0}, {0, 0}, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        section.PerformUpdate(c.value, 0.0F);
        // A drop first falls; let it land on the value.
        for (int frame = 0; frame < 200 && section.IsIntensityFalling(); ++frame)
        {
            section.PerformUpdate(c.value, 0.1F);
        }
        section.PerformUpdate(c.value, 0.0F);
        expect(section.InitialPart(), c.initial);
        expect(section.StartPart(), c.start);
        expect(section.DynamicPart(), c.dynamic);
        expect(section.EndPart(), c.end);
    }
    // The last row left the bar hidden, so these are the colours the part keeps while it is not
    // drawn: the full start and end colours, however short it last was.
    EXPECT_EQ(section.DynamicPart().DrawnColor(), Colours(0, 1).startColor);
    EXPECT_EQ(section.DynamicPart().DrawnColor2(), Colours(0, 1).endColor);
}

TEST_F(AudioVisualTest, TheRingFitsThePlanetsOutlineWhereverTheCameraStands)
{
    auto* visualizer =
        dynamic_cast<CircularQuadAudioVisualizer*>(rig.Find<AudioVisualController>().Visualizer());
    // The cast gives null for any other kind of visualizer, and the assertion stops the test
    // before the pointer is used.
    ASSERT_NE(visualizer, nullptr);
    ASSERT_EQ(visualizer->LeftSections().size(), 32U);
    ASSERT_EQ(visualizer->RightSections().size(), 32U);
    // Band k of each side stands half a slot of 180° ÷ 32 past the top plus k slots, the left side's
    // to the left; the stacks start at the rim.
    const float slot = std::numbers::pi_v<float> / 32.0F;
    // The first band, one in between and the last: 2.8°, 42.2° and 177.2° from the top. Turning
    // the up vector by a section's rotation gives the direction in which its stack points.
    for (std::size_t k : {0U, 7U, 31U})
    {
        SCOPED_TRACE(k);
        const float angle = slot / 2 + static_cast<float>(k) * slot;
        const Engine::Vector3 left =
            visualizer->LeftSections()[k]->Owner().GetTransform().LocalRotation() * Engine::Vector3{0, 1, 0};
        const Engine::Vector3 right =
            visualizer->RightSections()[k]->Owner().GetTransform().LocalRotation() * Engine::Vector3{0, 1, 0};
        EXPECT_NEAR(left.x, -std::sin(angle), 1e-5F);
        EXPECT_NEAR(right.x, std::sin(angle), 1e-5F);
        EXPECT_NEAR(left.y, std::cos(angle), 1e-5F);
    }
    const float radius = PlanetOf().Radius();
    const auto& sectionParts = visualizer->LeftSections()[0]->Parts();
    ASSERT_GT(sectionParts.size(), 1U);
    // The level's quads are 15 % of the radius tall.
    EXPECT_NEAR(sectionParts[0].Object().GetTransform().LocalPosition().y, radius * (1 - 0.075F), 1e-4F);

    Engine::Transform& camera = rig.Find<Engine::Camera>().Owner().GetTransform();
    const Engine::Vector3 planet = PlanetOf().Owner().GetTransform().Position();
    for (const Engine::Vector3 position : {Engine::Vector3{0, 0, -12}, Engine::Vector3{1.5F, 0.5F, -20}})
    {
        camera.SetLocalPosition(position);
        // Called directly after the camera moves, so the fit is measured without running a frame
        // in between.
        visualizer->PerformUpdate(false);
        const Engine::Transform& ring = visualizer->Owner().GetTransform();
        // The rim's point beside the planet's centre, as the camera sees it, grazes the planet.
        const Engine::Vector3 rim = ring.LocalToWorldMatrix().MultiplyPoint({radius, 0, 0});
        const Engine::Vector3 toRim = (rim - position).Normalized();
        const Engine::Vector3 toPlanet = planet - position;
        const float angle = std::acos(Engine::Vector3::Dot(toRim, toPlanet.Normalized()));
        // A line that grazes a sphere of radius r from distance d leaves the line to its centre at
        // asin(r / d), which is 30° when d is twice r. The plain ratio of radius to distance would
        // give the tangent at the centre's depth and a ring that is too small.
        EXPECT_NEAR(angle, std::asin(radius / toPlanet.Length()), 1e-3F);
    }
    camera.SetLocalPosition(planet);
    // From the planet's own centre the distance is zero and no grazing line exists, so the fit has
    // to refuse instead of producing a meaningless scale.
    EXPECT_THROW(visualizer->PerformUpdate(false), Library::Utils::InvalidOperationException);
}

nlohmann::json Curve(std::initializer_list<std::pair<double, double>> keys)
{
    // Starting from an explicit array keeps an empty key list an empty array; a default JSON value
    // would stay null. The nested braces of name and value pairs below become JSON objects.
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [time, value] : keys)
    {
        list.push_back({{"time", time}, {"value", value}});
    }
    return {{"keys", list}};
}

// The rig's level with the artificial spectrum: an impulse falls from 1 at the first band to 0.5 at
// the last, lasts a second at full height, and no noise.
void UseArtificialSpectrum(const std::filesystem::path& root)
{
    const std::filesystem::path level = root / "Levels/planet/orbit/easy/orbit.level.json";
    nlohmann::json definition = nlohmann::json::parse(std::ifstream(level));
    definition["audioVisConfig"]["spectrumProvider"] = "Artif";
    // The file was read to the end and closed in the earlier statement, so truncating it here
    // loses nothing. The temporary stream closes at the end of this statement, which puts the text
    // on disk before anything else reads it.
    std::ofstream(level, std::ios::trunc) << definition.dump();
    for (const char* name : {"first", "second"})
    {
        const std::filesystem::path path =
            root / "Levels/planet/orbit/sections" / (std::string(name) + ".section.json");
        nlohmann::json section = nlohmann::json::parse(std::ifstream(path));
        const nlohmann::json side = {{"impulseCurve", Curve({{0, 1}, {1, 0.5}})},
                                     {"impulseOverTime", Curve({{0, 1}, {1, 1}})},
                                     {"impulseLength", 1.0},
                                     {"noiseAddInterval", -1}};
        // Replaces the section's whole visual config instead of merging into it. Both sides get
        // the same curves, so a side staying dark in the test cannot come from different settings.
        section["audioVisualConfig"] = {{"leftAudioVisualConfig", side}, {"rightAudioVisualConfig", side}};
        std::ofstream(path, std::ios::trunc) << section.dump();
    }
}

TEST(ArtifAudioSpectrumProvider, AMatchedNoteLightsOnlyItsSideWithTheSectionsCurve)
{
    GameSceneRigOptions options = Idle();
    // The content change has to be in the options before the rig is constructed, which is why this
    // test builds its own rig instead of using the fixture's.
    options.alterContent = UseArtificialSpectrum;
    GameSceneRig rig(options);
    rig.RunFrames(2);
    auto& provider = rig.Find<ArtifAudioSpectrumProvider>();
    for (int band = 0; band < 32; ++band)
    {
        EXPECT_EQ(provider.GetRelativeBandValueLeft(band), 0.0F);
        EXPECT_EQ(provider.GetRelativeBandValueRight(band), 0.0F);
    }
    const Level::StaffData::Note note{};
    // Raises the match event directly, so no staff has to be played. The frame after it lets the
    // provider turn the match into band values.
    rig.Timeline()->NoteMatched().Raise(note, 0, Level::PartCharacteristic{0, 0, 0}, true);
    rig.RunFrame();
    const Engine::AnimationCurve& curve = rig.PlayedGame()
                                              .LevelDefinition()
                                              ->levelSections[0]
                                              ->audioVisualConfig.leftAudioVisualConfig.impulseCurve;
    EXPECT_FLOAT_EQ(provider.GetRelativeBandValueLeft(0), 1.0F);
    EXPECT_FLOAT_EQ(provider.GetRelativeBandValueLeft(31), 0.5F);
    for (int band = 0; band < 32; ++band)
    {
        SCOPED_TRACE(band);
        // Band 0 reads the curve at 0 and band 31 at 1. The bands between are compared with the
        // loaded curve itself, so the test does not assume how it interpolates between its keys.
        // The flat curve over time keeps the frame already passed from lowering the values.
        EXPECT_FLOAT_EQ(provider.GetRelativeBandValueLeft(band),
                        curve.Evaluate(static_cast<float>(band) / 31.0F));
        EXPECT_EQ(provider.GetRelativeBandValueRight(band), 0.0F);
    }
    // The impulse ends once its second has passed.
    rig.RunFrames(70);
    // At 1/60 s a frame, 70 frames are about 1.17 s, past the impulse length of 1 s. Since the
    // curve over time stays at 1 to its end, the value drops to zero only because the impulse is
    // over.
    EXPECT_EQ(provider.GetRelativeBandValueLeft(0), 0.0F);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

/*
 * Compares the scene's light, frame by frame, with values worked out anew from the section's pulse
 * settings. LightProbe takes a snapshot of what the scene shows, and Expected computes the same
 * four properties from the time and shift of the verse being played. The tests follow the light
 * from the level's defaults through a verse, across the pre part between two sections and into a
 * pause. A snapshot and the timeline part it is compared with must come from the same frame.
 */
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/SceneObject.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "game/scene/environment/LightDirectionController.h"
#include "library/utils/MathUtils.h"
#include "tests/game/scene/environment/EnvironmentTestKit.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Scene::Environment::Testing
{
namespace
{

using Level::ActivePartDescription;

// The four light properties as the scene shows them.
struct LightState
{
    float intensity = 0.0F;
    Engine::Color color;
    Engine::Color ambient;
    // Kept as a direction and not as angles, because different angles can describe the same turn.
    Engine::Vector3 direction;
};

struct LightProbe
{
    explicit LightProbe(GameSceneRig& rig)
        : light(rig.Find<Engine::Light>())
        , settings(rig.Find<Engine::RenderSettings>())
    {
    }

    LightState Read() const
    {
        // The local z axis is turned into the scene. A roll of the light about that axis would not
        // show in the result.
        return {light.Intensity(), light.LightColor(), settings.AmbientColor(),
                light.Owner().GetTransform().Rotation() * Engine::Vector3{0, 0, 1}};
    }

    // Both members refer to objects of the rig's scene, so a probe must not be used after its rig
    // is gone. Each Read sees their current values.
    const Engine::Light& light;
    const Engine::RenderSettings& settings;
};

float PhaseAt(float period, float timeProgress, float timeShift)
{
    // std::fmod keeps the sign of its first argument, so one period is added in case the shift is
    // larger than the time. With period 1.5, time 0 and shift 0.5 this is fmod(1.0, 1.5) / 1.5,
    // about 0.67.
    return std::fmod(period + (timeProgress - timeShift), period) / period;
}

// What the section's pulses give in a verse part, from the verse's own time and shift.
LightState Expected(const Level::LevelSection& section, const ActivePartDescription& part, float verseShift)
{
    const Level::PulseConfig& pulse = section.pulseConfig;
    // The pulses share one time and differ in their period, so they drift apart within a verse.
    const auto phase = [&](float period)
    {
        return PhaseAt(period, part.timeProgress, verseShift);
    };
    // One weight drives all three angles, so they reach their far ends together. In the first
    // section x goes from 20 to 10 and y from -10 to -30.
    const float tick = Shape(phase(pulse.lightRotationPulsePeriod));
    const Engine::Vector3 euler{pulse.lightRotationInitial.x - pulse.lightRotationPulse.x * tick,
                                pulse.lightRotationInitial.y - pulse.lightRotationPulse.y * tick,
                                pulse.lightRotationInitial.z - pulse.lightRotationPulse.z * tick};
    // The pulse is subtracted, so the initial value is the peak: 0.9 in the first section, falling
    // to 0.5 at half a period. The colours likewise run from high to low and back.
    return {pulse.lightIntensityInitial -
                pulse.lightIntensityPulse * Shape(phase(pulse.lightInensityPulsePeriod)),
            Mix(pulse.lightColorHigh, pulse.lightColorLow, Shape(phase(pulse.lightColorPulsePeriod))),
            Mix(pulse.ambientLightColorHigh, pulse.ambientLightColorLow,
                Shape(phase(pulse.ambientLightColorPulsePeriod))),
            Library::Utils::MathUtils::FromEuler(euler) * Engine::Vector3{0, 0, 1}};
}

// The values a section's pre part moves to: the pulses at which its first verse begins.
LightState StartOfFirstVerse(const Level::LevelSection& section)
{
    ActivePartDescription start;
    // Time zero still leaves the verse's shift in the phase, so the target is in general not the
    // peak of each pulse. The section must have at least one verse.
    start.timeProgress = 0.0F;
    return Expected(section, start, section.verses.front()->timeShift);
}

void ExpectStateNear(const LightState& actual, const LightState& expected, float directionTolerance = 2e-3F)
{
    EXPECT_NEAR(actual.intensity, expected.intensity, 1e-4F);
    ExpectColorNear(actual.color, expected.color);
    ExpectColorNear(actual.ambient, expected.ambient);
    EXPECT_NEAR(actual.direction.x, expected.direction.x, directionTolerance);
    EXPECT_NEAR(actual.direction.y, expected.direction.y, directionTolerance);
    EXPECT_NEAR(actual.direction.z, expected.direction.z, directionTolerance);
}

LightState Blend(const LightState& from, const LightState& to, float ratio)
{
    // A straight blend of two unit vectors is shorter than one, so the result is normalised before
    // it is compared. The two directions must not be opposite, as their midpoint would have no
    // length.
    const Engine::Vector3 d{from.direction.x + (to.direction.x - from.direction.x) * ratio,
                            from.direction.y + (to.direction.y - from.direction.y) * ratio,
                            from.direction.z + (to.direction.z - from.direction.z) * ratio};
    return {from.intensity + (to.intensity - from.intensity) * ratio, Mix(from.color, to.color, ratio),
            Mix(from.ambient, to.ambient, ratio), d.Normalized()};
}

TEST(LightPulseTest, TheLevelsDefaultsLightTheSceneUntilTheFirstSectionsPulsesTakeOver)
{
    GameSceneRig rig(SceneryOptions());
    rig.RunFrame();
    const LightProbe probe(rig);
    // The direction is left out of this comparison, which covers the intensity and the two
    // colours.
    const Level::LevelDefinition::LightConfig& defaults = rig.PlayedGame().LevelDefinition()->lightConfig;
    const LightState state = probe.Read();
    EXPECT_FLOAT_EQ(state.intensity, defaults.defaultIntensity);
    ExpectColorNear(state.color, defaults.defaultColor);
    ExpectColorNear(state.ambient, defaults.defaultAmbientColor);
}

TEST(LightPulseTest, EveryLightPropertySwingsWithItsOwnPulseLockedToThePlayingVerse)
{
    GameSceneRig rig(SceneryOptions());
    // The timeline and its current part can both be null before play begins, and the answer is
    // then false, so the wait below goes on.
    const auto inVerse = [&]
    {
        const ActivePartDescription* part =
            rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
        return part != nullptr && part->type == ActivePartDescription::PartType::Verse &&
               part->characteristic.sectionIndex == 0;
    };
    ASSERT_TRUE(rig.RunUntil(inVerse, 20.0));
    const LightProbe probe(rig);
    const Level::LevelSection& section = *rig.PlayedGame().LevelDefinition()->levelSections.front();
    // Both starting values lie outside the range of the intensity, so the first reading replaces
    // them.
    float lowest = 10.0F;
    float highest = -10.0F;
    int checked = 0;
    for (int frame = 0; frame < 240 && inVerse(); ++frame)
    {
        // The part is fetched anew for each frame, as the verse can change while the loop runs.
        // The verse's shift is looked up again for the same reason.
        const ActivePartDescription& part = *rig.Timeline()->CurrentPart();
        SCOPED_TRACE(testing::Message()
                     << "verse " << part.characteristic.verseIndex << " at " << part.timeProgress);
        const LightState state = probe.Read();
        ExpectStateNear(state,
                        Expected(section, part, rig.Timeline()->GetVerse(part.characteristic)->timeShift));
        lowest = std::min(lowest, state.intensity);
        highest = std::max(highest, state.intensity);
        ++checked;
        rig.RunFrame();
    }
    // The loop may end early when the section's verses do, so this makes sure that enough frames
    // were compared for the result to count.
    EXPECT_GT(checked, 120);
    // The intensity went down to its dip and back up to its initial value meanwhile.
    EXPECT_LT(lowest,
              section.pulseConfig.lightIntensityInitial - 0.9F * section.pulseConfig.lightIntensityPulse);
    // With the first section's numbers the limits are 0.9 - 0.36 = 0.54 for the lowest reading and
    // 0.9 - 0.04 = 0.86 for the highest.
    EXPECT_GT(highest,
              section.pulseConfig.lightIntensityInitial - 0.1F * section.pulseConfig.lightIntensityPulse);
}

TEST(LightPulseTest, ASectionsPrePartMovesEveryPropertyLinearlyIntoItsFirstVersesPulse)
{
    GameSceneRig rig(SceneryOptions());
    const LightProbe probe(rig);
    const auto inSecondPre = [&]
    {
        const ActivePartDescription* part =
            rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
        return part != nullptr && part->type == ActivePartDescription::PartType::Pre &&
               part->characteristic.sectionIndex == 1;
    };
    LightState before;
    ASSERT_TRUE(rig.RunUntil(
        [&]
        {
            if (inSecondPre())
            {
                return true;
            }
            // The waiting condition also records the light. It checks the part first, so the last
            // reading kept is from before the pre part began, which is where the blend must start.
            before = probe.Read();
            return false;
        },
        40.0));
    const Level::LevelSection& second = *rig.PlayedGame().LevelDefinition()->levelSections.at(1);
    const LightState target = StartOfFirstVerse(second);
    bool sawStart = false;
    bool sawMiddle = false;
    bool sawEnd = false;
    while (inSecondPre())
    {
        const ActivePartDescription& part = *rig.Timeline()->CurrentPart();
        // Runs from 0 at the start of the pre part towards 1 at its end, and serves directly as
        // the weight of the blend.
        const float ratio = part.timeProgress / part.duration;
        SCOPED_TRACE(testing::Message() << "pre part at " << ratio);
        // The light turns on the shorter arc between its two directions, close to a straight blend.
        ExpectStateNear(probe.Read(), Blend(before, target, ratio), 0.02F);
        // These flags make sure that frames near the start, the middle and the end were really
        // compared, since a loop that never ran would otherwise pass.
        sawStart = sawStart || ratio < 0.05F;
        sawMiddle = sawMiddle || std::abs(ratio - 0.5F) < 0.02F;
        sawEnd = sawEnd || ratio > 0.97F;
        rig.RunFrame();
    }
    EXPECT_TRUE(sawStart && sawMiddle && sawEnd);
    // The first verse takes over where the transition ended.
    const ActivePartDescription& verse = *rig.Timeline()->CurrentPart();
    ASSERT_EQ(verse.characteristic.sectionIndex, 1);
    ExpectStateNear(probe.Read(),
                    Expected(second, verse, rig.Timeline()->GetVerse(verse.characteristic)->timeShift));
    // Expected alone would accept a verse that begins far from the transition's end. This second
    // check rules out a visible jump in the intensity.
    EXPECT_NEAR(probe.Read().intensity, target.intensity, 0.05F);
}

TEST(LightPulseTest, TheLightHoldsStillWhileTheGameIsPaused)
{
    GameSceneRig rig(SceneryOptions());
    ASSERT_TRUE(rig.RunUntil(
        [&]
        {
            const ActivePartDescription* part =
                rig.Timeline() != nullptr ? rig.Timeline()->CurrentPart() : nullptr;
            return part != nullptr && part->type == ActivePartDescription::PartType::Verse;
        },
        20.0));
    const LightProbe probe(rig);
    rig.Controller().HandlePauseClick();
    // One frame runs after the click before the reference is taken, so a change made while the
    // pause sets in is not counted as movement.
    rig.RunFrame();
    const LightState paused = probe.Read();
    for (int frame = 0; frame < 30; ++frame)
    {
        rig.RunFrame();
    }
    ExpectStateNear(probe.Read(), paused);
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Environment::Testing

/*
 * Loads level and specification assets from the fixture folder through a real resource manager and
 * compares the resulting objects, or the text of the refusal, with literal values. The test class
 * owns the log, the queue, the manager and the loader. Good assets are read into a level whose
 * sections, verses and staffs are then inspected; malformed ones go through FailureOf, which turns
 * the exception into a string. A missing root asset comes back as null, while a missing asset that
 * another one refers to is an exception. The expected numbers and messages mirror the fixture
 * files, so the two have to change together.
 */
#include "game/level/LevelAssetLoader.h"

#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/CircularBandsAudioVisualConfig.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"
#include "support/CapturingLogSink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using testing::HasSubstr;

// GoogleTest builds a new instance for each test, so no test sees assets that another one has
// loaded.
class LevelAssetLoaderTest : public testing::Test
{
protected:
    // The log and the queue are handed to the manager and the manager to the loader, so the
    // members have to stay declared in this order: C++ initializes them in declaration order,
    // whatever this list says, and destroys them in reverse.
    LevelAssetLoaderTest()
        : resources(std::string(TAVRINE_TEST_FIXTURES_DIR) + "/levels", mainThread, log)
        , loader(resources)
    {
        // The asset types are registered here so that it has happened before any test body asks
        // for a load.
        LevelAssetLoader::RegisterAssetTypes(resources);
    }

    // Returns the message of a LevelValidationException, or "(loaded)" when none is thrown. The
    // result of the load is discarded, so a path with no asset, which gives null, also reads as
    // "(loaded)". An exception of another type is not caught and fails the calling test.
    std::string FailureOf(const char* path)
    {
        try
        {
            (void)loader.LoadDefinition(path);
        }
        catch (const LevelValidationException& failure)
        {
            return failure.what();
        }
        return "(loaded)";
    }

    Korvale::Testing::CapturingLogSink log;
    Engine::MainThreadQueue mainThread;
    Engine::ResourceManager resources;
    LevelAssetLoader loader;
};

TEST_F(LevelAssetLoaderTest, ReadsALevelWhoseSectionsShareOneInstancePerVerse)
{
    // The fixture's first section lists verses a, b, a and its second lists b, a. The comparisons
    // below are between pointers, so two equal but separately read copies of a verse would fail
    // them.
    const auto level = loader.LoadDefinition("Levels/basic/fixture/easy/fixture");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->levelSections.size(), 2U);
    const LevelSection& first = *level->levelSections[0];
    const LevelSection& second = *level->levelSections[1];

    ASSERT_EQ(first.verses.size(), 3U);
    EXPECT_EQ(first.verses[0], first.verses[2]);
    EXPECT_NE(first.verses[0], first.verses[1]);
    EXPECT_EQ(second.verses[0], first.verses[1]);
    EXPECT_EQ(second.verses[1], first.verses[0]);
    // A verse listed twice counts its notes twice and its tracks once.
    EXPECT_EQ(first.NotesCount(), 5 + 3 + 5);
    std::vector<std::string_view> tracks;
    // The pre track comes first, then each verse's back, left and right tracks in the order the
    // verses are listed. The third verse is a again and adds nothing.
    first.CollectTracks(tracks);
    EXPECT_EQ(tracks, (std::vector<std::string_view>{
                          "Levels/basic/fixture/audio/pre1", "Levels/basic/fixture/audio/a_back",
                          "Levels/basic/fixture/audio/a_left", "Levels/basic/fixture/audio/a_right",
                          "Levels/basic/fixture/audio/b_back", "Levels/basic/fixture/audio/b_left"}));
    EXPECT_NO_THROW(level->Validate());
}

TEST_F(LevelAssetLoaderTest, ReadsEveryKindOfValue)
{
    const auto level = loader.LoadDefinition("Levels/basic/fixture/easy/fixture");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->appearanceConfig.backGradientAnchor, Library::Utils::SceneUtils::Anchor::Left);
    // Values taken straight from the file or from a default are compared exactly; values computed
    // by a gradient or a curve further down use EXPECT_FLOAT_EQ, which tolerates rounding.
    EXPECT_EQ(level->lightConfig.defaultIntensity, 0.6F) << "a field left out keeps its default";
    EXPECT_EQ(level->lightConfig.defaultRotation, (Engine::Vector3{30, 0, 0}));
    EXPECT_EQ(level->movingLayersConfig.at(0).materialRenderQueue, 2900);
    // The level holds this config through a base type, so the cast shows that the loader built the
    // derived config the file asks for. The assertion after it protects the reads through the
    // pointer.
    const auto* bands = dynamic_cast<const CircularBandsAudioVisualConfig*>(level->audioVisConfig.get());
    ASSERT_NE(bands, nullptr);
    EXPECT_EQ(bands->freqBandsCount, 64);
    EXPECT_EQ(bands->angleFillRatio, 0.8F);
    EXPECT_EQ(bands->maxLenght, 1000.0F);
    EXPECT_EQ(bands->initPartLength, 0.25F);

    const LevelSection& first = *level->levelSections[0];
    EXPECT_EQ(first.pulseConfig.lightRotationType, PulseConfig::LightRotationType::Clockwise);
    EXPECT_TRUE(first.pulseConfig.IsLightDirectionPulsing());
    EXPECT_EQ(first.appearanceConfig.leftAppearanceConfig.gizmoOutlineWidth, 8.0F);
    EXPECT_EQ(first.appearanceConfig.rightAppearanceConfig.gizmoOutlineWidth, 10.0F);
    const auto& decoration = first.effectsConfig.backDecorationsConfig.at(0);
    EXPECT_EQ(decoration.type, LevelSection::BackDecorationConfig::Type::Central);
    // The type-specific part of a decoration is kept as compact JSON text rather than parsed into
    // fields, so spacing and key order count in this comparison. The particle effect's specific
    // part below is kept the same way.
    EXPECT_EQ(decoration.specificJson, R"({"centralType":"Ngon","sides":6})");
    EXPECT_EQ(decoration.colors.size(), 2U);
    EXPECT_FLOAT_EQ(decoration.colorGradient.Evaluate(0.5F).b, 0.5F);
    EXPECT_EQ(first.effectsConfig.particleEffectsConfig.at(0).effectSpecificJson, R"({"wind":0.2})");
    EXPECT_FLOAT_EQ(first.effectsConfig.leftEffectsConfig.noteTrailConfig.jumpTrailGradient.Evaluate(1).a,
                    0.0F);
    EXPECT_EQ(first.audioVisualConfig.leftAudioVisualConfig.impulseCurve.Keys().at(1).inTangent, 2.0F);
    EXPECT_EQ(first.audioVisualConfig.rightAudioVisualConfig.noiseAddInterval, -1.0F);

    const LevelVerse& a = *first.verses[0];
    EXPECT_EQ(a.timeShift, 0.12F);
    // True selects the left staff and false the right one.
    const StaffData& left = a.GetStaffData(true);
    EXPECT_EQ(left.bpm, 120.0F);
    EXPECT_TRUE(left.notes[1].IsLong());
    EXPECT_TRUE(left.notes[2].isBrief);
    EXPECT_EQ(a.GetStaffData(false).direction, StaffData::Direction::CounterClockwise);
    EXPECT_TRUE(a.GetStaffData(false).notes[0].invertedDirection);
}

TEST_F(LevelAssetLoaderTest, ASectionTakesWhatItDoesNotSayFromItsBase)
{
    const auto level = loader.LoadDefinition("Levels/basic/fixture/easy/fixture");
    ASSERT_NE(level, nullptr);
    const LevelSection& first = *level->levelSections[0];
    const LevelSection& second = *level->levelSections[1];
    // The pre track and the planet colour are checked against literals, but the note colour
    // against the first section's own value, so that check follows the fixture if the colour there
    // is changed.
    EXPECT_EQ(second.preTrackResource, "Levels/basic/fixture/audio/pre2");
    EXPECT_EQ(second.appearanceConfig.planetColor, (Engine::Color{0.5F, 0.2F, 0.2F, 1}));
    EXPECT_EQ(second.appearanceConfig.leftAppearanceConfig.noteColor,
              first.appearanceConfig.leftAppearanceConfig.noteColor);
    EXPECT_EQ(second.effectsConfig.movingLayersConfig.size(), 1U);
    // The prizes config is optional; without this assertion the next line would dereference an
    // empty one when the section failed to take it over.
    ASSERT_TRUE(second.prizesConfig.has_value());
    EXPECT_EQ(second.prizesConfig->diamondsPulsePeriod, 2.0F);
}

TEST_F(LevelAssetLoaderTest, NoAssetAtThePathIsNoLevel)
{
    // Null means there is no such level. A section or verse that is missing further down is
    // reported by an exception instead, as the missing-verse case below shows.
    EXPECT_EQ(loader.LoadDefinition("Levels/basic/nothing/easy/nothing"), nullptr);
}

TEST_F(LevelAssetLoaderTest, AMalformedAssetFailsTheLoadNamingFileAndField)
{
    // A level to load and the pieces its message has to contain. A message is split into several
    // pieces where the text between them varies or is too long to spell out, such as the content
    // root's directory or a very long file name.
    struct Case
    {
        const char* level;
        std::vector<std::string> parts;
    };
    // A message names the file at fault, then the field, then the chain of references from the
    // nearest referrer outwards. In the wrong-type case the bad duration is in the second note of
    // a verse, which is verses[1] of a section, which is levelSections[1] of the level. A fault in
    // the level file itself has no chain.
    const Case cases[] = {
        {"Malformed/bad-json",
         {"Unable to read the level asset 'Malformed/verses/broken.verse.json': the file is not valid JSON: "
          "parse error "
          "at line 3, column 32",
          "(reached through verses[1] of 'Malformed/sections/bad-json.section.json', levelSections[0] of "
          "'Malformed/bad-json.level.json')."}},
        {"Malformed/wrong-type",
         {"Unable to read the level asset 'Malformed/verses/wrong-type.verse.json': "
          "leftStaffData.notes[1].duration: expected a number, found a string (reached through verses[1] of "
          "'Malformed/sections/wrong-type.section.json', levelSections[1] of "
          "'Malformed/wrong-type.level.json')."}},
        {"Malformed/missing-verse",
         {"Unable to read the level asset 'Malformed/sections/missing-verse.section.json': verses[1]: there "
          "is no "
          "level verse 'Malformed/verses/nope' (there is no such file under",
          "(reached through levelSections[0] of 'Malformed/missing-verse.level.json')."}},
        {"Malformed/cycle",
         {"Unable to read the level asset 'Malformed/sections/cycle-b.section.json': base: the references go "
          "round "
          "in a cycle: 'Malformed/sections/cycle-a.section.json' -> "
          "'Malformed/sections/cycle-b.section.json' -> "
          "'Malformed/sections/cycle-a.section.json' (reached through base of "
          "'Malformed/sections/cycle-a.section.json', levelSections[1] of 'Malformed/cycle.level.json')."}},
        {"Malformed/unknown-field",
         {"Unable to read the level asset 'Malformed/unknown-field.level.json': postTrackResouce: unknown "
          "field."}},
        {"Malformed/outside",
         {"Unable to read the level asset 'Malformed/outside.level.json': levelSections[0]: there is no "
          "level section "
          "'../outside' (it is not a resource path inside the content root)."}},
        // A name longer than the file system allows is a missing asset, not a failure of the file system.
        {"Malformed/too-long",
         {"Unable to read the level asset 'Malformed/too-long.level.json': levelSections[0]: there is no "
          "level section 'Malformed/sections/nnnn",
          "' cannot be looked up: File name too long)."}},
        {"Malformed/wrong-kind",
         {"Unable to read the level asset 'Malformed/wrong-kind.level.json': levelSections[0]: there is no "
          "level "
          "section 'Levels/basic/fixture/verses/a'"}},
        {"Malformed/not-object",
         {"Unable to read the level asset 'Malformed/not-object.level.json': expected an object, found an "
          "array."}},
        {"Malformed/bad-enum",
         {"Unable to read the level asset 'Malformed/bad-enum.level.json': "
          "appearanceConfig.backGradientAnchor: "
          "expected one of \"Top\", \"Left\", \"Right\", \"Bottom\", \"Center\", \"FillProp\", found "
          "\"Middle\"."}},
    };
    for (const auto& c : cases)
    {
        // One loader serves all the cases, so each failure also has to leave it able to report the
        // next one correctly.
        const std::string failure = FailureOf(c.level);
        for (const auto& part : c.parts)
        {
            // Each piece is looked for on its own; their order within the message is not checked.
            EXPECT_THAT(failure, HasSubstr(part)) << c.level;
        }
    }
}

TEST_F(LevelAssetLoaderTest, ReadsALevelSpecification)
{
    const auto specification = loader.LoadSpecification("Levels/basic/fixture/fixture_spec");
    ASSERT_NE(specification, nullptr);
    EXPECT_NO_THROW(specification->Validate());
    // The two calls differ only in the third argument: 25 meets the requirement and 24 does not,
    // so that bound is inclusive.
    EXPECT_TRUE(specification->requirements->AreMet(3, 0, 25));
    EXPECT_FALSE(specification->requirements->AreMet(3, 0, 24));
    EXPECT_EQ(specification->appearanceConfig.titleStrokeUIColor, (Engine::Color{1, 0.8F, 0, 1}));
    EXPECT_FLOAT_EQ(specification->audioConfig->scalePulseCurve->Evaluate(0.5F), 1.1F);
    EXPECT_EQ(loader.LoadSpecification("Levels/basic/fixture/nothing_spec"), nullptr);
    try
    {
        (void)loader.LoadSpecification("Malformed/bad-curve");
        // Reached only when nothing was thrown. Without it, a loader that accepted the curve would
        // pass the test unnoticed.
        ADD_FAILURE() << "a curve without keys was read";
    }
    catch (const LevelValidationException& failure)
    {
        // The whole message is compared here, which also shows that a root asset's failure carries
        // no "reached through" part.
        EXPECT_STREQ(failure.what(),
                     "Unable to read the level asset 'Malformed/bad-curve.specification.json': "
                     "audioConfig.scalePulseCurve.keys: expected at least one key, found none.");
    }
}

TEST_F(LevelAssetLoaderTest, AFailedLoadLeavesTheNextLoadWhole)
{
    // The failure comes from a verse two references below the level, so parts of a level may
    // already have been read when it is thrown. The same loader must then still deliver a complete
    // level, which Validate confirms.
    EXPECT_THAT(FailureOf("Malformed/wrong-type"), HasSubstr("duration"));
    const auto level = loader.LoadDefinition("Levels/basic/fixture/easy/fixture");
    ASSERT_NE(level, nullptr);
    EXPECT_NO_THROW(level->Validate());
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level

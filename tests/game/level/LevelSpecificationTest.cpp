/*
 * Checks the rules a single level's data must meet, without an engine or any files. Specifications
 * start out valid and are spoiled one case at a time, to pin down both the messages and the order
 * of the checks. The other tests cover the comparison of totals with requirements, the colouring
 * of copied materials and the arguments the level description refuses.
 */
#include "game/level/LevelSpecification.h"

#include "engine/render/Material.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelPack.h"
#include "game/level/LevelValidationException.h"
#include "library/utils/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

// The baseline for the failure cases: it has to pass every check, or a case could fail for a
// reason other than the one it introduces.
LevelSpecification ValidSpecification()
{
    LevelSpecification specification;
    specification.requirements = LevelSpecification::Requirements{3, 1, 10};
    specification.audioConfig =
        LevelSpecification::AudioConfig{"Levels/basic/tutorial/demo", 0.5F, Engine::AnimationCurve::Linear()};
    return specification;
}

TEST(LevelSpecificationTest, AValidSpecificationPasses)
{
    EXPECT_NO_THROW(ValidSpecification().Validate());
}

TEST(LevelSpecificationTest, TheFirstFailingCheckNamesWhatIsWrong)
{
    struct Case
    {
        const char* message;
        std::function<void(LevelSpecification&)> spoil;
    };
    // Most cases break a later rule as well, so the expected message also proves the order. The
    // first removes both the requirements and the audio config, yet only the requirements may be
    // reported.
    const Case cases[] = {
        {"Level specification does not contain requirements.",
         [](auto& s)
         {
             s.requirements.reset();
             s.audioConfig.reset();
         }},
        {"Level specification requirements are invalid.",
         [](auto& s)
         {
             // A single negative count is enough to make the requirements invalid.
             s.requirements->diamondsCount = -1;
             s.audioConfig.reset();
         }},
        {"Level specification does not contain audio config.",
         [](auto& s)
         {
             s.audioConfig.reset();
         }},
        {"Level specification has to have demo track resource set.",
         [](auto& s)
         {
             // Blank characters count as no track at all, so testing for an empty string would not
             // be enough.
             s.audioConfig->demoTrackLoopRes = " \t";
             s.audioConfig->pulsePeriod = 0;
         }},
        {"Level specification audio pulse period has to be > zero threshold.",
         [](auto& s)
         {
             // Positive but still refused, which shows that the limit is a small threshold above
             // zero and not zero itself.
             s.audioConfig->pulsePeriod = 0.0009F;
             s.audioConfig->scalePulseCurve.reset();
         }},
        {"Level specification does not contain audio scale pulse curve.",
         [](auto& s)
         {
             s.audioConfig->scalePulseCurve.reset();
         }},
    };
    for (const auto& c : cases)
    {
        // Built anew for each case, so the damage done by one does not reach the next.
        auto specification = ValidSpecification();
        c.spoil(specification);
        try
        {
            specification.Validate();
            ADD_FAILURE() << "passed instead of failing with: " << c.message;
        }
        catch (const LevelValidationException& failure)
        {
            EXPECT_STREQ(failure.what(), c.message);
        }
    }
}

TEST(LevelSpecificationTest, RequirementsAreMetByEqualOrGreaterTotals)
{
    // Equal totals pass. Each of the last three checks is one short in a single place (2 for 3, 0
    // for 1, 9 for 10), so one shortfall is enough to fail however good the other totals are.
    const LevelSpecification::Requirements requirements{3, 1, 10};
    EXPECT_TRUE(requirements.AreMet(3, 1, 10));
    EXPECT_TRUE(requirements.AreMet(9, 9, 99));
    EXPECT_FALSE(requirements.AreMet(2, 1, 10));
    EXPECT_FALSE(requirements.AreMet(3, 0, 10));
    EXPECT_FALSE(requirements.AreMet(3, 1, 9));
}

TEST(LevelSpecificationTest, MaterialsAreCopiesInTheLevelsColours)
{
    LevelSpecification::AppearanceConfig appearance;
    // The colours all differ, so a value written to the wrong property shows up as a mismatch.
    appearance.panelColor = {0.1F, 0.2F, 0.3F, 1};
    appearance.foregroundUIColor = {0.4F, 0.5F, 0.6F, 1};
    appearance.strokeUIColor = {0.7F, 0.8F, 0.9F, 1};
    appearance.shadowUIColor = {0, 0, 0, 0.5F};
    appearance.titleForegroundUIColor = {1, 0, 0, 1};
    appearance.titleStrokeUIColor = {0, 1, 0, 1};
    const Engine::Material reference("ui", "ui");

    const auto ui = appearance.CreateUIMaterial(&reference);
    // It must be a new object, since writing colours into the reference would change it for
    // whoever else uses it.
    ASSERT_NE(ui.get(), &reference);
    EXPECT_EQ(ui->Properties().GetColor("_Color"), appearance.panelColor);
    EXPECT_EQ(ui->Properties().GetColor("_ForegroundColor"), appearance.foregroundUIColor);
    EXPECT_EQ(ui->Properties().GetColor("_StrokeColor"), appearance.strokeUIColor);
    EXPECT_EQ(ui->Properties().GetColor("_ShadowColor"), appearance.shadowUIColor);
    EXPECT_FALSE(reference.Properties().Has("_Color"));

    const auto title = appearance.CreateTitleMaterial(&reference);
    EXPECT_EQ(title->Properties().GetColor("_Color"), appearance.titleForegroundUIColor);
    EXPECT_EQ(title->Properties().GetColor("_StrokeColor"), appearance.titleStrokeUIColor);
    // The title takes its shadow from the stroke colour, here (0, 1, 0, 1), and not from
    // `shadowUIColor`, which serves the other material.
    EXPECT_EQ(title->Properties().GetColor("_ShadowColor"), appearance.titleStrokeUIColor);

    try
    {
        (void)appearance.CreateUIMaterial(nullptr);
        ADD_FAILURE() << "a missing reference material was accepted";
    }
    catch (const Library::Utils::ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "refMaterial");
    }
}

TEST(LevelInfoTest, RefusesANegativeNumberAndEmptyNames)
{
    using Type = LevelInfo::LevelType;
    // Zero is the lowest number accepted, and the id "ID" passes, so no particular id format is
    // required.
    EXPECT_NO_THROW(LevelInfo(0, "ID", "tutorial", LevelPack::BASIC, Type::Tutorial));
    // Returns the name of the refused parameter, or "(none)" if construction succeeded, which
    // matches none of the expected names.
    const auto paramOf = [](const std::function<void()>& make)
    {
        try
        {
            make();
        }
        catch (const Library::Utils::ArgumentException& failure)
        {
            return failure.ParamName();
        }
        return std::string("(none)");
    };
    // Each call has exactly one bad argument, so the reported name can only come from that one.
    EXPECT_EQ(paramOf([] { LevelInfo(-1, "ID", "r", "basic"); }), "number");
    EXPECT_EQ(paramOf([] { LevelInfo(1, "", "r", "basic"); }), "id");
    EXPECT_EQ(paramOf([] { LevelInfo(1, "ID", "", "basic"); }), "resourceName");
    EXPECT_EQ(paramOf([] { LevelInfo(1, "ID", "r", ""); }), "levelPack");
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level

/*
 * Feeds JSON text straight to the static parsers of the screw and central back decorations and
 * checks the settings that come out. No scene is built, so a failure here lies in the parsing
 * alone. Good text is compared value by value, while bad text must throw an exception whose
 * message quotes one setting's key.
 */
#include "game/scene/environment/CentralBackDecor.h"
#include "game/scene/environment/ScrewBackDecor.h"
#include "library/utils/Exceptions.h"
#include "support/ExpectFailure.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvale::Tavrine::Game::Scene::Environment::Testing
{
namespace
{

TEST(DecorationSettingsTest, BlankSettingsGiveTheDefaultsAndGivenOnesAreTakenWhateverTheTypesLetterCase)
{
    // The second text holds nothing but whitespace, so blank means no visible characters and not
    // just a length of zero.
    for (const std::string blank : {"", "  \n"})
    {
        const ScrewBackDecor::SpecificConfig screw = ScrewBackDecor::ParseSpecificConfig(blank);
        EXPECT_EQ(screw.partsCount, 4);
        EXPECT_FLOAT_EQ(screw.startWidth, 0.5F);
        EXPECT_FLOAT_EQ(screw.endWidth, 0.7F);
        EXPECT_FALSE(screw.scaleAll);
        const CentralBackDecor::SpecificConfig central = CentralBackDecor::ParseSpecificConfig(blank);
        EXPECT_EQ(central.n, 4);
        EXPECT_FLOAT_EQ(central.width, 0.2F);
        EXPECT_FLOAT_EQ(central.speed, 1.0F);
        EXPECT_FALSE(central.staticParts.has_value());
    }
    // The type is in lower case here and capitalised in the cases below, and both spellings are
    // accepted. The angle is left out, so its 0 shows that it is optional.
    const CentralBackDecor::SpecificConfig central = CentralBackDecor::ParseSpecificConfig(
        R"({"type": "ngon", "n": 3, "width": 0.1, "speed": 2, "angleDif": 15, "static": [0, 0.5, 1]})");
    EXPECT_EQ(central.n, 3);
    EXPECT_FLOAT_EQ(central.width, 0.1F);
    EXPECT_FLOAT_EQ(central.speed, 2.0F);
    EXPECT_FLOAT_EQ(central.angleDif, 15.0F);
    EXPECT_FLOAT_EQ(central.angle, 0.0F);
    ASSERT_TRUE(central.staticParts.has_value());
    EXPECT_EQ(central.staticParts->size(), 3U);
    // A startWidth of 0 passes without an exception, while the -1 below is refused, so zero
    // belongs to the valid range.
    const ScrewBackDecor::SpecificConfig screw = ScrewBackDecor::ParseSpecificConfig(
        R"({"partsCount": 6, "startWidth": 0, "endWidth": 1.5, "scaleAll": true})");
    EXPECT_EQ(screw.partsCount, 6);
    EXPECT_FLOAT_EQ(screw.endWidth, 1.5F);
    EXPECT_TRUE(screw.scaleAll);
}

TEST(DecorationSettingsTest, TheFirstMissingOrInvalidSettingIsNamed)
{
    struct Case
    {
        bool isScrew;
        const char* json;
        const char* key;
    };
    // The third row has two bad widths and expects startWidth, which fixes the order of the
    // checks. An n of 2 is refused, where the test above accepts 3.
    const Case cases[] = {
        {true, R"({"partsCount": 0, "startWidth": 0.5, "endWidth": 0.7, "scaleAll": false})", "partsCount"},
        {true, R"({"startWidth": 0.5, "endWidth": 0.7, "scaleAll": false})", "partsCount"},
        {true, R"({"partsCount": 3, "startWidth": -1, "endWidth": -1, "scaleAll": false})", "startWidth"},
        {true, R"({"partsCount": 3, "startWidth": 0.5, "endWidth": "wide", "scaleAll": false})", "endWidth"},
        {true, R"({"partsCount": 3, "startWidth": 0.5, "endWidth": 0.7})", "scaleAll"},
        {false, R"({"type": "Star", "n": 4, "width": 0.2, "speed": 1})", "type"},
        {false, R"({"type": "Ngon", "n": 2, "width": 0.2, "speed": 1})", "n"},
        {false, R"({"type": "Ngon", "n": 4, "speed": 1})", "width"},
        {false, R"({"type": "Ngon", "n": 4, "width": 0.2, "speed": -1})", "speed"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.json);
        // For the first row this gives "Unable to initialize screw back decoration - specific
        // config 'partsCount' prop error."
        const std::string message = std::string("Unable to initialize ") + (c.isScrew ? "screw" : "central") +
                                    " back decoration - specific config '" + c.key + "' prop error.";
        Korvale::Testing::ExpectFailure<Library::Utils::InvalidOperationException>(
            [&]
            {
                if (c.isScrew)
                {
                    ScrewBackDecor::ParseSpecificConfig(c.json);
                }
                else
                {
                    CentralBackDecor::ParseSpecificConfig(c.json);
                }
            },
            message);
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Scene::Environment::Testing

/*
 * Checks how JSON values become engine types and how a bad value is reported. Each reader takes a
 * value and the path of its field; it returns the converted value or throws a FormatError whose
 * text starts with that path. Readers of gradients and curves extend the path as they go down,
 * using the same notation that Member and Element build, so a message points at the exact field.
 */
#include "engine/resources/ContentJson.h"

#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Korvale::Engine
{
namespace
{

using Json = nlohmann::json;

TEST(ContentJsonTest, ReadsTheDocumentedForms)
{
    // The second argument is the field's path. It shows up in error messages alone and has no
    // influence on the result.
    EXPECT_EQ(ContentJson::ReadColor(Json::parse("[0.1, 0.2, 0, 1]"), "c"), (Color{0.1F, 0.2F, 0, 1}));
    EXPECT_EQ(ContentJson::ReadVector2(Json::parse("[-1, 2.5]"), "v"), (Vector2{-1, 2.5F}));
    EXPECT_EQ(ContentJson::ReadVector3(Json::parse("[25, 0, 0]"), "v"), (Vector3{25, 0, 0}));
    EXPECT_EQ(ContentJson::ReadVector4(Json::parse("[1, 2, 3, 4]"), "v"), (Vector4{1, 2, 3, 4}));
    EXPECT_EQ(ContentJson::ReadInt(Json::parse("-7"), "i"), -7);
    EXPECT_EQ(ContentJson::ReadDouble(Json::parse("12.125"), "d"), 12.125);
    EXPECT_TRUE(ContentJson::ReadBool(Json::parse("true"), "b"));
    EXPECT_EQ(ContentJson::ReadString(Json::parse("\"Levels/x\""), "s"), "Levels/x");
}

TEST(ContentJsonTest, ReadsAGradientThatBlendsItsKeys)
{
    // The colour keys are listed with the later one first, so they have to be put in order of
    // time: red at 0 comes from the second entry.
    const auto gradient = ContentJson::ReadGradient(Json::parse(R"({
        "colorKeys": [{"time": 1, "color": [0, 0, 1]}, {"time": 0, "color": [1, 0, 0]}],
        "alphaKeys": [{"time": 0, "alpha": 1}, {"time": 1, "alpha": 0}]})"),
                                                    "trail");
    const Color middle = gradient.Evaluate(0.5F);
    EXPECT_FLOAT_EQ(middle.r, 0.5F);
    EXPECT_FLOAT_EQ(middle.b, 0.5F);
    EXPECT_FLOAT_EQ(middle.a, 0.5F);
    EXPECT_EQ(gradient.Evaluate(0).r, 1.0F);
}

TEST(ContentJsonTest, ReadsACurveWithTangentsThatDefaultToZero)
{
    const auto curve = ContentJson::ReadAnimationCurve(
        Json::parse(
            R"({"keys": [{"time": 0, "value": 0, "outTangent": 1}, {"time": 1, "value": 1, "inTangent": 1}]})"),
        "pulse");
    ASSERT_EQ(curve.Keys().size(), 2U);
    // The first key gives no inTangent and reads as 0, while its outTangent keeps the 1 from the
    // text.
    EXPECT_EQ(curve.Keys()[0].inTangent, 0.0F);
    EXPECT_EQ(curve.Keys()[0].outTangent, 1.0F);
    // With a slope of 1 at both ends the cubic from 0 to 1 is a straight line, so 0.25 gives 0.25.
    // If the tangents were lost, it would give about 0.156.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25F), 0.25F);
}

TEST(ContentJsonTest, RefusesABadValueNamingItsField)
{
    // One bad input, the reader to give it to and the complete message expected. The lambdas below
    // drop the readers' results so that readers of different types fit the same field.
    struct Case
    {
        const char* json;
        std::function<void(const Json&, std::string_view)> read;
        const char* message;
    };
    const auto color = [](const Json& v, std::string_view p)
    {
        ContentJson::ReadColor(v, p);
    };
    const auto gradient = [](const Json& v, std::string_view p)
    {
        ContentJson::ReadGradient(v, p);
    };
    const auto curve = [](const Json& v, std::string_view p)
    {
        ContentJson::ReadAnimationCurve(v, p);
    };
    const auto integer = [](const Json& v, std::string_view p)
    {
        ContentJson::ReadInt(v, p);
    };
    const auto number = [](const Json& v, std::string_view p)
    {
        ContentJson::ReadFloat(v, p);
    };
    // Some rows mark limits of the target type: 1e300 is a fine double but beyond a float, and
    // 3000000000 is whole but beyond a 32-bit int, so it gets the same message as 1.5. Others fix
    // the order of checks: with "colour" in place of "color", the unknown field is reported before
    // the missing one, and before the empty alphaKeys.
    const Case cases[] = {
        {R"("0.5")", number, "x: expected a number, found a string"},
        {"1e300", number, "x: expected a number within the range of a float, found 1e+300"},
        {"1.5", integer, "x: expected a whole number, found 1.5"},
        {"3000000000", integer, "x: expected a whole number, found 3000000000"},
        {"[1, 1, 1]", color, "x: expected a colour [r, g, b, a], found an array"},
        {"[1, 1, 1.5, 1]", color, "x[2]: expected a number from 0 to 1, found 1.5"},
        {"[1, 1, 1, null]", color, "x[3]: expected a number from 0 to 1, found a null"},
        {R"({"alphaKeys": [{"time": 0, "alpha": 1}]})", gradient, "x.colorKeys: the field is missing"},
        {R"({"colorKeys": [], "alphaKeys": []})", gradient,
         "x.colorKeys: expected at least one key, found none"},
        {R"({"colorKeys": [{"time": 0, "color": [1, 1, 1, 1]}], "alphaKeys": [{"time": 0, "alpha": 1}]})",
         gradient, "x.colorKeys[0].color: expected a colour without alpha [r, g, b], found an array"},
        {R"({"colorKeys": [{"time": 0, "color": [1, 1, 1]}], "alphaKeys": [{"time": 2, "alpha": 1}]})",
         gradient, "x.alphaKeys[0].time: expected a number from 0 to 1, found 2"},
        {R"({"colorKeys": [{"time": 0, "colour": [1, 1, 1]}], "alphaKeys": []})", gradient,
         "x.colorKeys[0].colour: unknown field"},
        {R"({"keys": [{"time": 0}]})", curve, "x.keys[0].value: the field is missing"},
        {R"({"keys": [{"time": 0, "value": 1, "inTangent": true}]})", curve,
         "x.keys[0].inTangent: expected a number, found true"},
        {R"([{"time": 0, "value": 1}])", curve, "x: expected an object, found an array"},
    };
    for (const auto& c : cases)
    {
        try
        {
            // Parsing must succeed, as the rows are all valid JSON. An exception other than
            // FormatError is not caught below and fails the whole test.
            c.read(Json::parse(c.json), "x");
            ADD_FAILURE() << c.json << " was accepted";
        }
        catch (const ContentJson::FormatError& failure)
        {
            // The whole text is compared, so changing the wording of a message means changing its
            // row here.
            EXPECT_STREQ(failure.what(), c.message) << c.json;
        }
    }
}

TEST(ContentJsonTest, BuildsFieldPathsFromTheRoot)
{
    // Built from the inside out: "verses", then "verses[1]", "verses[1].leftStaff" and
    // "verses[1].leftStaff.notes". A member of the empty root path gets no leading dot.
    const std::string path = ContentJson::Member(
        ContentJson::Member(ContentJson::Element(ContentJson::Member("", "verses"), 1), "leftStaff"),
        "notes");
    EXPECT_EQ(ContentJson::Member(ContentJson::Element(path, 3), "duration"),
              "verses[1].leftStaff.notes[3].duration");
    // With an empty path the message stands alone, without the "path: " in front that the rows
    // above have.
    const ContentJson::FormatError atRoot("", "expected an object, found an array");
    EXPECT_STREQ(atRoot.what(), "expected an object, found an array");
}

} // namespace
} // namespace Korvale::Engine

/*
 * Checks stateless helpers for angles, circles, colours and lists by comparing their results with
 * figures worked out by hand. Tables of cases cover ordinary values together with the edges, such
 * as full turns, tiny negative angles and contrast ratios that no colour can reach. The colour
 * tests build on each other: ContrastRatio is first held against known figures and then serves to
 * judge what WithContrast returns.
 */
#include "library/utils/MathUtils.h"

#include "library/utils/CollectionExtensions.h"
#include "library/utils/ColorUtils.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using Korvale::Engine::Color;
using Korvale::Engine::Vector3;
using Korvale::Library::Utils::MathUtils;

TEST(MathUtils, NormalizeAngleGivesAValueFromZeroUpTo360)
{
    struct Case
    {
        double angle;
        double expected;
    };
    // Whole turns are added or removed until the angle lies in range: -720.25 + 3 * 360 = 359.75
    // and 1000 - 2 * 360 = 280. Both 360 and -360 must give 0, since the upper end is excluded.
    const Case cases[] = {
        {-30, 330}, {720, 0}, {360, 0}, {0, 0}, {359.5, 359.5}, {-720.25, 359.75}, {1000, 280}, {-360, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(MathUtils::NormalizeAngle(c.angle), c.expected, 1e-9) << c.angle;
        // The float form gets a wider tolerance because neighbouring floats just below 360 are
        // about 3e-5 apart.
        EXPECT_NEAR(MathUtils::NormalizeAngle(static_cast<float>(c.angle)), static_cast<float>(c.expected),
                    1e-4F)
            << c.angle;
    }
}

TEST(MathUtils, ATinyNegativeAngleDoesNotBecome360)
{
    // Adding 360 to -1e-6F rounds to exactly 360 in single precision, and -1e-14 does the same in
    // double. A plain remainder followed by that addition would thus leave the promised range.
    const float normalized = MathUtils::NormalizeAngle(-1e-6F);
    EXPECT_GE(normalized, 0.0F);
    EXPECT_LT(normalized, 360.0F);
    const double normalizedDouble = MathUtils::NormalizeAngle(-1e-14);
    EXPECT_GE(normalizedDouble, 0.0);
    EXPECT_LT(normalizedDouble, 360.0);
}

TEST(MathUtils, CoordsOnCircleStartUpAndTurnCounterClockwise)
{
    struct Case
    {
        float angle;
        float radius;
        float x;
        float y;
    };
    // The points follow x = -radius * sin(angle) and y = radius * cos(angle), so 0 degrees is
    // straight up and 90 degrees is to the left. An angle of -90 lands on the same side as 270.
    const Case cases[] = {
        {0, 2, 0, 2},   {90, 2, -2, 0}, {180, 1, 0, -1},
        {270, 1, 1, 0}, {-90, 3, 3, 0}, {45, 2, -1.41421356F, 1.41421356F},
    };
    for (const Case& c : cases)
    {
        const auto point = MathUtils::GetCoordsOnCircle(c.angle, c.radius);
        EXPECT_NEAR(point.x, c.x, 1e-5F) << c.angle;
        EXPECT_NEAR(point.y, c.y, 1e-5F) << c.angle;
    }
}

TEST(MathUtils, ClampAndDiagonal)
{
    // All four channels are clamped to 0..1, alpha included: 2.0 becomes 1.
    EXPECT_EQ(MathUtils::Clamp({-0.5F, 0.5F, 1.5F, 2.0F}), (Color{0, 0.5F, 1, 1}));
    EXPECT_FLOAT_EQ(MathUtils::CalculateDiagonal(3, 4), 5.0F);
}

TEST(MathUtils, FromEulerTurnsAboutZThenYThenX)
{
    const Vector3 turned = MathUtils::FromEuler({90, 90, 0}) * Vector3{1, 0, 0};
    // About Y first: +X goes to -Z; then about X: -Z goes to +Y. The other order would leave -Z.
    EXPECT_NEAR(turned.x, 0, 1e-5F);
    EXPECT_NEAR(turned.y, 1, 1e-5F);
    EXPECT_NEAR(turned.z, 0, 1e-5F);

    // The case above has no turn about Z, so this one pins its direction: +X goes to +Y.
    const Vector3 aboutZ = MathUtils::FromEuler({0, 0, 90}) * Vector3{1, 0, 0};
    EXPECT_NEAR(aboutZ.y, 1, 1e-5F);
}

TEST(ColorUtils, GetTransparentKeepsTheHue)
{
    EXPECT_EQ(Korvale::Library::Utils::ColorUtils::GetTransparent({0.1F, 0.2F, 0.3F, 0.9F}),
              (Color{0.1F, 0.2F, 0.3F, 0}));
}

TEST(ColorUtils, ContrastRatioFollowsRelativeLuminance)
{
    using Korvale::Library::Utils::ColorUtils;
    struct Case
    {
        Color first;
        Color second;
        float ratio;
    };
    // Reference figures of the accessibility guidelines' formula.
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 1, 1, 1}, 21.0F},
        {{1, 1, 1, 1}, {0, 0, 0, 1}, 21.0F},
        {{0.5F, 0.2F, 0.9F, 1}, {0.5F, 0.2F, 0.9F, 0.3F}, 1.0F},
        {{0x77 / 255.0F, 0x77 / 255.0F, 0x77 / 255.0F, 1}, {1, 1, 1, 1}, 4.48F},
        {{1, 0, 0, 1}, {1, 1, 1, 1}, 4.0F},
        {{0, 0, 1, 1}, {0, 0, 0, 1}, 2.44F},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(ColorUtils::ContrastRatio(c.first, c.second), c.ratio, 0.01F);
    }
    // A quarter of red over opaque blue keeps three quarters of the blue, and the result is
    // opaque.
    EXPECT_EQ(ColorUtils::Over({1, 0, 0, 0.25F}, {0, 0, 1, 1}), (Color{0.25F, 0, 0.75F, 1}));
}

TEST(ColorUtils, WithContrastMovesAColourOnlyAsFarAsItMust)
{
    using Korvale::Library::Utils::ColorUtils;
    const Color darkPanel{0.12F, 0.1F, 0.18F, 1};
    const Color lightPanel{0.9F, 0.88F, 0.8F, 1};
    struct Case
    {
        const char* what;
        Color color;
        std::vector<Color> backgrounds;
        float ratio;
    };
    const Case cases[] = {
        {"close to a dark panel", {0.2F, 0.15F, 0.25F, 0.8F}, {darkPanel}, 3.0F},
        {"close to a light panel", {0.8F, 0.8F, 0.7F, 1}, {lightPanel}, 3.0F},
        {"close to two dark panels", {0.2F, 0.15F, 0.25F, 1}, {darkPanel, {0.2F, 0.2F, 0.2F, 1}}, 3.0F},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const Color moved = ColorUtils::WithContrast(c.color, c.backgrounds, c.ratio);
        for (const Color background : c.backgrounds)
        {
            // There is no tolerance here: the result has to lie on the passing side of the ratio
            // for every background.
            EXPECT_GE(ColorUtils::ContrastRatio(moved, background), c.ratio);
        }
        // Just far enough: a little less of the move falls short on some background.
        const Color shorter{c.color.r + (moved.r - c.color.r) * 0.97F,
                            c.color.g + (moved.g - c.color.g) * 0.97F,
                            c.color.b + (moved.b - c.color.b) * 0.97F, 1};
        // One background falling short is enough, since the one hardest to satisfy decides how far
        // the colour has to move.
        bool shortSomewhere = false;
        for (const Color background : c.backgrounds)
        {
            shortSomewhere = shortSomewhere || ColorUtils::ContrastRatio(shorter, background) < c.ratio;
        }
        EXPECT_TRUE(shortSomewhere);
        EXPECT_EQ(moved.a, c.color.a);
    }
    // A colour that already has the contrast must come back unchanged, not pushed further.
    const Color legible{0.9F, 0.8F, 0.5F, 1};
    EXPECT_EQ(ColorUtils::WithContrast(legible, std::vector<Color>{darkPanel}, 3.0F), legible);
    // A ratio beyond reach gives the extreme that comes closest.
    EXPECT_EQ(ColorUtils::WithContrast({0.3F, 0.3F, 0.3F, 1}, std::vector<Color>{darkPanel}, 30.0F),
              (Color{1, 1, 1, 1}));
    // No two colours exceed a ratio of 21, so 30 cannot be met. Black is then the best against a
    // light panel, as white is against a dark one.
    EXPECT_EQ(ColorUtils::WithContrast({0.7F, 0.7F, 0.7F, 1}, std::vector<Color>{lightPanel}, 30.0F),
              (Color{0, 0, 0, 1}));
}

TEST(CollectionExtensions, AddIfNotContainedAppendsOnlyNewItems)
{
    using Korvale::Library::Utils::CollectionExtensions;
    // The result tells whether the item was appended; the order of the existing items stays.
    std::vector<std::string> list{"a", "b"};
    EXPECT_FALSE(CollectionExtensions::AddIfNotContained(list, std::string("b")));
    EXPECT_TRUE(CollectionExtensions::AddIfNotContained(list, std::string("c")));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace

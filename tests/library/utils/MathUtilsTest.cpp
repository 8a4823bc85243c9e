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
    const Case cases[] = {
        {-30, 330}, {720, 0}, {360, 0}, {0, 0}, {359.5, 359.5}, {-720.25, 359.75}, {1000, 280}, {-360, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(MathUtils::NormalizeAngle(c.angle), c.expected, 1e-9) << c.angle;
        EXPECT_NEAR(MathUtils::NormalizeAngle(static_cast<float>(c.angle)), static_cast<float>(c.expected),
                    1e-4F)
            << c.angle;
    }
}

TEST(MathUtils, ATinyNegativeAngleDoesNotBecome360)
{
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

    const Vector3 aboutZ = MathUtils::FromEuler({0, 0, 90}) * Vector3{1, 0, 0};
    EXPECT_NEAR(aboutZ.y, 1, 1e-5F);
}

TEST(ColorUtils, GetTransparentKeepsTheHue)
{
    EXPECT_EQ(Korvale::Library::Utils::ColorUtils::GetTransparent({0.1F, 0.2F, 0.3F, 0.9F}),
              (Color{0.1F, 0.2F, 0.3F, 0}));
}

TEST(CollectionExtensions, AddIfNotContainedAppendsOnlyNewItems)
{
    using Korvale::Library::Utils::CollectionExtensions;
    std::vector<std::string> list{"a", "b"};
    EXPECT_FALSE(CollectionExtensions::AddIfNotContained(list, std::string("b")));
    EXPECT_TRUE(CollectionExtensions::AddIfNotContained(list, std::string("c")));
    EXPECT_EQ(list, (std::vector<std::string>{"a", "b", "c"}));
}

} // namespace

/*
 * Checks the flat ring mesh that CreateNgonMesh builds around the origin. Each of the n spokes
 * gives two vertices, the inner at index 2i and the outer at 2i + 1, and neighbouring spokes are
 * joined by two triangles. Texture coordinates and colours follow the same vertex order and are
 * filled in when their flags are set. The tests read the mesh arrays back and compare them with
 * values worked out by hand, then try dimensions that must be refused.
 */
#include "library/utils/GeometryUtils.h"

#include "engine/render/Gradient.h"
#include "engine/render/Mesh.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace
{

using Korvale::Engine::Color;
using Korvale::Engine::Gradient;
using Korvale::Engine::Vector2;
using Korvale::Library::Utils::ArgumentOutOfRangeException;
using Korvale::Library::Utils::GeometryUtils;
using Korvale::Library::Utils::MathUtils;

// The two colours differ in every channel but none is shared by position, so an inner and outer
// mix-up would show.
constexpr Color INNER{1, 0.5F, 0.25F, 1};
constexpr Color OUTER{0, 1, 1, 0.5F};

TEST(GeometryUtils, ATriangleRingHasSixVerticesAndThreeClosedSegments)
{
    const auto mesh = GeometryUtils::CreateNgonMesh(3, 1, 2, nullptr, INNER, OUTER, false, false);
    ASSERT_EQ(mesh->Vertices().size(), 6U);
    // The first six indices close the ring, joining the last spoke (4, 5) to the first (0, 1); the
    // next two groups of six join spokes 0 to 1 and 1 to 2. Order matters, as it sets the winding
    // of the triangles.
    EXPECT_EQ(mesh->Indices(),
              (std::vector<std::uint32_t>{5, 4, 0, 0, 1, 5, 1, 0, 2, 2, 3, 1, 3, 2, 4, 4, 5, 3}));
    for (int i = 0; i < 3; ++i)
    {
        for (int end = 0; end < 2; ++end)
        {
            const Vector2 expected = MathUtils::GetCoordsOnCircle(i * 120.0F, end == 0 ? 1.0F : 2.0F);
            const auto& vertex = mesh->Vertices()[2 * i + end];
            EXPECT_NEAR(vertex.x, expected.x, 1e-6F);
            EXPECT_NEAR(vertex.y, expected.y, 1e-6F);
            EXPECT_EQ(vertex.z, 0.0F);
        }
    }
    EXPECT_TRUE(mesh->TextureCoordinates().empty());
    EXPECT_TRUE(mesh->Colors().empty());
}

TEST(GeometryUtils, UVsAlternateBySpokeAndRunOutwards)
{
    const auto mesh = GeometryUtils::CreateNgonMesh(4, 1, 2, nullptr, INNER, OUTER, true, false);
    // U is 0 on even spokes and 1 on odd ones, while V is 0 at the inner vertex and 1 at the
    // outer.
    EXPECT_EQ(mesh->TextureCoordinates(),
              (std::vector<Vector2>{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}, {1, 0}, {1, 1}}));
}

TEST(GeometryUtils, ColoursAreTintedByTheGradientAlongTheRing)
{
    const Gradient fade({{0, {1, 1, 1, 1}}, {1, {0, 0, 0, 1}}}, {{0, 1}, {1, 0}});
    const auto mesh = GeometryUtils::CreateNgonMesh(4, 1, 2, &fade, INNER, OUTER, false, true);
    ASSERT_EQ(mesh->Colors().size(), 8U);
    for (int i = 0; i < 4; ++i)
    {
        // Spoke i samples the gradient at i / 4, giving 1, 0.75, 0.5 and 0.25. The end of the
        // gradient is not reached, since position 1 would be the first spoke again. For spoke 1
        // the inner green is 0.5 * 0.75 = 0.375.
        const float tint = 1.0F - static_cast<float>(i) / 4.0F;
        const Color inner = mesh->Colors()[2 * i];
        const Color outer = mesh->Colors()[2 * i + 1];
        EXPECT_NEAR(inner.r, INNER.r * tint, 1e-5F) << i;
        EXPECT_NEAR(inner.g, INNER.g * tint, 1e-5F) << i;
        EXPECT_NEAR(inner.a, INNER.a * tint, 1e-5F) << i;
        EXPECT_NEAR(outer.b, OUTER.b * tint, 1e-5F) << i;
        EXPECT_NEAR(outer.a, OUTER.a * tint, 1e-5F) << i;
    }

    // Without a gradient the colours are used untinted.
    const auto plain = GeometryUtils::CreateNgonMesh(4, 1, 2, nullptr, INNER, OUTER, false, true);
    EXPECT_EQ(plain->Colors(), (std::vector<Color>{INNER, OUTER, INNER, OUTER, INNER, OUTER, INNER, OUTER}));
}

TEST(GeometryUtils, BoundsSpanTheOuterRim)
{
    // Four spokes stand at multiples of 90 degrees, so they touch the rim on both axes and the
    // extents equal the outer distance; a triangle's would not.
    const auto mesh = GeometryUtils::CreateNgonMesh(4, 1, 3, nullptr, INNER, OUTER, false, false);
    EXPECT_NEAR(mesh->GetBounds().center.x, 0.0F, 1e-5F);
    EXPECT_NEAR(mesh->GetBounds().center.y, 0.0F, 1e-5F);
    EXPECT_NEAR(mesh->GetBounds().extents.x, 3.0F, 1e-5F);
    EXPECT_NEAR(mesh->GetBounds().extents.y, 3.0F, 1e-5F);
}

TEST(GeometryUtils, RefusesRingsThatCannotBeBuilt)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        int n;
        float inner;
        float outer;
        const char* paramName;
    };
    // Each row has a single fault, so the name reported is unambiguous. Equal distances are
    // refused as well as reversed ones, and when the two conflict it is the outer one that is
    // blamed.
    const Case cases[] = {
        {2, 1, 2, "n"},
        {-1, 1, 2, "n"},
        {3, 0, 2, "innerVertexDistance"},
        {3, -1, 2, "innerVertexDistance"},
        {3, nan, 2, "innerVertexDistance"},
        {3, 1, 0, "outerVertexDistance"},
        {3, 2, 2, "outerVertexDistance"},
        {3, 3, 2, "outerVertexDistance"},
        {3, 1, nan, "outerVertexDistance"},
    };
    for (const Case& c : cases)
    {
        try
        {
            GeometryUtils::CreateNgonMesh(c.n, c.inner, c.outer, nullptr, INNER, OUTER, true, true);
            ADD_FAILURE() << "no failure for " << c.n << ", " << c.inner << ", " << c.outer;
        }
        catch (const ArgumentOutOfRangeException& failure)
        {
            EXPECT_EQ(failure.ParamName(), c.paramName) << c.n << ", " << c.inner << ", " << c.outer;
        }
    }
}

} // namespace

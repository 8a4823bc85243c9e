/*
 * Checks that the shader registry finds sources by name, accepts the same sources twice and
 * refuses other sources for a name already taken, the built-in "Lit" included.
 */
#include "engine/render/GlShaders.h"

#include <gtest/gtest.h>
#include <string>

namespace Korvale::Engine::Testing
{
namespace
{

TEST(GlShadersTest, ARegisteredShaderIsFoundByItsNameAndNoNameTakenCanBeGivenOtherSources)
{
    const std::string fragment = "void main() {}\n";
    // The name has to be free up to this point, so no other test in the same process may register
    // it.
    EXPECT_EQ(GlShaders::Find("Test/Registered"), nullptr);
    ASSERT_TRUE(GlShaders::Register("Test/Registered", GlShaders::StandardVertex(), fragment));
    const GlShaderSource* found = GlShaders::Find("Test/Registered");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->name, "Test/Registered");
    EXPECT_EQ(found->vertex, GlShaders::StandardVertex());
    EXPECT_EQ(found->fragment, fragment);

    // A scene built again registers the same sources again.
    EXPECT_TRUE(GlShaders::Register("Test/Registered", GlShaders::StandardVertex(), fragment));
    // The source differs by one space, which is enough to make it another source.
    EXPECT_FALSE(GlShaders::Register("Test/Registered", GlShaders::StandardVertex(), "void main() { }\n"));
    EXPECT_EQ(GlShaders::Find("Test/Registered")->fragment, fragment);
    const GlShaderSource* lit = GlShaders::Find("Lit");
    ASSERT_NE(lit, nullptr);
    EXPECT_FALSE(GlShaders::Register("Lit", GlShaders::StandardVertex(), fragment));
    // The same pointer as before shows that the refused call left the entry in place.
    EXPECT_EQ(GlShaders::Find("Lit"), lit);
}

} // namespace
} // namespace Korvale::Engine::Testing

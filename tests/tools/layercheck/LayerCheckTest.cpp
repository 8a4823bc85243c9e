// The check reads a whole tree: a tree that keeps to its layers passes, and in one with planted faults
// every include that points up or sideways is reported with its file and line, and nothing else is.

#include "tools/layercheck/LayerCheck.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LayerCheck::Tests
{

namespace
{

const std::filesystem::path FIXTURES = std::filesystem::path(TAVRINE_TEST_FIXTURES_DIR) / "layers";

TEST(LayerCheckTest, ATreeThatKeepsToItsLayersPasses)
{
    const Report report = LayerCheck::Run(FIXTURES / "clean");

    EXPECT_TRUE(report.violations.empty()) << report.violations.front().Describe();
    // The tools, their tests, the fixtures and other files than headers and sources are not read.
    EXPECT_EQ(report.filesChecked, 15);
}

TEST(LayerCheckTest, ReportsEachIncludeThatPointsUpOrSideways)
{
    const Report report = LayerCheck::Run(FIXTURES / "faulty");

    std::vector<std::string> lines;
    for (const Violation& violation : report.violations)
    {
        lines.push_back(violation.Describe());
    }
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            "common/ui/Hud.h:5: includes <SDL2/SDL.h>: the common layer may not include SDL's headers: "
            "only the engine uses them",
            "game/scene/GameScene.cpp:5: includes \"loading/LoadingScene.h\": the play layer may not "
            "include the loading layer beside it",
            "game/scene/GameScene.cpp:8: includes \"menu/MenuScene.h\": the play layer may not include "
            "the menu layer beside it",
            "library/logging/Logger.h:3: includes \"common/Services.h\": the library layer may not "
            "include the common layer above it",
            "menu/MenuScene.h:4: includes \"support/HeadlessEngine.h\": the menu layer may not include "
            "test code",
            "tests/library/LoggerTest.cpp:3: includes \"tests/common/ServicesKit.h\": the library "
            "layer's tests may not include the common layer's test kit above it",
            "tests/menu/MenuTest.cpp:3: includes \"tests/game/scene/GameRig.h\": the menu layer's tests "
            "may not include the play layer's test kit beside it",
            "tests/support/HeadlessEngine.h:4: includes \"game/level/LevelInfo.h\": the shared test kit "
            "may not include the model layer above it",
        }));
    EXPECT_EQ(report.filesChecked, 13);
}

TEST(LayerCheckTest, ARootThatIsNoFolderIsAnError)
{
    EXPECT_THROW(LayerCheck::Run(FIXTURES / "missing"), std::runtime_error);
    EXPECT_THROW(LayerCheck::Run(FIXTURES / "clean" / "menu" / "MenuScene.h"), std::runtime_error);
}

} // namespace

} // namespace Korvale::Tavrine::Tools::LayerCheck::Tests

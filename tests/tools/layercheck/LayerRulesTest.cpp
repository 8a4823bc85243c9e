// Each layer includes its own and the layers under it, never one above it or a sibling scene; tests
// follow the layer they test, every test may use the shared test kit, and only the engine (and the
// launcher's screenshot probes) use the platform libraries.

#include "tools/layercheck/LayerRules.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace Korvale::Tavrine::Tools::LayerCheck::Tests
{

namespace
{

// Pairs a file with one include written in it and states the exact refusal expected, or none. A
// single test body serves both tables: it locates the file's layer, turns the written include into
// the scanner's form and asks the rules for a refusal. The tables differ only in whether the
// refusal is empty, and a last test covers paths that belong to no layer and so never reach that
// question.
struct RuleCase
{
    const char* name;
    const char* file;
    const char* include; // as written after #include
    const char* refusal; // empty when the include is allowed
};

// A failing case is named, not dumped as bytes.
void PrintTo(const RuleCase& c, std::ostream* out)
{
    *out << c.name;
}

class LayerRulesTest : public testing::TestWithParam<RuleCase>
{
};

TEST_P(LayerRulesTest, AllowsOnlyIncludesThatPointDown)
{
    const RuleCase& rule = GetParam();
    // A file that the rules cannot place fails here; otherwise the dereference below would read an
    // empty optional.
    const std::optional<Place> from = LayerRules::Locate(rule.file);
    ASSERT_TRUE(from.has_value());
    const std::string written = rule.include;
    // The first and last characters are the delimiters: <SDL.h> has 7 characters, so the 5 from
    // index 1 give SDL.h, and the leading < marks it as angled. The line number is a filler, since
    // no expected refusal mentions a line.
    const Include include{1, written.substr(1, written.size() - 2), written.front() == '<'};
    // No refusal becomes an empty string, so allowed and refused cases share one comparison. The
    // whole message must match, wording included.
    EXPECT_EQ(LayerRules::Refusal(*from, include).value_or(""), rule.refusal);
}

// The game folder holds two layers: game/general and game/level belong to the model, game/scene to
// the play layer above it. That is why a test under tests/game/scene may use a kit from
// tests/game/level. Layer kits are included by their path from tests/, the shared kit as support/.
INSTANTIATE_TEST_SUITE_P(
    Allowed, LayerRulesTest,
    testing::Values(
        RuleCase{"WithinTheEngine", "engine/core/Task.cpp", "\"engine/render/Camera.h\"", ""},
        RuleCase{"AcrossTheModelsFolders", "game/general/GameRules.cpp", "\"game/level/LevelInfo.h\"", ""},
        RuleCase{"AGeneratedHeaderOfItsOwnFolder", "common/Services.h", "\"common/settings/BuildSettings.h\"",
                 ""},
        RuleCase{"TheLauncherIncludesEveryScene", "app/GameScenes.cpp", "\"intro/IntroScene.h\"", ""},
        RuleCase{"AScenesTestsIncludeALowerTestKit", "tests/game/scene/audio/ShippedLevelAudioTest.cpp",
                 "\"tests/game/level/LevelAudioScene.h\"", ""},
        RuleCase{"AnEngineTestIncludesTheSharedTestKit", "tests/engine/ui/ButtonTest.cpp",
                 "\"support/HeadlessEngine.h\"", ""},
        RuleCase{"TheSharedTestKitIncludesTheLibrary", "tests/support/RecordingAnalytics.h",
                 "\"library/analytics/AnalyticsTracker.h\"", ""},
        RuleCase{"AnEngineTestIncludesSdl", "tests/engine/render/WindowTest.cpp", "<SDL.h>", ""},
        RuleCase{"TheLaunchersProbesIncludeSdl", "tests/app/RenderCheckProbe.cpp", "<SDL_image.h>", ""},
        RuleCase{"AnotherLibraryAboveTheEngine", "menu/MenuController.cpp", "<nlohmann/json.hpp>", ""}),
    [](const auto& info) { return info.param.name; });

// The wording carries the rule that was broken: "above it" for a higher layer, "beside it" for a
// sibling scene, and "test code" when a source includes any kit, even that of its own layer. Angle
// brackets give no way round the layers, as <menu/MenuController.h> shows, and SDL's headers are
// recognised with or without the SDL2/ folder.
INSTANTIATE_TEST_SUITE_P(
    Refused, LayerRulesTest,
    testing::Values(
        RuleCase{"TheEngineIncludesTheLibrary", "engine/scene/Scene.h", "\"library/logging/Logger.h\"",
                 "the engine layer may not include the library layer above it"},
        RuleCase{"ASceneIncludesTheLauncher", "game/scene/GameSceneBuilder.cpp", "\"app/GameScenes.h\"",
                 "the play layer may not include the app layer above it"},
        RuleCase{"ASceneIncludesASibling", "intro/IntroScene.cpp", "<menu/MenuController.h>",
                 "the intro layer may not include the menu layer beside it"},
        RuleCase{"ASceneTestIncludesASiblingScene", "tests/menu/MenuTest.cpp", "\"game/scene/GameScene.h\"",
                 "the menu layer's tests may not include the play layer beside it"},
        RuleCase{"AModelTestIncludesAHigherTestKit", "tests/game/level/LevelTest.cpp",
                 "\"tests/common/persistency/PersistencyTestDoubles.h\"",
                 "the model layer's tests may not include the common layer's test kit above it"},
        RuleCase{"TheSharedTestKitIncludesAModelTestKit", "tests/support/TestClips.h",
                 "\"tests/game/level/TimelineLevels.h\"",
                 "the shared test kit may not include the model layer's test kit above it"},
        RuleCase{"ASourceIncludesItsOwnTestKit", "library/analytics/AnalyticsTracker.cpp",
                 "\"tests/library/analytics/MockAnalyticsTracker.h\"",
                 "the library layer may not include test code"},
        RuleCase{"ASourceIncludesTheSharedTestKit", "engine/core/Task.cpp", "\"support/HeadlessEngine.h\"",
                 "the engine layer may not include test code"},
        RuleCase{"TheLibraryIncludesSdl", "library/scene/Buttons.h", "<SDL2/SDL_events.h>",
                 "the library layer may not include SDL's headers: only the engine uses them"},
        RuleCase{"TheLauncherIncludesSdl", "app/Launcher.cpp", "<SDL.h>",
                 "the app layer may not include SDL's headers: only the engine uses them"},
        RuleCase{"ASceneTestIncludesSdl", "tests/menu/MenuTest.cpp", "<SDL.h>",
                 "the menu layer's tests may not include SDL's headers: only the engine uses them"},
        RuleCase{"TheSharedTestKitIncludesSdl", "tests/support/HeadlessEngine.h", "<SDL.h>",
                 "the shared test kit may not include SDL's headers: only the engine uses them"},
        RuleCase{"CommonIncludesOpenGl", "common/ui/Hud.cpp", "<GL/gl.h>",
                 "the common layer may not include OpenGL's headers: only the engine uses them"},
        RuleCase{"TheModelIncludesFfmpeg", "game/level/LevelLoader.cpp", "<libavcodec/avcodec.h>",
                 "the model layer may not include FFmpeg's headers: only the engine uses them"},
        RuleCase{"ASceneIncludesBullet", "game/scene/planet/Planet.cpp", "<LinearMath/btVector3.h>",
                 "the play layer may not include Bullet's headers: only the engine uses them"}),
    [](const auto& info) { return info.param.name; });

// Being located depends on how the path begins, not on a layer's name somewhere inside it: the
// fixture's menu/MenuScene.h and the generated common/settings/BuildSettings.h both lie deeper in
// other folders and get no place. game/GameMain.cpp gets none either, as it sits directly in game/
// and in neither of its layers' folders.
TEST(LayerRulesTest, FilesOutsideTheLayersAreNotChecked)
{
    for (const char* path : {"tests/tools/ThemeTest.cpp", "tests/fixtures/layers/clean/menu/MenuScene.h",
                             "tests/fuzz/LevelFuzzer.cpp", "tools/levelgen/main.cpp", "bench/BenchMain.cpp",
                             "game/GameMain.cpp", "build/release/generated/common/settings/BuildSettings.h"})
    {
        EXPECT_FALSE(LayerRules::Locate(path).has_value()) << path;
    }
}

} // namespace

} // namespace Korvale::Tavrine::Tools::LayerCheck::Tests

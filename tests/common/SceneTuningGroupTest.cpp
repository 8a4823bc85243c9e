/*
 * Runs the typed readers of SceneTuningGroup over one small shared document, first with values
 * they must accept, then with values they must refuse. Groups are reached from the root by name,
 * and a refusal arrives as a FormatError whose text begins with the dotted path walked so far,
 * such as hud.bar.width. The last test covers a root that is refused before anything is read from
 * it.
 */
#include "common/SceneTuningGroup.h"

#include "engine/resources/ContentJson.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Common
{
namespace
{

using Json = nlohmann::json;

// The screens' tuning: a value outside any group and a group inside a group.
const Json DOCUMENT = Json::parse(R"({
    "font": "fonts/Sans",
    "hud": {"fade": 0, "speed": 0.5, "size": [2, 3], "label": "", "bar": {"width": 10}}
})");

TEST(SceneTuningGroupTest, ReadsTheDocumentAndGroupsInsideGroupsUpToTheirBounds)
{
    const SceneTuningGroup root(DOCUMENT);
    EXPECT_EQ(root.NonEmptyText("font"), "fonts/Sans");
    const SceneTuningGroup hud = root.Group("hud");
    EXPECT_EQ(hud.FloatAtLeast("fade", 0), 0.0F);
    // The bound itself is excluded, so it sits just under the value: 0.5 passes above 0.499, while
    // fade, which is 0, is refused above 0 in the next test.
    EXPECT_EQ(hud.FloatAbove("speed", 0.499F), 0.5F);
    EXPECT_EQ(hud.Vector2Above("size", 1.99F), (Engine::Vector2{2, 3}));
    EXPECT_EQ(hud.Text("label"), "");
    // Both ends of the range are allowed: 10 passes from 10 to 10.
    EXPECT_EQ(hud.Group("bar").Float("width", 10, 10), 10.0F);
    EXPECT_NO_THROW(hud.Known({"fade", "speed", "size", "label", "bar"}));
}

TEST(SceneTuningGroupTest, RefusesABadValueNamingItsFullPath)
{
    struct Case
    {
        // The value read is dropped; a case passes only by throwing.
        std::function<void(const SceneTuningGroup& root)> read;
        const char* message;
    };
    // Known complains of a field that is present but unlisted: given only height, it names width.
    const Case cases[] = {
        {[](const SceneTuningGroup& root) { root.Text("title"); }, "title: is missing"},
        {[](const SceneTuningGroup& root) { root.Group("font"); },
         "font: expected an object, found a string"},
        {[](const SceneTuningGroup& root) { root.Group("hud").Group("bar").Float("height", 0, 1); },
         "hud.bar.height: is missing"},
        {[](const SceneTuningGroup& root) { root.Group("hud").Group("bar").Known({"height"}); },
         "hud.bar.width: unknown field"},
        {[](const SceneTuningGroup& root) { root.Group("hud").Group("bar").Float("width", 0, 1); },
         "hud.bar.width: must be from 0 to 1"},
        {[](const SceneTuningGroup& root) { root.Group("hud").FloatAbove("fade", 0); },
         "hud.fade: must be above 0"},
        {[](const SceneTuningGroup& root) { root.Group("hud").FloatAtLeast("speed", 0.75F); },
         "hud.speed: must be at least 0.75"},
        {[](const SceneTuningGroup& root) { root.Group("hud").Vector2Above("size", 2); },
         "hud.size: components must be above 2"},
        {[](const SceneTuningGroup& root) { root.Group("hud").NonEmptyText("label"); },
         "hud.label: must not be empty"},
    };
    const SceneTuningGroup root(DOCUMENT);
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.message);
        try
        {
            test.read(root);
            // FAIL leaves the test at once, so the cases after an accepted value do not run,
            // whereas a wrong message lets the loop go on.
            FAIL() << "accepted";
        }
        catch (const Engine::ContentJson::FormatError& failure)
        {
            EXPECT_STREQ(failure.what(), test.message);
        }
    }
}

TEST(SceneTuningGroupTest, ADocumentThatIsNotAnObjectIsRefused)
{
    const Json list = Json::parse("[1, 2]");
    try
    {
        // The constructor itself must throw, and with no path walked yet the message has no
        // prefix.
        const SceneTuningGroup root(list);
        FAIL() << "accepted";
    }
    catch (const Engine::ContentJson::FormatError& failure)
    {
        EXPECT_STREQ(failure.what(), "expected an object, found an array");
    }
}

} // namespace
} // namespace Korvale::Tavrine::Common

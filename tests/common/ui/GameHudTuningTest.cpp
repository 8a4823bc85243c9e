/*
 * Checks that the HUD tuning parser accepts the shipped GameHud.json and refuses altered copies of
 * it with an exact message. The broken cases are data: a JSON pointer, a replacement value and the
 * expected text, which one parameterised test applies to a freshly read copy. The rest of the copy
 * stays as shipped, so that file must itself parse, or a case could fail over a field it did not
 * change.
 */
#include "common/ui/GameHudTuning.h"

#include "engine/resources/ContentJson.h"
#include "support/ContentFile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Common::UI
{

namespace
{

using Json = nlohmann::json;

TEST(GameHudTuningTest, ShippedValuesAreReadAndFitTogether)
{
    const GameHudTuning tuning =
        GameHudTuning::Parse(Korvale::Testing::ReadContentFile("scenes/GameHud.json"));
    EXPECT_GT(tuning.hud.overlayDuration, 0.001F);
    EXPECT_FLOAT_EQ(tuning.countdownDuration, 2.5F);
    EXPECT_LT(tuning.finish.effectDistanceFromCamera, tuning.hud.uiPlaneCameraDistance);
    EXPECT_EQ(tuning.labels.paused, "game_paused_text");
    EXPECT_EQ(tuning.defaultAppearance.textColor.a, 1.0F);
}

struct BrokenTuning
{
    const char* pointer;
    Json value;
    const char* message;
};

class GameHudTuningBrokenTest : public ::testing::TestWithParam<BrokenTuning>
{
};

TEST_P(GameHudTuningBrokenTest, NamesTheFieldAndWhatIsWrong)
{
    Json json = Json::parse(Korvale::Testing::ReadContentFile("scenes/GameHud.json"));
    const BrokenTuning& broken = GetParam();
    // A discarded value marks a field to be removed. Null would not do as the marker, because it
    // is a value a JSON file can hold.
    if (broken.value.is_discarded())
    {
        // Erasing needs the enclosing object and the last key: "/finishMenu/betweenStarDelay"
        // becomes "/finishMenu" and "betweenStarDelay".
        json[Json::json_pointer(broken.pointer).parent_pointer()].erase(
            Json::json_pointer(broken.pointer).back());
    }
    else
    {
        // Indexing by pointer creates a key that is absent, which is how "/hud/overlaySpeed" adds
        // an unknown field.
        json[Json::json_pointer(broken.pointer)] = broken.value;
    }
    try
    {
        GameHudTuning::Parse(json.dump());
        // Reached when Parse did not throw.
        FAIL() << "accepted " << broken.pointer;
    }
    catch (const Engine::ContentJson::FormatError& failure)
    {
        EXPECT_STREQ(failure.what(), broken.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GameHudTuningBrokenTest,
    ::testing::Values(BrokenTuning{"/hud/energyFillSpeed", Json(0.0), "hud.energyFillSpeed: must be above 0"},
                      BrokenTuning{"/hud/overlayDuration", Json(-1.0),
                                   "hud.overlayDuration: must be at least 0"},
                      BrokenTuning{"/resumeCountdown/duration", Json(0.0005),
                                   "resumeCountdown.duration: must be above 0.001"},
                      BrokenTuning{"/finishMenu/betweenStarDelay", Json(Json::value_t::discarded),
                                   "finishMenu.betweenStarDelay: is missing"},
                      BrokenTuning{"/finishMenu/effectDistanceFromCamera", Json(5.0),
                                   "finishMenu.effectDistanceFromCamera: must be nearer the camera than "
                                   "hud.uiPlaneCameraDistance"},
                      BrokenTuning{"/canvas/matchWidthOrHeight", Json(1.5),
                                   "canvas.matchWidthOrHeight: must be from 0 to 1"},
                      BrokenTuning{"/labels/win", Json(""), "labels.win: must not be empty"},
                      BrokenTuning{"/progressBar/anchor", Json(2), "progressBar.anchor: must be from 0 to 1"},
                      BrokenTuning{"/hud/overlaySpeed", Json(1.0), "hud.overlaySpeed: unknown field"}));

TEST(GameHudTuningTest, TextThatIsNotJsonIsRefused)
{
    // Malformed text has to surface as the parser's own FormatError, not as the exception type of
    // the JSON library.
    EXPECT_THROW(GameHudTuning::Parse("{ not json"), Engine::ContentJson::FormatError);
}

} // namespace
} // namespace Korvale::Tavrine::Common::UI

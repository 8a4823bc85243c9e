/*
 * Reads the screens' tuning values from JSON text and applies the canvas part to a canvas. Parse
 * wraps the document in a root group, takes a subgroup for each section, and copies the fields
 * through getters that carry the permitted range. The first failure leaves by exception, so a
 * caller gets either a fully read tuning or none.
 */
#include "common/ui/GameHudTuning.h"

#include "common/SceneTuningGroup.h"
#include "engine/resources/ContentJson.h"
#include "engine/ui/Canvas.h"
#include "library/utils/MathUtils.h"

#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Common::UI
{
namespace
{

using Engine::ContentJson;
using Json = nlohmann::json;

} // namespace

// Checks nothing itself: it relies on Parse, or the defaults, for sizes above zero and a match
// value from 0 to 1.
void GameHudTuning::CanvasTuning::ApplyTo(Engine::Canvas& canvas) const
{
    canvas.SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(referenceResolution, matchWidthOrHeight);
    canvas.SetMinimumSize(minimumSize);
}

GameHudTuning GameHudTuning::Parse(std::string_view text)
{
    // The null is the unused parser callback, and false turns exceptions off, so malformed text
    // comes back as a discarded value and is reported below as a FormatError like other bad
    // content.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        throw ContentJson::FormatError("", "is not JSON");
    }
    const SceneTuningGroup root(json);
    // In the root and in each section, the names given to Known are the ones read afterwards, so
    // adding or removing a field means changing both places.
    root.Known({"canvas", "font", "hud", "progressBar", "resumeCountdown", "finishMenu", "labels",
                "defaultAppearance"});
    GameHudTuning tuning;

    const SceneTuningGroup canvas = root.Group("canvas");
    canvas.Known({"referenceResolution", "matchWidthOrHeight", "minimumSize"});
    tuning.canvas.referenceResolution = canvas.Vector2Above("referenceResolution", 0.0F);
    tuning.canvas.matchWidthOrHeight = canvas.Float("matchWidthOrHeight", 0.0F, 1.0F);
    tuning.canvas.minimumSize = canvas.Vector2Above("minimumSize", 0.0F);
    tuning.fontPath = root.NonEmptyText("font");

    const SceneTuningGroup hud = root.Group("hud");
    hud.Known({"overlayDuration", "overlayColor", "uiPlaneCameraDistance", "energyFillSpeed",
               "energyFillMinSpeed"});
    // FloatAtLeast with 0 lets a duration or delay be exactly 0, while FloatAbove, used for speeds
    // and distances, demands more than 0.
    tuning.hud.overlayDuration = hud.FloatAtLeast("overlayDuration", 0.0F);
    tuning.hud.overlayColor = hud.Color("overlayColor");
    tuning.hud.uiPlaneCameraDistance = hud.FloatAbove("uiPlaneCameraDistance", 0.0F);
    tuning.hud.energyFillSpeed = hud.FloatAbove("energyFillSpeed", 0.0F);
    tuning.hud.energyFillMinSpeed = hud.FloatAbove("energyFillMinSpeed", 0.0F);

    const SceneTuningGroup progress = root.Group("progressBar");
    progress.Known({"anchor", "referenceHeightCoef", "partitionAppearanceTime", "partitionDisappearanceTime",
                    "partitionObjectsCapacity"});
    // A whole number that selects an edge, so only 0 and 1 pass.
    tuning.progressBar.anchor = progress.Int("anchor", 0, 1);
    tuning.progressBar.referenceHeightCoef = progress.FloatAbove("referenceHeightCoef", 0.0F);
    tuning.progressBar.partitionAppearanceTime = progress.FloatAtLeast("partitionAppearanceTime", 0.0F);
    tuning.progressBar.partitionDisappearanceTime = progress.FloatAtLeast("partitionDisappearanceTime", 0.0F);
    tuning.progressBar.partitionObjectsCapacity = progress.Int("partitionObjectsCapacity", 1, 4096);

    const SceneTuningGroup countdown = root.Group("resumeCountdown");
    countdown.Known({"duration"});
    // The bound is the threshold and not 0, so a tiny positive duration at or below it is refused
    // too.
    tuning.countdownDuration = countdown.FloatAbove("duration", Library::Utils::MathUtils::ZERO_THRESHOLD);

    const SceneTuningGroup finish = root.Group("finishMenu");
    finish.Known({"starsInitDelay", "betweenStarDelay", "staticStarShowDelay", "tickInitDelay",
                  "staticTickShowDelay", "effectDistanceFromCamera"});
    tuning.finish.starsInitDelay = finish.FloatAtLeast("starsInitDelay", 0.0F);
    tuning.finish.betweenStarDelay = finish.FloatAtLeast("betweenStarDelay", 0.0F);
    tuning.finish.staticStarShowDelay = finish.FloatAtLeast("staticStarShowDelay", 0.0F);
    tuning.finish.tickInitDelay = finish.FloatAtLeast("tickInitDelay", 0.0F);
    tuning.finish.staticTickShowDelay = finish.FloatAtLeast("staticTickShowDelay", 0.0F);
    tuning.finish.effectDistanceFromCamera = finish.FloatAbove("effectDistanceFromCamera", 0.0F);
    // Compares two sections, so it has to come after both are read. Equality fails as well: with
    // the plane at 10, an effect distance of 10 is refused and 9.5 is accepted.
    if (tuning.finish.effectDistanceFromCamera >= tuning.hud.uiPlaneCameraDistance)
    {
        // The path is spelled out in full because this check is made outside any group.
        throw ContentJson::FormatError("finishMenu.effectDistanceFromCamera",
                                       "must be nearer the camera than hud.uiPlaneCameraDistance");
    }

    const SceneTuningGroup labels = root.Group("labels");
    labels.Known({"paused", "loading", "win", "tutorialWin", "loss", "error"});
    // Filled by position, so the order must follow the declaration of LabelKeys. All six are
    // strings, and a swapped pair would still compile and show the wrong label.
    tuning.labels = {labels.NonEmptyText("paused"), labels.NonEmptyText("loading"),
                     labels.NonEmptyText("win"),    labels.NonEmptyText("tutorialWin"),
                     labels.NonEmptyText("loss"),   labels.NonEmptyText("error")};

    const SceneTuningGroup appearance = root.Group("defaultAppearance");
    appearance.Known({"panelColor", "foregroundUIColor", "strokeUIColor", "shadowUIColor", "textColor"});
    tuning.defaultAppearance.panelColor = appearance.Color("panelColor");
    tuning.defaultAppearance.foregroundUIColor = appearance.Color("foregroundUIColor");
    tuning.defaultAppearance.strokeUIColor = appearance.Color("strokeUIColor");
    tuning.defaultAppearance.shadowUIColor = appearance.Color("shadowUIColor");
    tuning.defaultAppearance.textColor = appearance.Color("textColor");
    return tuning;
}

} // namespace Korvale::Tavrine::Common::UI

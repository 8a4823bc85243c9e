#include "menu/MenuSceneTuning.h"

#include "common/SceneTuningGroup.h"
#include "engine/resources/ContentJson.h"
#include "library/utils/MathUtils.h"

#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Menu
{
namespace
{

using Common::SceneTuningGroup;
using Engine::ContentJson;
using Json = nlohmann::json;

} // namespace

MenuSceneTuning MenuSceneTuning::Parse(std::string_view text)
{
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        throw ContentJson::FormatError("", "is not JSON");
    }
    const SceneTuningGroup root(json);
    root.Known({"camera", "controls", "ads", "levelSelection", "overlay", "environment", "buttons"});
    MenuSceneTuning tuning;
    constexpr float ABOVE_ZERO = 2.0F * Library::Utils::MathUtils::ZERO_THRESHOLD;

    const SceneTuningGroup camera = root.Group("camera");
    camera.Known({"fieldOfView", "nearClip", "farClip"});
    tuning.fieldOfView = camera.Float("fieldOfView", 10, 120);
    tuning.nearClip = camera.Float("nearClip", 0.01F, 10);
    tuning.farClip = camera.Float("farClip", tuning.nearClip + 1, 10000);

    const SceneTuningGroup controls = root.Group("controls");
    controls.Known({"dragRelativeThreshold"});
    // Either axis passing its threshold makes a drag, so neither may be zero: every touch would drag.
    tuning.controller.dragRelativeThreshold = controls.Vector2("dragRelativeThreshold", ABOVE_ZERO, 1);

    const SceneTuningGroup ads = root.Group("ads");
    ads.Known({"minimalLevelEndInterstitialAdInterval", "bannerHeight"});
    tuning.controller.minimalLevelEndInterstitialAdInterval =
        ads.Float("minimalLevelEndInterstitialAdInterval", 0, 86400);
    tuning.bannerHeight = ads.Float("bannerHeight", 0, 400);

    const SceneTuningGroup selection = root.Group("levelSelection");
    selection.Known(
        {"levelPack", "listCurve", "listDuration", "relativeStabilizationStart", "holdReleaseRatio"});
    tuning.levelSelection.levelPack = selection.NonEmptyText("levelPack");
    tuning.levelSelection.listCurve = selection.Curve("listCurve");
    tuning.levelSelection.listDuration = selection.Float(
        "listDuration", LevelSelection::LevelSelectionController::MIN_TRANSITION_DURATION, 10);
    tuning.levelSelection.relativeStabilizationStart = selection.Float("relativeStabilizationStart", 0, 1);
    tuning.levelSelection.holdReleaseRatio = selection.Float("holdReleaseRatio", 0, 1);

    const SceneTuningGroup overlay = root.Group("overlay");
    overlay.Known({"color", "overlayDialogAlpha"});
    tuning.overlayColor = overlay.Color("color");
    tuning.overlayDialogAlpha = overlay.Float("overlayDialogAlpha", 0, 1);

    const SceneTuningGroup environment = root.Group("environment");
    environment.Known({"notesDisappearanceDuration"});
    tuning.environment.notesDisappearanceDuration =
        environment.Float("notesDisappearanceDuration", ABOVE_ZERO, 10);

    const SceneTuningGroup buttons = root.Group("buttons");
    buttons.Known({"pressedScaleCoef"});
    tuning.pressedScaleCoef = buttons.Float("pressedScaleCoef", 0.5F, 1);
    return tuning;
}

} // namespace Korvale::Tavrine::Menu

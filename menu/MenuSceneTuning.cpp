/*
 * Turns the scene's JSON text into a MenuSceneTuning, group by group, and gives up with a
 * FormatError at the first fault. Each group names its fields through Known before they are read,
 * and most reads carry the range they accept. Two helpers fill the settings of the scenery and of
 * its note bars, while Parse reads the other groups itself. Some limits come from values read
 * earlier, such as that of farClip from nearClip, so the order of those reads matters. The result
 * is built in a local object, so a failure never hands out a half-filled one.
 */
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

// Used as a lower limit where zero must not pass. Being twice the utility's threshold, it stays
// clear of values that a comparison with that threshold would take for zero.
constexpr float ABOVE_ZERO = 2.0F * Library::Utils::MathUtils::ZERO_THRESHOLD;

void ReadEnvironment(const SceneTuningGroup& group, MenuEnvironmentController::Settings& settings)
{
    // A new field needs its name in this list as well as a read below.
    group.Known({"gradientAnchor", "horizontalGradientRatio", "verticalGradientRatio", "noteBarLifetime",
                 "leftBarReleasePeriod", "rightBarReleasePeriod", "topBarReleasePeriod",
                 "bottomBarReleasePeriod", "noteBaseCamDistance", "noteThrowForce", "maxNoteSideDevAngle",
                 "maxNoteBackDevAngle", "maxNoteFrontDevAngle", "notesAppearanceCurve",
                 "notesDisappearanceCurve", "notesAppearanceDuration", "notesDisappearanceDuration",
                 "randomSeed"});
    using Anchor = Library::Utils::SceneUtils::Anchor;
    // The JSON holds the enum's number. The limits keep the cast inside the enum as long as its
    // values run without a gap from Top to FillProp; an enumerator added outside these two would
    // be refused.
    settings.gradientAnchor = static_cast<Anchor>(
        group.Int("gradientAnchor", static_cast<int>(Anchor::Top), static_cast<int>(Anchor::FillProp)));
    settings.horizontalGradientRatio = group.Float("horizontalGradientRatio", 0, 1);
    settings.verticalGradientRatio = group.Float("verticalGradientRatio", 0, 1);
    settings.noteBarLifetime = group.FloatAbove("noteBarLifetime", 0);
    // 0.001 or less switches an edge off.
    settings.leftBarReleasePeriod = group.FloatAtLeast("leftBarReleasePeriod", 0);
    settings.rightBarReleasePeriod = group.FloatAtLeast("rightBarReleasePeriod", 0);
    settings.topBarReleasePeriod = group.FloatAtLeast("topBarReleasePeriod", 0);
    settings.bottomBarReleasePeriod = group.FloatAtLeast("bottomBarReleasePeriod", 0);
    settings.noteBaseCamDistance = group.FloatAbove("noteBaseCamDistance", 0);
    settings.noteThrowForce = group.FloatAtLeast("noteThrowForce", 0);
    settings.maxNoteSideDevAngle = group.Float("maxNoteSideDevAngle", 0, 180);
    settings.maxNoteBackDevAngle = group.Float("maxNoteBackDevAngle", 0, 90);
    settings.maxNoteFrontDevAngle = group.Float("maxNoteFrontDevAngle", 0, 90);
    settings.notesAppearanceCurve = group.Curve("notesAppearanceCurve");
    settings.notesDisappearanceCurve = group.Curve("notesDisappearanceCurve");
    settings.notesAppearanceDuration = group.Float("notesAppearanceDuration", 0, 10);
    // The appearance may take no time at all, but the disappearance may not: zero is accepted one
    // line up and refused here.
    settings.notesDisappearanceDuration = group.Float("notesDisappearanceDuration", ABOVE_ZERO, 10);
    // Starting at 1 keeps negative numbers away from the cast to unsigned, and the upper end still
    // fits the 32-bit int that is read.
    settings.randomSeed = static_cast<unsigned int>(group.Int("randomSeed", 1, 2147483646));
}

void ReadNoteBar(const SceneTuningGroup& group, MenuEnvironmentBuilder::Settings& settings)
{
    group.Known({"poolCapacity", "scale", "mass", "linearDrag", "angularDrag", "useGravity", "fadeStartZ",
                 "fadeEndZ", "baseOutlineWidth", "outlineScaleBonusMultiplier"});
    settings.noteBarPoolCapacity = group.Int("poolCapacity", 0, 1000);
    settings.noteBarScale = group.Vector3("scale", ABOVE_ZERO, 100);
    settings.noteBarMass = group.FloatAbove("mass", 0);
    settings.noteBarLinearDrag = group.FloatAtLeast("linearDrag", 0);
    settings.noteBarAngularDrag = group.FloatAtLeast("angularDrag", 0);
    settings.noteBarUseGravity = group.Bool("useGravity");
    // From here the values go to the settings nested for the single bar's controller; those above
    // belong to the builder that makes and pools the bars.
    MenuNoteBarController::Settings& bar = settings.noteBar;
    bar.fadeStartZ = group.FloatAtLeast("fadeStartZ", 0);
    // The lower limit builds on fadeStartZ, which must therefore be read first, so the fade never
    // has an empty or reversed span. With a start of 5, an end of 5 is refused and 6 is accepted.
    bar.fadeEndZ = group.FloatAbove("fadeEndZ", bar.fadeStartZ + ABOVE_ZERO);
    bar.baseOutlineWidth = group.FloatAtLeast("baseOutlineWidth", 0);
    bar.outlineScaleBonusMultiplier = group.FloatAtLeast("outlineScaleBonusMultiplier", 0);
}

} // namespace

MenuSceneTuning MenuSceneTuning::Parse(std::string_view text)
{
    // With exceptions turned off, the parser returns a discarded value for bad syntax. It becomes
    // a FormatError below, so callers such as ReadTuning have one error type to catch and not the
    // JSON library's own.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        throw ContentJson::FormatError("", "is not JSON");
    }
    const SceneTuningGroup root(json);
    root.Known(
        {"camera", "controls", "ads", "levelSelection", "overlay", "environment", "noteBar", "buttons"});
    MenuSceneTuning tuning;

    const SceneTuningGroup camera = root.Group("camera");
    camera.Known({"fieldOfView", "nearClip", "farClip"});
    tuning.fieldOfView = camera.Float("fieldOfView", 10, 120);
    tuning.nearClip = camera.Float("nearClip", 0.01F, 10);
    // The lower limit moves with the near plane: a nearClip of 0.3 asks for a farClip of at least
    // 1.3, and the largest nearClip of 10 asks for 11.
    tuning.farClip = camera.Float("farClip", tuning.nearClip + 1, 10000);

    const SceneTuningGroup controls = root.Group("controls");
    controls.Known({"dragRelativeThreshold"});
    // A drag needs both axes past their thresholds; a zero leaves an axis out, but with both at zero
    // every touch would drag.
    tuning.controller.dragRelativeThreshold = controls.Vector2("dragRelativeThreshold", 0, 1);
    // The range check looks at each axis alone, so the pair is checked here. A threshold of (0,
    // 0.1) passes with one axis left out, while (0, 0) is refused, as are two values too small to
    // count as more than zero.
    if (tuning.controller.dragRelativeThreshold.x < ABOVE_ZERO &&
        tuning.controller.dragRelativeThreshold.y < ABOVE_ZERO)
    {
        throw ContentJson::FormatError("controls.dragRelativeThreshold", "is zero along both axes");
    }

    const SceneTuningGroup ads = root.Group("ads");
    ads.Known({"minimalLevelEndInterstitialAdInterval", "bannerHeight"});
    // One JSON group serves two users: the interval goes to the menu controller, the banner's
    // height to the code that lays out the screens.
    tuning.controller.minimalLevelEndInterstitialAdInterval =
        ads.Float("minimalLevelEndInterstitialAdInterval", 0, 86400);
    tuning.bannerHeight = ads.Float("bannerHeight", 0, 400);

    const SceneTuningGroup selection = root.Group("levelSelection");
    selection.Known(
        {"levelPack", "listCurve", "listDuration", "relativeStabilizationStart", "holdReleaseRatio"});
    tuning.levelSelection.levelPack = selection.NonEmptyText("levelPack");
    tuning.levelSelection.listCurve = selection.Curve("listCurve");
    // The lower limit is the controller's own constant, so a change there reaches this check
    // without an edit here.
    tuning.levelSelection.listDuration = selection.Float(
        "listDuration", LevelSelection::LevelSelectionController::MIN_TRANSITION_DURATION, 10);
    tuning.levelSelection.relativeStabilizationStart = selection.Float("relativeStabilizationStart", 0, 1);
    tuning.levelSelection.holdReleaseRatio = selection.Float("holdReleaseRatio", 0, 1);

    const SceneTuningGroup overlay = root.Group("overlay");
    overlay.Known({"color", "overlayDialogAlpha"});
    tuning.overlayColor = overlay.Color("color");
    tuning.overlayDialogAlpha = overlay.Float("overlayDialogAlpha", 0, 1);

    // Both helpers write to the environment builder's settings, the first to the part nested in
    // them for the environment controller.
    ReadEnvironment(root.Group("environment"), tuning.environment.environment);
    ReadNoteBar(root.Group("noteBar"), tuning.environment);

    const SceneTuningGroup buttons = root.Group("buttons");
    buttons.Known({"pressedScaleCoef"});
    // A pressed button may keep its size at 1 or shrink to as little as half of it, but not grow.
    tuning.pressedScaleCoef = buttons.Float("pressedScaleCoef", 0.5F, 1);
    return tuning;
}

} // namespace Korvale::Tavrine::Menu

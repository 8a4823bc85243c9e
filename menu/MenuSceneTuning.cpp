#include "menu/MenuSceneTuning.h"

#include "engine/resources/ContentJson.h"
#include "library/utils/MathUtils.h"

#include <nlohmann/json.hpp>
#include <string>

namespace Korvale::Tavrine::Menu
{
namespace
{

using Engine::ContentJson;
using Json = nlohmann::json;

std::string Bound(float value)
{
    std::string text = std::to_string(value);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.')
    {
        text.pop_back();
    }
    return text;
}

// One object of the document with the path its fields are named by.
class Fields
{
public:
    Fields(const Json& json, std::string objectPath, std::initializer_list<std::string_view> known)
        : object(ContentJson::RequireObject(json, objectPath))
        , path(std::move(objectPath))
    {
        ContentJson::RefuseUnknownFields(object, path, known);
    }

    const Json& Get(std::string_view name) const
    {
        const auto found = object.find(std::string(name));
        if (found == object.end())
        {
            throw ContentJson::FormatError(Path(name), "is missing");
        }
        return *found;
    }
    std::string Path(std::string_view name) const { return ContentJson::Member(path, name); }
    Fields Object(std::string_view name, std::initializer_list<std::string_view> known) const
    {
        return Fields(Get(name), Path(name), known);
    }
    // From `min` to `max`, both included.
    float Float(std::string_view name, float min, float max) const
    {
        const float value = ContentJson::ReadFloat(Get(name), Path(name));
        if (!(value >= min && value <= max))
        {
            throw ContentJson::FormatError(Path(name), "must be from " + Bound(min) + " to " + Bound(max));
        }
        return value;
    }
    Engine::Vector2 Vector2(std::string_view name, float min, float max) const
    {
        const Engine::Vector2 value = ContentJson::ReadVector2(Get(name), Path(name));
        for (const float component : {value.x, value.y})
        {
            if (!(component >= min && component <= max))
            {
                throw ContentJson::FormatError(Path(name),
                                               "components must be from " + Bound(min) + " to " + Bound(max));
            }
        }
        return value;
    }
    Engine::Color Color(std::string_view name) const { return ContentJson::ReadColor(Get(name), Path(name)); }
    Engine::AnimationCurve Curve(std::string_view name) const
    {
        return ContentJson::ReadAnimationCurve(Get(name), Path(name));
    }
    std::string Text(std::string_view name) const
    {
        std::string value = ContentJson::ReadString(Get(name), Path(name));
        if (value.empty())
        {
            throw ContentJson::FormatError(Path(name), "cannot be empty");
        }
        return value;
    }

private:
    const Json& object;
    std::string path;
};

} // namespace

MenuSceneTuning MenuSceneTuning::Parse(std::string_view text)
{
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        throw ContentJson::FormatError("", "is not JSON");
    }
    const Fields root(json, "",
                      {"camera", "controls", "ads", "levelSelection", "overlay", "environment", "buttons"});
    MenuSceneTuning tuning;
    constexpr float ABOVE_ZERO = 2.0F * Library::Utils::MathUtils::ZERO_THRESHOLD;

    const Fields camera = root.Object("camera", {"fieldOfView", "nearClip", "farClip"});
    tuning.fieldOfView = camera.Float("fieldOfView", 10, 120);
    tuning.nearClip = camera.Float("nearClip", 0.01F, 10);
    tuning.farClip = camera.Float("farClip", tuning.nearClip + 1, 10000);

    const Fields controls = root.Object("controls", {"dragRelativeThreshold"});
    // Either axis passing its threshold makes a drag, so neither may be zero: every touch would drag.
    tuning.controller.dragRelativeThreshold = controls.Vector2("dragRelativeThreshold", ABOVE_ZERO, 1);

    const Fields ads = root.Object("ads", {"minimalLevelEndInterstitialAdInterval", "bannerHeight"});
    tuning.controller.minimalLevelEndInterstitialAdInterval =
        ads.Float("minimalLevelEndInterstitialAdInterval", 0, 86400);
    tuning.bannerHeight = ads.Float("bannerHeight", 0, 400);

    const Fields selection =
        root.Object("levelSelection", {"levelPack", "listCurve", "listDuration", "relativeStabilizationStart",
                                       "holdReleaseRatio"});
    tuning.levelSelection.levelPack = selection.Text("levelPack");
    tuning.levelSelection.listCurve = selection.Curve("listCurve");
    tuning.levelSelection.listDuration = selection.Float(
        "listDuration", LevelSelection::LevelSelectionController::MIN_TRANSITION_DURATION, 10);
    tuning.levelSelection.relativeStabilizationStart = selection.Float("relativeStabilizationStart", 0, 1);
    tuning.levelSelection.holdReleaseRatio = selection.Float("holdReleaseRatio", 0, 1);

    const Fields overlay = root.Object("overlay", {"color", "overlayDialogAlpha"});
    tuning.overlayColor = overlay.Color("color");
    tuning.overlayDialogAlpha = overlay.Float("overlayDialogAlpha", 0, 1);

    const Fields environment = root.Object("environment", {"notesDisappearanceDuration"});
    tuning.environment.notesDisappearanceDuration =
        environment.Float("notesDisappearanceDuration", ABOVE_ZERO, 10);

    const Fields buttons = root.Object("buttons", {"pressedScaleCoef"});
    tuning.pressedScaleCoef = buttons.Float("pressedScaleCoef", 0.5F, 1);
    return tuning;
}

} // namespace Korvale::Tavrine::Menu

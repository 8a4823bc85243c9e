#include "common/ui/GameHudTuning.h"

#include "engine/resources/ContentJson.h"
#include "library/utils/MathUtils.h"

#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Common::UI
{
namespace
{

using Engine::ContentJson;
using Json = nlohmann::json;

// A bound as written in the content: 0.001, not 0.001000.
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

    // At least `min`, or above it when `exclusive`.
    float Float(std::string_view name, float min, bool exclusive) const
    {
        const float value = ContentJson::ReadFloat(Get(name), Path(name));
        if (exclusive ? !(value > min) : !(value >= min))
        {
            throw ContentJson::FormatError(
                Path(name), std::string(exclusive ? "has to be above " : "cannot be below ") + Bound(min));
        }
        return value;
    }
    Engine::Color Color(std::string_view name) const { return ContentJson::ReadColor(Get(name), Path(name)); }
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

GameHudTuning GameHudTuning::Parse(std::string_view text)
{
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded())
    {
        throw ContentJson::FormatError("", "is not JSON");
    }
    const Fields root(
        json, "", {"canvas", "font", "hud", "resumeCountdown", "finishMenu", "labels", "defaultAppearance"});
    GameHudTuning tuning;

    const Fields canvas = root.Object("canvas", {"referenceResolution", "matchWidthOrHeight"});
    tuning.canvas.referenceResolution =
        ContentJson::ReadVector2(canvas.Get("referenceResolution"), canvas.Path("referenceResolution"));
    if (!(tuning.canvas.referenceResolution.x > 0.0F) || !(tuning.canvas.referenceResolution.y > 0.0F))
    {
        throw ContentJson::FormatError(canvas.Path("referenceResolution"),
                                       "has to be above 0 in both directions");
    }
    tuning.canvas.matchWidthOrHeight = canvas.Float("matchWidthOrHeight", 0.0F, false);
    if (tuning.canvas.matchWidthOrHeight > 1.0F)
    {
        throw ContentJson::FormatError(canvas.Path("matchWidthOrHeight"), "cannot be above 1");
    }
    tuning.fontPath = root.Text("font");

    const Fields hud = root.Object("hud", {"overlayDuration", "overlayColor", "uiPlaneCameraDistance",
                                           "energyFillSpeed", "energyFillMinSpeed"});
    tuning.hud.overlayDuration = hud.Float("overlayDuration", 0.0F, false);
    tuning.hud.overlayColor = hud.Color("overlayColor");
    tuning.hud.uiPlaneCameraDistance = hud.Float("uiPlaneCameraDistance", 0.0F, true);
    tuning.hud.energyFillSpeed = hud.Float("energyFillSpeed", 0.0F, true);
    tuning.hud.energyFillMinSpeed = hud.Float("energyFillMinSpeed", 0.0F, true);

    const Fields countdown = root.Object("resumeCountdown", {"duration"});
    tuning.countdownDuration = countdown.Float("duration", Library::Utils::MathUtils::ZERO_THRESHOLD, true);

    const Fields finish =
        root.Object("finishMenu", {"starsInitDelay", "betweenStarDelay", "staticStarShowDelay",
                                   "tickInitDelay", "staticTickShowDelay", "effectDistanceFromCamera"});
    tuning.finish.starsInitDelay = finish.Float("starsInitDelay", 0.0F, false);
    tuning.finish.betweenStarDelay = finish.Float("betweenStarDelay", 0.0F, false);
    tuning.finish.staticStarShowDelay = finish.Float("staticStarShowDelay", 0.0F, false);
    tuning.finish.tickInitDelay = finish.Float("tickInitDelay", 0.0F, false);
    tuning.finish.staticTickShowDelay = finish.Float("staticTickShowDelay", 0.0F, false);
    tuning.finish.effectDistanceFromCamera = finish.Float("effectDistanceFromCamera", 0.0F, true);
    if (tuning.finish.effectDistanceFromCamera >= tuning.hud.uiPlaneCameraDistance)
    {
        throw ContentJson::FormatError(finish.Path("effectDistanceFromCamera"),
                                       "has to be nearer the camera than hud.uiPlaneCameraDistance");
    }

    const Fields labels = root.Object("labels", {"paused", "loading", "win", "tutorialWin", "loss", "error"});
    tuning.labels = {labels.Text("paused"),      labels.Text("loading"), labels.Text("win"),
                     labels.Text("tutorialWin"), labels.Text("loss"),    labels.Text("error")};

    const Fields appearance =
        root.Object("defaultAppearance",
                    {"panelColor", "foregroundUIColor", "strokeUIColor", "shadowUIColor", "textColor"});
    tuning.defaultAppearance.panelColor = appearance.Color("panelColor");
    tuning.defaultAppearance.foregroundUIColor = appearance.Color("foregroundUIColor");
    tuning.defaultAppearance.strokeUIColor = appearance.Color("strokeUIColor");
    tuning.defaultAppearance.shadowUIColor = appearance.Color("shadowUIColor");
    tuning.defaultAppearance.textColor = appearance.Color("textColor");
    return tuning;
}

} // namespace Korvale::Tavrine::Common::UI

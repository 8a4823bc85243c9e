/*
 * Builds the loading scene from a JSON tuning asset and sets its start-up sequence going.
 * ReadTuning turns the asset into a LoadingTuning or throws; Build then makes the camera and two
 * screens from it and hands the screens, the services and the sequence's values to a
 * LoadingSceneController. Tuning and font are loaded before the first object is created, so a
 * missing one leaves the scene untouched. The order at the end of Build matters: the controller's
 * constructor brings localization up, only then can the loading text be looked up, and Start comes
 * last.
 */
#include "loading/LoadingSceneBuilder.h"

#include "common/SceneTuningGroup.h"
#include "common/Services.h"
#include "common/localization/LocalizationManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "library/scene/ui/CanvasController.h"
#include "loading/LoadingSceneController.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Korvale::Tavrine::Loading
{

using Library::Scene::UI::CanvasController;
namespace
{

// Holds one read of the tuning asset. ReadTuning assigns each field, so the defaults here do not
// outlive a successful read.
struct LoadingTuning
{
    Engine::Color clearColor;
    float minAdvancedLoadingTime = 0.0F;
    float analyticsStartupTimeLimit = 5.0F;
    std::string menuMusicClip;
    Engine::Vector2 referenceResolution;
    std::string fontPath;
    std::string title;
    float titleFontSize = 0.0F;
    Engine::Color titleColor;
    std::string loadingTextKey;
    float loadingFontSize = 0.0F;
    Engine::Color loadingTextColor;
};

LoadingTuning ReadTuning(Engine::ResourceManager& resources)
{
    const auto asset = resources.Load<Engine::TextAsset>(LoadingSceneBuilder::TUNING_PATH);
    if (!asset)
    {
        throw std::runtime_error(std::string("The tuning values '") + LoadingSceneBuilder::TUNING_PATH +
                                 "' are missing.");
    }
    // Parsing with exceptions switched off gives a discarded value for malformed text, which is
    // not an object either, so a truncated file and a valid array such as [1] end in the same
    // error below.
    const nlohmann::json document = nlohmann::json::parse(asset->text, nullptr, false);
    if (!document.is_object())
    {
        throw std::runtime_error(std::string("The tuning values '") + LoadingSceneBuilder::TUNING_PATH +
                                 "' are not a JSON object.");
    }
    Engine::ContentJson::RefuseUnknownFields(document, "", {"sequence", "screens"});
    LoadingTuning tuning;
    const Common::SceneTuningGroup sequence(document, "sequence");
    // The names listed for a group are the same ones read from it below; a new value needs both
    // its name here and its read.
    sequence.Known({"minAdvancedLoadingTime", "analyticsStartupTimeLimit", "menuMusicClip"});
    // Zero is within the bounds and means no least time: the controller then has no remainder to
    // wait for.
    tuning.minAdvancedLoadingTime = sequence.Float("minAdvancedLoadingTime", 0.0F, 30.0F);
    tuning.analyticsStartupTimeLimit = sequence.Float("analyticsStartupTimeLimit", 0.1F, 60.0F);
    tuning.menuMusicClip = sequence.NonEmptyText("menuMusicClip");
    const Common::SceneTuningGroup screens(document, "screens");
    screens.Known({"clearColor", "referenceResolution", "font", "title", "titleFontSize", "titleColor",
                   "loadingTextKey", "loadingFontSize", "loadingTextColor"});
    tuning.clearColor = screens.Color("clearColor");
    tuning.referenceResolution = screens.Vector2("referenceResolution", 1.0F, 16384.0F);
    tuning.fontPath = screens.Text("font");
    tuning.title = screens.Text("title");
    tuning.titleFontSize = screens.Float("titleFontSize", 1.0F, 512.0F);
    tuning.titleColor = screens.Color("titleColor");
    tuning.loadingTextKey = screens.Text("loadingTextKey");
    tuning.loadingFontSize = screens.Float("loadingFontSize", 1.0F, 512.0F);
    tuning.loadingTextColor = screens.Color("loadingTextColor");
    return tuning;
}

Engine::Text& AddText(Engine::SceneObject& parent, const char* name,
                      const std::shared_ptr<const Engine::Font>& font, const std::string& label,
                      float fontSize, Engine::Color color, Engine::Vector2 position,
                      const LoadingTuning& tuning)
{
    auto& text = parent.CreateChild(name).AddComponent<Engine::Text>();
    // The box spans the full reference width and twice the font size: at a reference width of 1080
    // and size 64 it is 1080 by 128, centred on the position.
    text.SetCenteredRect(position, {tuning.referenceResolution.x, fontSize * 2.0F});
    text.SetFont(font);
    text.SetFontSize(fontSize);
    text.SetColor(color);
    text.SetText(label);
    text.SetRaycastTarget(false);
    return text;
}

// Puts the canvas and its controller on one object, so Build reaches the parent for a screen's
// texts through the returned controller's Owner().
Library::Scene::UI::CanvasController& AddScreen(Engine::Scene& scene, const char* name,
                                                const LoadingTuning& tuning, int sortingOrder)
{
    Engine::SceneObject& object = scene.CreateObject(name);
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(tuning.referenceResolution);
    canvas.SetSortingOrder(sortingOrder);
    return object.AddComponent<Library::Scene::UI::CanvasController>();
}

} // namespace

void LoadingSceneBuilder::Build(Engine::Scene& scene, Common::Services& services)
{
    Engine::EngineContext& context = scene.Context();
    const LoadingTuning tuning = ReadTuning(context.resources);
    const auto font = context.resources.Load<Engine::Font>(tuning.fontPath);
    if (!font)
    {
        throw std::runtime_error("The loading screens' font '" + tuning.fontPath + "' is missing.");
    }

    auto& camera = scene.CreateObject("Main Camera").AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(tuning.clearColor);

    auto& loadingCanvas = AddScreen(scene, "LoadingCanvas", tuning, 0);
    AddText(loadingCanvas.Owner(), "Title", font, tuning.title, tuning.titleFontSize, tuning.titleColor,
            {0, 0}, tuning);
    auto& advancedLoadingCanvas = AddScreen(scene, "AdvancedLoadingCanvas", tuning, 1);
    // Title and message sit on either side of the centre. With sizes 64 and 32 the title's box is
    // centred at 64 and covers 0 to 128, and the message's is centred at -32 and covers -64 to 0,
    // so the two meet but do not overlap.
    AddText(advancedLoadingCanvas.Owner(), "Title", font, tuning.title, tuning.titleFontSize,
            tuning.titleColor, {0, tuning.titleFontSize}, tuning);
    // Filled once localization is up, which the controller brings up as it is created.
    Engine::Text& loadingText =
        AddText(advancedLoadingCanvas.Owner(), "LoadingText", font, "", tuning.loadingFontSize,
                tuning.loadingTextColor, {0, -tuning.loadingFontSize}, tuning);

    // The controller keeps its own copy of this struct, so the local may go at the end of Build;
    // the services and canvas controllers it points to must stay alive while the controller uses
    // them.
    LoadingSceneController::Wiring wiring;
    wiring.services = &services;
    wiring.loadingCanvas = &loadingCanvas;
    wiring.advancedLoadingCanvas = &advancedLoadingCanvas;
    wiring.minAdvancedLoadingTime = tuning.minAdvancedLoadingTime;
    wiring.analyticsStartupTimeLimit = tuning.analyticsStartupTimeLimit;
    wiring.menuMusicClip = tuning.menuMusicClip;
    auto& controller = scene.CreateObject("Loading").AddComponent<LoadingSceneController>(context, wiring);
    loadingText.SetText(services.LocalizationManager().GetLocalizedText(tuning.loadingTextKey));
    scene.SetFrameUpdater(&controller);
    controller.Start();
}

} // namespace Korvale::Tavrine::Loading

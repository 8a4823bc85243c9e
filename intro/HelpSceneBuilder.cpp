/*
 * Builds the help scene in code: reads the tuning file for the background colour and the text
 * keys, creates the camera and the canvas, and adds one panel per harder mode with its title,
 * drawing and text. Along the way it fills the controller's wiring with the pieces to be coloured
 * or switched. All three panels are built whatever the chosen mode; the controller, added and
 * started last, leaves just one of them visible.
 */
#include "intro/HelpSceneBuilder.h"

#include "common/SceneTuningGroup.h"
#include "common/Services.h"
#include "common/ui/HudShapes.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "intro/HelpCanvasController.h"
#include "intro/HelpPanelPictures.h"
#include "intro/IntroScreenKit.h"
#include "library/scene/ui/ImageButtonController.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Korvale::Tavrine::TutorialIntro
{

using Engine::Vector2;
using Game::General::GameMode;

namespace
{

// Laid out in the middle 540 x 540 units that every screen shape shows.
constexpr Vector2 PANEL_POSITION{0, 36};
constexpr Vector2 PANEL_SIZE{500, 420};
// Offsets from the panel's middle. The parts stack without overlap: the title takes y 136 to 184,
// the picture 7 to 117 and the text -185 to -15, in a panel that reaches from -210 to 210.
constexpr float TITLE_Y = 160.0F;
constexpr float TITLE_FONT_SIZE = 34.0F;
constexpr float PICTURE_Y = 62.0F;
constexpr float TEXT_Y = -100.0F;
constexpr Vector2 TEXT_SIZE{440, 170};
constexpr float TEXT_FONT_SIZE = 22.0F;
// The button covers y -262 to -190. That is 16 units below the panel, whose lower edge is at 36 -
// 210 = -174, and still inside the 540 unit area, which ends at -270.
constexpr Vector2 START_POSITION{0, -226};
constexpr float START_DIAMETER = 72.0F;
constexpr int ICON_SIZE = 128;

// Localization keys, not the words themselves: AddPanel turns them into texts through the kit.
struct PanelKeys
{
    std::string title;
    std::string text;
};

struct HelpTuning
{
    Engine::Color clearColor;
    PanelKeys nonSustained;
    PanelKeys blindNotSustained;
    PanelKeys perfect;
};

PanelKeys ReadKeys(const Common::SceneTuningGroup& group)
{
    group.Known({"titleKey", "textKey"});
    return {group.NonEmptyText("titleKey"), group.NonEmptyText("textKey")};
}

HelpTuning ReadTuning(Engine::ResourceManager& resources)
{
    const auto asset = resources.Load<Engine::TextAsset>(HelpSceneBuilder::TUNING_PATH);
    if (!asset)
    {
        throw std::runtime_error(std::string("The tuning values '") + HelpSceneBuilder::TUNING_PATH +
                                 "' are missing.");
    }
    // With exceptions switched off, malformed text gives a discarded value, which is not an object
    // either. Broken JSON and a valid file holding, say, an array therefore end in the same
    // failure below.
    const nlohmann::json document = nlohmann::json::parse(asset->text, nullptr, false);
    if (!document.is_object())
    {
        throw std::runtime_error(std::string("The tuning values '") + HelpSceneBuilder::TUNING_PATH +
                                 "' are not a JSON object.");
    }
    Engine::ContentJson::RefuseUnknownFields(document, "",
                                             {"clearColor", "nonSustained", "blindNotSustained", "perfect"});
    HelpTuning tuning;
    tuning.clearColor = Common::SceneTuningGroup(document).Color("clearColor");
    tuning.nonSustained = ReadKeys(Common::SceneTuningGroup(document, "nonSustained"));
    tuning.blindNotSustained = ReadKeys(Common::SceneTuningGroup(document, "blindNotSustained"));
    tuning.perfect = ReadKeys(Common::SceneTuningGroup(document, "perfect"));
    return tuning;
}

// Title, drawing and text are children of the panel's object, so the controller shows or hides a
// whole panel by switching that one object. The texts and drawings also go into `wiring` for
// colouring; the returned panel is left for the caller to store under its mode.
Engine::Image& AddPanel(Engine::SceneObject& root, const char* name, const IntroScreenKit& kit,
                        const IntroScreenKit::TexturePtr& plate, const PanelKeys& keys, GameMode mode,
                        HelpCanvasController::Wiring& wiring)
{
    Engine::Image& panel = IntroScreenKit::AddImage(root, name, plate, PANEL_POSITION, PANEL_SIZE);
    Engine::SceneObject& object = panel.Owner();
    wiring.texts.push_back(
        &kit.AddText(object, "Title", kit.Localized(keys.title), TITLE_FONT_SIZE, {0, TITLE_Y}, {440, 48}));
    HelpPanelPictures::Build(object, kit, mode, {0, PICTURE_Y}, wiring.pictures);
    wiring.texts.push_back(
        &kit.AddText(object, "Text", kit.Localized(keys.text), TEXT_FONT_SIZE, {0, TEXT_Y}, TEXT_SIZE));
    return panel;
}

} // namespace

void HelpSceneBuilder::Build(Engine::Scene& scene, Common::Services& services)
{
    // The screen's texts need localization, which a scene opened directly brings up here.
    services.VerifyInitialization();
    Engine::EngineContext& context = scene.Context();
    // Read before this function creates its first object, so bad tuning values stop the build with
    // nothing half made.
    const HelpTuning tuning = ReadTuning(context.resources);
    const IntroScreenKit kit(context.resources, services);

    auto& camera = scene.CreateObject("Main Camera").AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(tuning.clearColor);

    Engine::SceneObject& root = scene.CreateObject("HelpCanvas");
    kit.AddCanvas(root, 0);
    HelpCanvasController::Wiring wiring;
    wiring.services = &services;
    wiring.uiMaterial = kit.Hud().ReferenceUiMaterial();
    wiring.overlayPanel = &IntroScreenKit::AddStretched(root, "OverlayPanel", kit.Hud().Pictures().panel);

    // One plate and one outline serve all three panels, which share the same size.
    const auto plate = Common::UI::HudShapes::Panel(256, 216, 28);
    const auto outline = Common::UI::HudShapes::PanelOutline(256, 216, 28, 3);
    wiring.nonSustainedHelpPanel = &AddPanel(root, "NonSustainedHelpPanel", kit, plate, tuning.nonSustained,
                                             GameMode::NotSustained, wiring);
    wiring.blindSustainedHelpPanel = &AddPanel(root, "BlindSustainedHelpPanel", kit, plate,
                                               tuning.blindNotSustained, GameMode::BlindNotSustained, wiring);
    wiring.perfectHelpPanel =
        &AddPanel(root, "PerfectHelpPanel", kit, plate, tuning.perfect, GameMode::Perfect, wiring);
    // Runs after the panels exist, as it reaches them through the wiring. Listed among the
    // pictures, the outlines take the level's foreground colour like the drawings do.
    for (Engine::Image* panel :
         {wiring.nonSustainedHelpPanel, wiring.blindSustainedHelpPanel, wiring.perfectHelpPanel})
    {
        wiring.pictures.push_back(&IntroScreenKit::AddStretched(panel->Owner(), "Outline", outline));
    }

    auto& button =
        kit.AddRoundButton(root, "StartButton",
                           Common::UI::HudShapes::SymbolIcon(ICON_SIZE, Common::UI::HudShapes::Symbol::Play),
                           START_POSITION, START_DIAMETER);
    wiring.startButton = &button;

    // The wiring must be complete here: the constructor refuses a missing pointer, and after the
    // move the local copy is no longer to be used.
    auto& controller = root.AddComponent<HelpCanvasController>(context, std::move(wiring));
    // Needed for the back key, which the controller polls in its frame update.
    scene.SetFrameUpdater(&controller);
    // Comes last because Start colours what the wiring lists and hides the panels of the other
    // modes, so every piece has to exist by now.
    controller.Start();
}

} // namespace Korvale::Tavrine::TutorialIntro

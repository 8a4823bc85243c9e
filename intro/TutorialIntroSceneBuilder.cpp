/*
 * Turns the tuning values into a finished intro screen. Build reads and checks them, creates the
 * camera and the canvas with its parts, and gathers pointers to those parts in the controller's
 * wiring. The controller comes last, because its constructor refuses missing parts, and Build
 * itself registers it for frame updates and starts it. The scene owns the parts, while the
 * services, video module and texture factory are only pointed to.
 */
#include "intro/TutorialIntroSceneBuilder.h"

#include "common/SceneTuningGroup.h"
#include "common/Services.h"
#include "common/ui/HudShapes.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/EngineContext.h"
#include "engine/render/Camera.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "intro/IntroScreenKit.h"
#include "intro/TutorialIntroCanvasController.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace Korvale::Tavrine::TutorialIntro
{

namespace
{

// Laid out in the middle 540 x 540 units that every screen shape shows: the portrait video above,
// the continue button with its label below.
constexpr Engine::Vector2 VIDEO_POSITION{0, 40};
// Centred at 40, the video spans from 240 down to -160, which leaves 26 units above the continue
// button, whose top edge is at -222 + 36 = -186.
constexpr float VIDEO_HEIGHT = 400.0F;
constexpr Engine::Vector2 CONTINUE_POSITION{0, -222};
constexpr float CONTINUE_DIAMETER = 72.0F;
constexpr int ICON_SIZE = 128;

struct IntroTuning
{
    std::string introVideoResPath;
    int videoRenderTextureWidth = 0;
    int videoRenderTextureHeight = 0;
    Engine::Color clearColor;
    Engine::Color backgroundColor;
    Engine::Color buttonColor;
    Engine::Color iconColor;
    Engine::Color textColor;
    std::string continueTextKey;
};

// Either returns a complete set of values or throws, so a mistake in the tuning file shows when
// the scene is built and not as a half-configured screen.
IntroTuning ReadTuning(Engine::ResourceManager& resources)
{
    const auto asset = resources.Load<Engine::TextAsset>(TutorialIntroSceneBuilder::TUNING_PATH);
    if (!asset)
    {
        throw std::runtime_error(std::string("The tuning values '") + TutorialIntroSceneBuilder::TUNING_PATH +
                                 "' are missing.");
    }
    // With exceptions turned off, broken JSON gives a discarded value, which is not an object
    // either, so the one check below covers both cases.
    const nlohmann::json document = nlohmann::json::parse(asset->text, nullptr, false);
    if (!document.is_object())
    {
        throw std::runtime_error(std::string("The tuning values '") + TutorialIntroSceneBuilder::TUNING_PATH +
                                 "' are not a JSON object.");
    }
    // Unknown names are refused here for the top level and by Known for each group, so a misspelt
    // field is reported instead of being ignored.
    Engine::ContentJson::RefuseUnknownFields(document, "", {"video", "screen"});
    IntroTuning tuning;
    const Common::SceneTuningGroup video(document, "video");
    video.Known({"introVideoResPath", "videoRenderTextureWidth", "videoRenderTextureHeight"});
    tuning.introVideoResPath = video.Text("introVideoResPath");
    // The lower limit of 1 also keeps the aspect ratio in Build from dividing by zero.
    tuning.videoRenderTextureWidth = video.Int("videoRenderTextureWidth", 1, 4096);
    tuning.videoRenderTextureHeight = video.Int("videoRenderTextureHeight", 1, 4096);
    const Common::SceneTuningGroup screen(document, "screen");
    screen.Known(
        {"clearColor", "backgroundColor", "buttonColor", "iconColor", "textColor", "continueTextKey"});
    tuning.clearColor = screen.Color("clearColor");
    tuning.backgroundColor = screen.Color("backgroundColor");
    tuning.buttonColor = screen.Color("buttonColor");
    tuning.iconColor = screen.Color("iconColor");
    tuning.textColor = screen.Color("textColor");
    tuning.continueTextKey = screen.NonEmptyText("continueTextKey");
    return tuning;
}

} // namespace

void TutorialIntroSceneBuilder::Build(Engine::Scene& scene, const Options& options)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(options.services, "services");
    // The screen's texts need localization, which a scene opened directly brings up here.
    options.services->VerifyInitialization();
    Engine::EngineContext& context = scene.Context();
    // Values and kit are loaded before the first object is created, so a failure in either leaves
    // nothing of this screen in the scene.
    const IntroTuning tuning = ReadTuning(context.resources);
    const IntroScreenKit kit(context.resources, *options.services);

    auto& camera = scene.CreateObject("Main Camera").AddComponent<Engine::Camera>();
    camera.SetBackgroundColor(tuning.clearColor);

    Engine::SceneObject& root = scene.CreateObject("TutorialIntroCanvas");
    kit.AddCanvas(root, 0);
    TutorialIntroCanvasController::Wiring wiring;
    wiring.services = options.services;
    wiring.panel = &IntroScreenKit::AddStretched(root, "Panel", kit.Hud().Pictures().panel);
    wiring.panel->SetColor(tuning.backgroundColor);

    // The height is fixed and the width follows the texture's shape: 720 x 1280 gives 0.5625, so
    // the image is 225 x 400 units. Without the casts, integer division would make a portrait
    // ratio 0.
    const float aspect = static_cast<float>(tuning.videoRenderTextureWidth) /
                         static_cast<float>(tuning.videoRenderTextureHeight);
    // No texture yet: the controller sets it when playback begins and keeps the image transparent
    // until then.
    Engine::Image& video = IntroScreenKit::AddImage(root, "IntroVideo", nullptr, VIDEO_POSITION,
                                                    {VIDEO_HEIGHT * aspect, VIDEO_HEIGHT});
    wiring.introVideoRawImage = &video;
    // On the canvas's own object, ahead of the controller that plays through it: a closing scene
    // destroys an object's children before it and its components in reverse order, so the source
    // outlives the controller, which stops the video's sound as it goes.
    wiring.videoAudioSource = &root.AddComponent<Engine::AudioSource>(context.audio);

    auto& button = kit.AddRoundButton(
        root, "ContinueButton",
        Common::UI::HudShapes::SymbolIcon(ICON_SIZE, Common::UI::HudShapes::Symbol::Forward),
        CONTINUE_POSITION, CONTINUE_DIAMETER);
    // The plate's image sits on the button's own object and the icon's on a child, so each is
    // coloured separately.
    button.Owner().GetComponent<Engine::Image>()->SetColor(tuning.buttonColor);
    button.Owner()
        .FindChild(Library::Scene::UI::ImageButtonController::BUTTON_IMAGE_TAG)
        ->GetComponent<Engine::Image>()
        ->SetColor(tuning.iconColor);
    wiring.resumeButton = &button;
    // The offset counts from the button's centre: -36 - 20 = -56. At 32 units high, the label's
    // top edge is at -40, 4 units under the plate.
    Engine::Text& label = kit.AddText(button.Owner(), "Label", kit.Localized(tuning.continueTextKey), 24.0F,
                                      {0, -CONTINUE_DIAMETER * 0.5F - 20.0F}, {360, 32});
    label.SetColor(tuning.textColor);

    // Both may be null: the controller then uses its own texture factory, or shows no video.
    wiring.renderTextures = options.renderTextures;
    wiring.videoModule = options.videoModule;
    wiring.videoRenderTextureWidth = tuning.videoRenderTextureWidth;
    wiring.videoRenderTextureHeight = tuning.videoRenderTextureHeight;
    wiring.introVideoResPath = tuning.introVideoResPath;
    wiring.waitForDecoder = options.waitForDecoder;

    // The controller copies the wiring, so the local may end with this method, but the parts it
    // points to must stay in the scene as long as the controller does.
    auto& controller = root.AddComponent<TutorialIntroCanvasController>(context, wiring);
    scene.SetFrameUpdater(&controller);
    // Runs within Build, so the image is already hidden and the video requested before the first
    // frame update.
    controller.Start();
}

} // namespace Korvale::Tavrine::TutorialIntro

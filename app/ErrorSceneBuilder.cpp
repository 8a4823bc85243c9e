/*
 * Builds the screen that carries a scene's failure message: a camera first, then a canvas with one
 * text stretched over it. The launcher registers it with the last failure and opens it only in
 * runs that do not end on such a failure.
 */
#include "app/ErrorSceneBuilder.h"

#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "library/utils/UISceneUtils.h"

namespace Korvale::Tavrine::App
{
namespace
{

constexpr Engine::Color BACKGROUND{0.08F, 0.05F, 0.06F, 1.0F};
constexpr Engine::Vector2 REFERENCE_RESOLUTION{1280.0F, 720.0F};
// In the canvas's reference units, not screen pixels: 1100 of the 1280 leaves 180 units of the
// width free of text.
constexpr float MESSAGE_WIDTH = 1100.0F;

} // namespace

void ErrorSceneBuilder::Build(Engine::Scene& scene, const std::string& message)
{
    scene.CreateObject("Main Camera").AddComponent<Engine::Camera>().SetBackgroundColor(BACKGROUND);
    const auto font = scene.Context().resources.Load<Engine::Font>(FONT_PATH);
    if (!font)
    {
        // The camera already exists here, so returning leaves a plain coloured screen. Throwing
        // instead would make the error scene itself a scene that fails to build, and the launcher
        // does not open it again for its own failure.
        return;
    }
    Engine::SceneObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Engine::Canvas>();
    canvas.SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(REFERENCE_RESOLUTION);
    auto& text = canvasObject.CreateChild("Message").AddComponent<Engine::Text>();
    text.SetStretched();
    text.SetFont(font);
    text.SetFontSize(28);
    text.SetRaycastTarget(false);
    Library::Utils::UISceneUtils::WrapToWidth(text, message, MESSAGE_WIDTH);
}

} // namespace Korvale::Tavrine::App

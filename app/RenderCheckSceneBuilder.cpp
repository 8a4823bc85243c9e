/*
 * Builds a scene that shows features of the renderer and the interface side by side, and lists the
 * screenshot places and colours that prove each was drawn. Build and Probes read the same header
 * constants for the world objects, so moving one there moves its probe too. The widgets' pixel
 * places are written out in both methods and have to be changed together. After Build, a
 * controller set as the scene's frame updater feeds the interface its input and swings the trail.
 * That controller is added last because it refers to objects made before it.
 */
#include "app/RenderCheckSceneBuilder.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiEventSystem.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace Korvale::Tavrine::App
{
namespace
{

using namespace Korvale::Engine;

// Seconds for one swing of the trail there and back.
constexpr float TRAIL_PERIOD = 1.0F;

// Steps the scene: the touches reach the buttons, the trail's object swings.
class RenderCheckSceneController final : public Component, public IFrameUpdater
{
public:
    // The event system and the trail's transform are kept by reference, so both must exist for as
    // long as the scene is stepped.
    RenderCheckSceneController(UiEventSystem& uiEvents, Transform& trailHead,
                               std::shared_ptr<RenderTexture> target)
        : events(uiEvents)
        , trail(trailHead)
        , renderTarget(std::move(target))
    {
    }

    void PerformFrameUpdate() override
    {
        events.PerformUpdate();
        const float time = Owner().OwningScene().Context().clock.TimeSinceSceneLoad();
        // At 0.25 s the sine is 1 and the trail's head is at x = 1.5; at 0.75 s it is at x = -1.5.
        // At time 0 it is at TRAIL_AT, where Build places it.
        const float swing = std::sin(2.0F * std::numbers::pi_v<float> * time / TRAIL_PERIOD);
        trail.SetLocalPosition(
            {RenderCheckSceneBuilder::TRAIL_AT.x + RenderCheckSceneBuilder::TRAIL_SWING * swing,
             RenderCheckSceneBuilder::TRAIL_AT.y, RenderCheckSceneBuilder::PLANE_DISTANCE});
    }

private:
    UiEventSystem& events;
    Transform& trail;
    // Not read here: it holds a share of the render target, since the camera drawing into it gets
    // only a raw pointer.
    std::shared_ptr<RenderTexture> renderTarget;
};

// Puts a place at the depth ScreenX and ScreenY are worked out for. They also count on the main
// camera keeping its default position and FIELD_OF_VIEW; changing either moves the objects away
// from their probes.
Vector3 OnPlane(Vector2 at)
{
    return {at.x, at.y, RenderCheckSceneBuilder::PLANE_DISTANCE};
}

// A widget anchored at the canvas's lower left corner, centred on `centre` pixels from there.
template <class T> T& AddWidget(SceneObject& parent, const char* name, Vector2 centre, Vector2 size)
{
    auto& widget = parent.CreateChild(name).AddComponent<T>();
    // With both anchors on one corner there is nothing to stretch between, so the size delta is
    // the widget's whole size.
    widget.SetAnchors({0, 0}, {0, 0});
    widget.SetAnchoredPosition(centre);
    widget.SetSizeDelta(size);
    return widget;
}

} // namespace

// The table is made on the first call and shared afterwards. The array's size has to follow the
// entries: one too many does not compile, while one too few leaves an entry whose feature is null.
const std::array<RenderCheckSceneBuilder::Probe, 12>& RenderCheckSceneBuilder::Probes()
{
    // World places go through ScreenX and ScreenY: the shared mesh at (-7, 2.5) lands near pixel
    // (203, 516). The filled image spans x = 100 to 400 and is half full, so 175 lies in its
    // filled half and 325 in its empty one. The button's probe is 10 pixels right of and 8 above
    // its lower left corner, away from the label in the middle.
    static const std::array<Probe, 12> probes{{
        {"background", 640.0F, 300.0F, BACKGROUND},
        {"mesh with the shared material", ScreenX(SHARED_MESH_AT.x), ScreenY(SHARED_MESH_AT.y), SHARED_MESH},
        {"mesh with an overridden colour", ScreenX(OVERRIDDEN_MESH_AT.x), ScreenY(OVERRIDDEN_MESH_AT.y),
         OVERRIDDEN_MESH},
        {"sprite", ScreenX(SPRITE_AT.x), ScreenY(SPRITE_AT.y), SPRITE},
        {"trail", ScreenX(TRAIL_AT.x), ScreenY(TRAIL_AT.y), TRAIL},
        {"particle stream", ScreenX(PARTICLES_AT.x), ScreenY(PARTICLES_AT.y), PARTICLES},
        {"single emitted particle", ScreenX(SINGLE_PARTICLE_AT.x), ScreenY(SINGLE_PARTICLE_AT.y),
         SINGLE_PARTICLE},
        {"filled part of the image", 175.0F, 70.0F, FILLED_IMAGE},
        {"empty part of the image", 325.0F, 70.0F, BACKGROUND},
        {"image showing a render target", 640.0F, 100.0F, RENDER_TARGET},
        {"button", 1010.0F, 48.0F, BUTTON},
        {"text", 640.0F, 640.0F, TEXT, 400.0F, 100.0F},
    }};
    return probes;
}

void RenderCheckSceneBuilder::Build(Scene& scene)
{
    // Loaded before any object is created, so a missing font ends the build with the scene still
    // untouched.
    const auto font = scene.Context().resources.Load<Font>(FONT_PATH);
    if (!font)
    {
        throw std::runtime_error(std::string("The font '") + FONT_PATH + "' is missing.");
    }

    auto& camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera.SetFieldOfView(FIELD_OF_VIEW);
    camera.SetBackgroundColor(BACKGROUND);

    auto& light = scene.CreateObject("Light").AddComponent<Light>();
    // The light's 0.75 and the ambient 0.25 add up to 1, in keeping with probes that expect the
    // meshes in their plain material colours.
    light.SetIntensity(0.75F);
    scene.CreateObject("Render Settings")
        .AddComponent<RenderSettings>()
        .SetAmbientColor({0.25F, 0.25F, 0.25F, 1});

    // Two meshes share one lit material; the second overrides its colour.
    const auto quad = Mesh::CreateQuad();
    const auto shared = std::make_shared<Material>("Shared", "Lit");
    shared->Properties().SetColor("_Color", SHARED_MESH);
    for (const bool overridden : {false, true})
    {
        SceneObject& object = scene.CreateObject(overridden ? "Overridden Mesh" : "Shared Mesh");
        object.GetTransform().SetLocalPosition(OnPlane(overridden ? OVERRIDDEN_MESH_AT : SHARED_MESH_AT));
        object.GetTransform().SetLocalScale({2, 2, 1});
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.SetMesh(quad);
        renderer.SetMaterial(shared);
        if (overridden)
        {
            // The override belongs to this renderer alone. Setting the colour on the shared
            // material instead would recolour both meshes.
            MaterialPropertyBlock block;
            block.SetColor("_Color", OVERRIDDEN_MESH);
            renderer.SetPropertyBlock(block);
        }
    }

    SceneObject& spriteObject = scene.CreateObject("Sprite");
    spriteObject.GetTransform().SetLocalPosition(OnPlane(SPRITE_AT));
    auto& sprite = spriteObject.AddComponent<SpriteRenderer>();
    // The texture is given no picture; the probe expects the tint set below.
    sprite.SetSprite(std::make_shared<Texture>(150, 150));
    sprite.SetColor(SPRITE);

    SceneObject& trailObject = scene.CreateObject("Trail");
    trailObject.GetTransform().SetLocalPosition(OnPlane(TRAIL_AT));
    auto& trail = trailObject.AddComponent<TrailRenderer>();
    // Two seconds is twice TRAIL_PERIOD, so the line still covers the middle of the swing, where
    // the probe looks, while the head is out at either end.
    trail.SetTime(2.0F);
    trail.SetWidth(0.5F);
    trail.SetMinVertexDistance(0.02F);
    trail.SetColorGradient(Gradient({{0, TRAIL}}, {{0, 1}}));

    SceneObject& streamObject = scene.CreateObject("Particle Stream");
    streamObject.GetTransform().SetLocalPosition(OnPlane(PARTICLES_AT));
    auto& stream = streamObject.AddComponent<ParticleSystem>();
    stream.SetStartColor(PARTICLES);
    // Without a speed the particles gather around the probed place instead of drifting off it.
    stream.SetStartSpeed(0.0F);
    stream.SetStartSize(1.2F);
    stream.SetEmissionRate(20.0F);

    auto& single = scene.CreateObject("Single Particles").AddComponent<ParticleSystem>();
    // No stream here: the one particle comes from the Emit call below. With no velocity and a
    // lifetime of a billion seconds it is still in place whenever the screenshot is taken.
    single.SetEmissionRate(0.0F);
    ParticleSystem::EmitParams emit;
    emit.position = OnPlane(SINGLE_PARTICLE_AT);
    emit.color = SINGLE_PARTICLE;
    emit.velocity = Vector3{};
    emit.size = 1.2F;
    emit.lifetime = 1e9F;
    single.Emit(emit);

    // A second camera draws into a render target that an image of the interface shows.
    auto target = std::make_shared<RenderTexture>(128, 128);
    SceneObject& targetCameraObject = scene.CreateObject("Render Target Camera");
    // A thousand units below the other objects, so the target holds just this camera's background
    // colour, which the image's probe expects.
    targetCameraObject.GetTransform().SetLocalPosition({0, -1000, 0});
    auto& targetCamera = targetCameraObject.AddComponent<Camera>();
    targetCamera.SetTargetTexture(target.get());
    targetCamera.SetBackgroundColor(RENDER_TARGET);
    targetCamera.SetDepth(-1.0F);

    SceneObject& canvasObject = scene.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<Canvas>();
    canvas.SetScaleMode(CanvasScaleMode::ScaleWithScreenSize);
    // At the reference size one canvas unit is one pixel, which lets the widget places below be
    // compared directly with the probes.
    canvas.SetReferenceResolution({SCREEN_WIDTH, SCREEN_HEIGHT});

    auto& filled = AddWidget<Image>(canvasObject, "Filled Image", {250, 70}, {300, 60});
    filled.SetColor(FILLED_IMAGE);
    filled.SetType(ImageType::Filled);
    filled.SetFillMethod(FillMethod::Horizontal);
    filled.SetFillAmount(0.5F);
    filled.SetRaycastTarget(false);

    auto& targetImage = AddWidget<Image>(canvasObject, "Render Target Image", {640, 100}, {200, 120});
    targetImage.SetTexture(target);
    targetImage.SetRaycastTarget(false);

    auto& buttonImage = AddWidget<Image>(canvasObject, "Button", {1100, 80}, {200, 80});
    auto& button = buttonImage.Owner().AddComponent<Button>();
    Button::ColorBlock colors;
    colors.normal = BUTTON;
    colors.pressed = {BUTTON.r * 0.7F, BUTTON.g * 0.7F, BUTTON.b * 0.7F, 1};
    button.SetColors(colors);
    button.SetTargetGraphic(&buttonImage);
    // Clicks switch between half and full: 0.5 becomes 1, then 0.5 again. Once full, the image
    // also covers the probe for its empty part. The listener holds the image by reference, so the
    // image must not be removed before the button.
    button.AddClickListener([&filled] { filled.SetFillAmount(filled.FillAmount() < 1.0F ? 1.0F : 0.5F); });
    auto& label = buttonImage.Owner().CreateChild("Label").AddComponent<Text>();
    label.SetStretched();
    label.SetFont(font);
    label.SetFontSize(32);
    label.SetText("Press");
    // The label is stretched over the button, so it stays out of the hit test and leaves the touch
    // to the button's image.
    label.SetRaycastTarget(false);

    auto& title = canvasObject.CreateChild("Title").AddComponent<Text>();
    title.SetAnchors({0.5F, 1}, {0.5F, 1});
    // 80 below the top edge of 720 gives y = 640, the centre of the text probe's rectangle.
    title.SetAnchoredPosition({0, -80});
    title.SetSizeDelta({700, 100});
    title.SetFont(font);
    title.SetFontSize(80);
    title.SetColor(TEXT);
    title.SetText("Render check");
    title.SetRaycastTarget(false);

    // The rectangle is 240 by 360 and reaches from y = 140 to 500, clear of the button, whose top
    // is at 120.
    auto& glyph = AddWidget<Text>(canvasObject, "Large Glyph", LARGE_GLYPH_AT,
                                  {LARGE_GLYPH_SIZE, LARGE_GLYPH_SIZE * 1.5F});
    glyph.SetFont(font);
    glyph.SetFontSize(LARGE_GLYPH_SIZE);
    glyph.SetColor(TEXT);
    glyph.SetText("I");
    glyph.SetRaycastTarget(false);

    SceneObject& controllerObject = scene.CreateObject("Render Check");
    auto& events = controllerObject.AddComponent<UiEventSystem>();
    auto& controller =
        controllerObject.AddComponent<RenderCheckSceneController>(events, trailObject.GetTransform(), target);
    scene.SetFrameUpdater(&controller);
}

} // namespace Korvale::Tavrine::App

/*
 * Assembles the tutorial's objects under one root: the canvas first, then three pairs of hand and
 * ring, the text with its panel, and last the controllers. AddHand makes each pair from pictures
 * that are drawn once and shared. The pointers to the finished components are gathered in a wiring
 * record, which is how TutorialController gets hold of them. The hands and rings are only created
 * here; they still need their Initialize before they can be updated.
 */
#include "game/scene/tutorial/TutorialLayerBuilder.h"

#include "common/ui/HudShapes.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/scene/tutorial/InitialTutorialController.h"
#include "game/scene/tutorial/TutorialHandImage.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Korvale::Tavrine::Game::Scene::Tutorial
{
namespace
{

using Engine::Image;
using Engine::SceneObject;
using Engine::Vector2;

constexpr int HAND_PICTURE_SIZE = 256;
constexpr int RING_PICTURE_SIZE = 128;
constexpr float TEXT_PADDING = 16.0F;

// A white ring on a transparent ground, so that the image's colour alone decides how it looks.
std::shared_ptr<Engine::Texture> CreateRing(int size)
{
    auto texture = std::make_shared<Engine::Texture>(size, size, Engine::Color{1, 1, 1, 0});
    const float half = static_cast<float>(size) / 2.0F;
    for (int y = 0; y < size; ++y)
    {
        for (int x = 0; x < size; ++x)
        {
            const float dx = (static_cast<float>(x) + 0.5F - half) / half;
            const float dy = (static_cast<float>(y) + 0.5F - half) / half;
            // Negative within 0.08 of the radius 0.85, so the ring spans 0.77 to 0.93 of the half
            // width. Multiplied by half, it becomes a distance in pixels: at size 128 the line is
            // about 10 pixels thick, with an edge one pixel soft.
            const float band = std::abs(std::sqrt(dx * dx + dy * dy) - 0.85F) - 0.08F;
            texture->SetPixel(x, y, {1, 1, 1, std::clamp(0.5F - band * half, 0.0F, 1.0F)});
        }
    }
    return texture;
}

Image& AddPicture(SceneObject& parent, const std::string& name,
                  const std::shared_ptr<Engine::Texture>& picture, Vector2 anchor, Vector2 pivot, float size,
                  Engine::Color color, const std::shared_ptr<Engine::Material>& material)
{
    auto& image = parent.CreateChild(name).AddComponent<Image>();
    // Both anchors are the same point, so the size delta below is the picture's full size and does
    // not stretch with the screen.
    image.SetAnchors(anchor, anchor);
    image.SetPivot(pivot);
    image.SetAnchoredPosition({0, 0});
    image.SetSizeDelta({size, size});
    image.SetTexture(picture);
    image.SetColor(color);
    // The pictures lie over the play area and must not take the touches meant for what is below
    // them.
    image.SetRaycastTarget(false);
    // Without a material the image keeps the one it has.
    if (material)
    {
        image.SetMaterial(material);
    }
    return image;
}

// Borrowed pointers: the components belong to their scene objects, so the record is good only
// while those exist.
struct BuiltHand
{
    TutorialHandController* hand = nullptr;
    TutorialHandTouchCircleController* circle = nullptr;
};

BuiltHand AddHand(SceneObject& root, const char* name, Vector2 fingertip,
                  const TutorialLayerBuilder::Settings& settings,
                  const std::shared_ptr<Engine::Texture>& handPicture,
                  const std::shared_ptr<Engine::Texture>& ring,
                  const std::shared_ptr<Engine::Material>& material)
{
    // The ring is a sibling of the hand, not its child, so the hand's turning does not tilt it and
    // the ring's scaling does not resize the hand.
    Image& circle = AddPicture(root, std::string(name) + "TouchCircle", ring, fingertip, {0.5F, 0.5F},
                               settings.circleSize, settings.circleColor, material);
    // The pivot puts the drawn fingertip, not the picture's middle, on the anchor where the ring
    // is centred. At 150 units the picture reaches 60 to the left of that point, 90 to the right
    // and 145.5 down.
    Image& hand = AddPicture(root, name, handPicture, fingertip, TutorialHandImage::FINGERTIP,
                             settings.handSize, settings.handColor, material);
    return {&hand.Owner().AddComponent<TutorialHandController>(settings.hand, &hand),
            &circle.Owner().AddComponent<TutorialHandTouchCircleController>(settings.circle, &circle)};
}

} // namespace

TutorialController& TutorialLayerBuilder::Build(SceneObject& root, const Settings& settings,
                                                const Parts& parts)
{
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetScaleMode(Engine::CanvasScaleMode::ScaleWithScreenSize);
    canvas.SetReferenceResolution(settings.referenceResolution, settings.matchWidthOrHeight);
    canvas.SetSortingOrder(TUTORIAL_SORTING_ORDER);

    // Drawing works pixel by pixel, so the three hands share one copy of each picture.
    const auto handPicture = TutorialHandImage::Create(HAND_PICTURE_SIZE);
    const auto ring = CreateRing(RING_PICTURE_SIZE);
    const BuiltHand left =
        AddHand(root, LEFT_HAND_NAME, settings.leftFingertip, settings, handPicture, ring, parts.uiMaterial);
    const BuiltHand right = AddHand(root, RIGHT_HAND_NAME, settings.rightFingertip, settings, handPicture,
                                    ring, parts.uiMaterial);
    const BuiltHand diamond = AddHand(root, DIAMOND_HAND_NAME, settings.diamondFingertip, settings,
                                      handPicture, ring, parts.uiMaterial);

    auto& background = root.CreateChild(std::string(TEXT_NAME) + "Background").AddComponent<Image>();
    background.SetAnchors(settings.textAnchor, settings.textAnchor);
    background.SetAnchoredPosition(settings.textOffset);
    // The padding counts twice in the width and once in the height: text of 480 by 130 gets a
    // panel of 512 by 146.
    background.SetSizeDelta({settings.textSize.x + 2.0F * TEXT_PADDING, settings.textSize.y + TEXT_PADDING});
    background.SetTexture(Common::UI::HudShapes::Panel(128, 64, 24));
    background.SetColor(settings.textBackgroundColor);
    background.SetRaycastTarget(false);

    auto& text = root.CreateChild(TEXT_NAME).AddComponent<Engine::Text>();
    text.SetAnchors(settings.textAnchor, settings.textAnchor);
    text.SetAnchoredPosition(settings.textOffset);
    text.SetSizeDelta(settings.textSize);
    text.SetFontSize(settings.textFontSize);
    text.SetColor(settings.textColor);
    text.SetRaycastTarget(false);
    // The text component exists with or without a font, so the wiring below can point to it in
    // either case.
    if (parts.font)
    {
        text.SetFont(parts.font);
    }
    if (parts.uiMaterial)
    {
        text.SetMaterial(parts.uiMaterial);
    }

    // The pointers from parts are passed on as given, without a check here, so a null one reaches
    // TutorialController.
    TutorialController::Wiring wiring;
    wiring.planetController = parts.planetController;
    wiring.tutorialDiamondsEmitter = parts.tutorialDiamondsEmitter;
    wiring.leftHand = left.hand;
    wiring.rightHand = right.hand;
    wiring.diamondHand = diamond.hand;
    wiring.leftHandTouchCircle = left.circle;
    wiring.rightHandTouchCircle = right.circle;
    wiring.diamondHandTouchCircle = diamond.circle;
    wiring.tutorialText = &text;
    wiring.tutorialTextBackground = &background;
    wiring.localization = parts.localization;
    root.AddComponent<InitialTutorialController>();
    // The root owns the returned controller, so the reference must not outlive it.
    return root.AddComponent<TutorialController>(settings.tutorial, wiring);
}

} // namespace Korvale::Tavrine::Game::Scene::Tutorial

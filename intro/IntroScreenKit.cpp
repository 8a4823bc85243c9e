/*
 * Assembles the canvas, pictures, labels and round buttons of the screens before a game. The
 * canvas goes on the caller's root object, and the other parts become new children of the parent
 * they are given. The shared look (canvas scaling, font, plate picture) comes from the kit loaded
 * in the constructor, so the methods that need none of it are static. The returned references let
 * the caller colour the parts afterwards.
 */
#include "intro/IntroScreenKit.h"

#include "common/Services.h"
#include "common/localization/LocalizationManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/scene/ui/CustomButton.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/UISceneUtils.h"

namespace Korvale::Tavrine::TutorialIntro
{

namespace
{
constexpr float PRESSED_SCALE_COEF = 0.92F;
}

// The texts must be built before the kit, which is loaded with them; members are initialized in
// their declared order, so that order has to stay.
IntroScreenKit::IntroScreenKit(Engine::ResourceManager& resources, Common::Services& services)
    : texts(services.LocalizationManager())
    , hud(Common::UI::HudKit::Load(resources, texts))
{
}

void IntroScreenKit::AddCanvas(Engine::SceneObject& root, int sortingOrder) const
{
    auto& canvas = root.AddComponent<Engine::Canvas>();
    hud.Tuning().canvas.ApplyTo(canvas);
    canvas.SetSortingOrder(sortingOrder);
}

Engine::Image& IntroScreenKit::AddImage(Engine::SceneObject& parent, const char* name,
                                        const TexturePtr& picture, Engine::Vector2 position,
                                        Engine::Vector2 size)
{
    // The picture may be null, as for the intro video, whose texture the controller sets when
    // playback begins.
    auto& image = parent.CreateChild(name).AddComponent<Engine::Image>();
    image.SetCenteredRect(position, size);
    image.SetTexture(picture);
    image.SetRaycastTarget(false);
    return image;
}

Engine::Image& IntroScreenKit::AddStretched(Engine::SceneObject& parent, const char* name,
                                            const TexturePtr& picture)
{
    auto& image = parent.CreateChild(name).AddComponent<Engine::Image>();
    image.SetStretched();
    image.SetTexture(picture);
    image.SetRaycastTarget(false);
    return image;
}

Engine::Text& IntroScreenKit::AddText(Engine::SceneObject& parent, const char* name, const std::string& label,
                                      float fontSize, Engine::Vector2 position, Engine::Vector2 size) const
{
    auto& text = parent.CreateChild(name).AddComponent<Engine::Text>();
    text.SetCenteredRect(position, size);
    text.SetFont(hud.Font());
    text.SetFontSize(fontSize);
    text.SetRaycastTarget(false);
    // The font and its size are set first because they decide how much of the label fits in a
    // line.
    Library::Utils::UISceneUtils::WrapToWidth(text, label, size.x);
    return text;
}

Library::Scene::UI::ImageButtonController&
IntroScreenKit::AddRoundButton(Engine::SceneObject& parent, const char* name, const TexturePtr& icon,
                               Engine::Vector2 position, float diameter) const
{
    using Library::Scene::UI::ImageButtonController;
    Engine::SceneObject& object = parent.CreateChild(name);
    auto& back = object.AddComponent<Engine::Image>();
    back.SetCenteredRect(position, {diameter, diameter});
    back.SetTexture(hud.Pictures().disc);
    object.AddComponent<Library::Scene::UI::CustomButton>().SetPressedScaleCoef(PRESSED_SCALE_COEF);
    // The icon child has the tag as its name, and the scene builder finds it by that name to
    // colour it apart from the plate.
    AddStretched(object, ImageButtonController::BUTTON_IMAGE_TAG, icon);
    return object.AddComponent<ImageButtonController>();
}

} // namespace Korvale::Tavrine::TutorialIntro

/*
 * Makes one control of two parts: the image button on the same object, which handles clicks and
 * the disabled flag, and a play image among the object's children, which is switched and tinted
 * here. Initialize finds both and must run before the rest, since the calls go through
 * ImageButton, which throws while the button is unknown.
 */
#include "menu/PlayButtonController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Menu
{

using Library::Scene::UI::ImageButtonController;

void PlayButtonController::Initialize()
{
    imageButton = Owner().GetComponent<ImageButtonController>();
    Engine::SceneObject* play = Owner().FindChild(PLAY_IMAGE_TAG);
    playImage = play != nullptr ? play->GetComponent<Engine::Image>() : nullptr;
    // Both lookups finish before this test, so a missing child and a child without an image end in
    // the same failure.
    if (imageButton == nullptr || playImage == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Play button " + Owner().Name() +
                                                        " has no image button or play image.");
    }
    imageButton->Initialize();
}

bool PlayButtonController::Disabled() const
{
    return ImageButton().Disabled();
}

void PlayButtonController::SetDisabled(bool value)
{
    ImageButton().SetDisabled(value);
    playImage->SetEnabled(!value);
}

void PlayButtonController::UpdateColors(Engine::Color backColor, Engine::Color frontColor)
{
    // Fetched first, so that a call before Initialize throws here and never reaches the null
    // playImage below.
    ImageButtonController& button = ImageButton();
    // The fore image is optional: without one, only the play image is tinted.
    if (button.ForeImage() != nullptr)
    {
        button.ForeImage()->SetColor(backColor);
    }
    playImage->SetColor(frontColor);
}

ImageButtonController& PlayButtonController::ImageButton() const
{
    if (imageButton == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Play button " + Owner().Name() +
                                                        " is not initialized.");
    }
    return *imageButton;
}

Library::Utils::Event<>& PlayButtonController::Clicked()
{
    return ImageButton().Clicked();
}

} // namespace Korvale::Tavrine::Menu

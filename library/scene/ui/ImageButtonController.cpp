/*
 * Ties a button and the images around it into one control. Initialize looks up the parts on the
 * owner, attaches a listener that passes clicks on to the clicked event, and gathers the images
 * below the owner. The other methods work on those cached pointers, so Initialize has to come
 * first; Button() enforces that for the calls that go through it. The list of images is a
 * snapshot: one added later is left out until Initialize runs again.
 */
#include "library/scene/ui/ImageButtonController.h"

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "library/scene/ui/CustomButton.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Scene::UI
{
namespace
{

using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

// Walks depth first and also descends through children that have no image. The object passed in is
// not tested itself, which keeps the owner's back image out of the list. The first tagged image
// met becomes foreImage; it stays null when no name matches.
void CollectImages(Engine::SceneObject& object, std::vector<Engine::Image*>& images,
                   Engine::Image*& foreImage)
{
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        Engine::SceneObject& child = object.Child(i);
        if (auto* image = child.GetComponent<Engine::Image>())
        {
            images.push_back(image);
            if (foreImage == nullptr && child.Name() == ImageButtonController::BUTTON_IMAGE_TAG)
            {
                foreImage = image;
            }
        }
        CollectImages(child, images, foreImage);
    }
}

} // namespace

ImageButtonController::~ImageButtonController()
{
    if (button != nullptr)
    {
        button->RemoveClickListener(clickToken);
    }
}

void ImageButtonController::Initialize()
{
    auto* found = Owner().GetComponent<CustomButton>();
    backImage = Owner().GetComponent<Engine::Image>();
    if (found == nullptr || backImage == nullptr)
    {
        throw InvalidOperationException("Unable to initialize image button " + Owner().Name() +
                                        " - its button or back image is missing.");
    }
    // Without this, a second Initialize that finds the same button would leave two listeners, and
    // one click would raise the event twice.
    if (button != nullptr)
    {
        button->RemoveClickListener(clickToken);
    }
    button = found;
    button->SetTargetGraphic(backImage);
    button->Initialize();
    button->SetScalePressed(true);
    clickToken = button->AddClickListener([this] { clicked.Raise(); });
    // Both are reset because CollectImages appends to the list and keeps a foreImage that is
    // already set.
    images.clear();
    foreImage = nullptr;
    CollectImages(Owner(), images, foreImage);
}

void ImageButtonController::SetDisabled(bool value)
{
    // Fetched first so that an uninitialized controller throws before the flag changes or
    // backImage is dereferenced.
    CustomButton& target = Button();
    disabled = value;
    backImage->SetEnabled(!disabled);
    for (Engine::Image* image : images)
    {
        image->SetEnabled(!disabled);
    }
    // Replaces whatever SetInteractable set before: SetDisabled(false) makes the button
    // interactable again.
    target.SetInteractable(!disabled);
}

bool ImageButtonController::Interactable() const
{
    return Button().IsInteractable();
}

void ImageButtonController::SetInteractable(bool value)
{
    Button().SetInteractable(value);
}

void ImageButtonController::UpdateMaterial(std::shared_ptr<Engine::Material> material)
{
    ExceptionUtils::AssertArgumentNotNull(material, "material");
    backImage->SetMaterial(std::move(material));
}

void ImageButtonController::UpdateForeColor(Engine::Color color)
{
    for (Engine::Image* image : images)
    {
        image->SetColor(color);
    }
}

CustomButton& ImageButtonController::Button() const
{
    if (button == nullptr)
    {
        throw InvalidOperationException("Image button " + Owner().Name() + " is not initialized.");
    }
    return *button;
}

} // namespace Korvale::Library::Scene::UI

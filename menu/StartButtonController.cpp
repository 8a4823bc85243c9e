/*
 * Shows one of three states on an image button by switching its icon, a lock and a badge. The
 * state is kept here and the disabled flag in the image button; SetCurrentState and SetDisabled
 * each change one of them and then call UpdateAccordingToState, which works out the pictures from
 * both. Initialize must come first, since it finds the button and images. It does not apply the
 * state itself, so one of those calls must follow for the pictures to match.
 */
#include "menu/StartButtonController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Menu
{
namespace
{

// Searches depth first: each child is tested, then everything under it, then the next child. The
// starting object is not tested itself. With several matches the first in this order wins, so one
// nested under the first child comes before a direct second child.
Engine::Image* FindTagged(Engine::SceneObject& object, const std::string& tag)
{
    for (std::size_t i = 0; i < object.ChildCount(); ++i)
    {
        Engine::SceneObject& child = object.Child(i);
        if (child.Name() == tag)
        {
            // A matching name without an image is not a result; the search goes on below that
            // child and then among its siblings.
            if (auto* image = child.GetComponent<Engine::Image>())
            {
                return image;
            }
        }
        if (Engine::Image* found = FindTagged(child, tag))
        {
            return found;
        }
    }
    return nullptr;
}

} // namespace

using Library::Scene::UI::ImageButtonController;

void StartButtonController::Initialize()
{
    imageButton = Owner().GetComponent<ImageButtonController>();
    if (imageButton == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Start button " + Owner().Name() +
                                                        " has no image button.");
    }
    imageButton->Initialize();
    lockImage = FindTagged(Owner(), LOCK_IMAGE_TAG);
    badgeImage = FindTagged(Owner(), BADGE_IMAGE_TAG);
    if (lockImage == nullptr || badgeImage == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Start button " + Owner().Name() +
                                                        " has no lock or badge image.");
    }
}

void StartButtonController::SetCurrentState(State value)
{
    // Stored before the update, which returns early on a disabled button, so the new state is not
    // lost.
    state = value;
    UpdateAccordingToState();
}

void StartButtonController::UpdateAccordingToState()
{
    ImageButtonController& button = ImageButton();
    // Switching images on here would make parts of a hidden button visible. Setting Locked on a
    // disabled button therefore only stores it, and the lock appears after SetDisabled(false).
    if (button.Disabled())
    {
        return;
    }
    Engine::Image* foreImage = button.ForeImage();
    switch (state)
    {
    // The two open states differ only in the badge, so they share one branch.
    case State::Completed:
    case State::Available:
        button.SetInteractable(true);
        lockImage->SetEnabled(false);
        if (foreImage != nullptr)
        {
            foreImage->SetEnabled(true);
        }
        // Set in both cases, because the badge may still be on from an earlier Completed state or
        // from the button showing all its images.
        badgeImage->SetEnabled(state == State::Completed);
        return;
    case State::Locked:
        // Each part is set again and not assumed from the previous state, so a change from any
        // state to Locked gives the same result.
        button.SetInteractable(false);
        lockImage->SetEnabled(true);
        if (foreImage != nullptr)
        {
            foreImage->SetEnabled(false);
        }
        badgeImage->SetEnabled(false);
        return;
    }
}

bool StartButtonController::Disabled() const
{
    return ImageButton().Disabled();
}

void StartButtonController::SetDisabled(bool value)
{
    // The image button shows or hides every image under it, the lock and badge with the rest; the
    // state then decides which of them an enabled button shows.
    ImageButton().SetDisabled(value);
    // Must come after the line above. Run first while enabling, it would find the button still
    // disabled and return, and the lock and badge would then both stay visible.
    UpdateAccordingToState();
}

void StartButtonController::UpdateMaterial(std::shared_ptr<Engine::Material> material,
                                           Engine::Color badgeColor, Engine::Color lockColor)
{
    // ImageButton throws when Initialize has not run, before the two image pointers are used. The
    // colours are set on hidden images too, so a later change of state needs no recolouring.
    ImageButton().UpdateMaterial(std::move(material));
    badgeImage->SetColor(badgeColor);
    lockImage->SetColor(lockColor);
}

ImageButtonController& StartButtonController::ImageButton() const
{
    if (imageButton == nullptr)
    {
        throw Library::Utils::InvalidOperationException("Start button " + Owner().Name() +
                                                        " is not initialized.");
    }
    return *imageButton;
}

Library::Utils::Event<>& StartButtonController::Clicked()
{
    return ImageButton().Clicked();
}

} // namespace Korvale::Tavrine::Menu

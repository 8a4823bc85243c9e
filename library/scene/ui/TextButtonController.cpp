/*
 * Ties a button, its back image and a text into one control that passes clicks on to its own
 * event. Initialize finds the three parts and attaches the listener; SetDisabled and
 * UpdateMaterial then use the cached pointers and throw through Button() when no Initialize has
 * succeeded. The destructor detaches the listener because the lambda holds this.
 */
#include "library/scene/ui/TextButtonController.h"

#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "library/scene/ui/CustomButton.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Library::Scene::UI
{

using Library::Utils::InvalidOperationException;

TextButtonController::~TextButtonController()
{
    if (button != nullptr)
    {
        button->RemoveClickListener(clickToken);
    }
}

void TextButtonController::Initialize()
{
    auto* found = Owner().GetComponent<CustomButton>();
    backImage = Owner().GetComponent<Engine::Image>();
    buttonText = Owner().GetComponentInChildren<Engine::Text>(true);
    if (found == nullptr || backImage == nullptr || buttonText == nullptr)
    {
        throw InvalidOperationException("Unable to initialize text button " + Owner().Name() +
                                        " - its button, back image or text is missing.");
    }
    // Drops the listener of an earlier Initialize, so that one click does not raise the event
    // twice.
    if (button != nullptr)
    {
        button->RemoveClickListener(clickToken);
    }
    // Assigned only after the three parts are found, so a first Initialize that throws leaves
    // Initialized() false.
    button = found;
    button->SetTargetGraphic(backImage);
    button->Initialize();
    button->SetScalePressed(true);
    clickToken = button->AddClickListener([this] { clicked.Raise(); });
}

void TextButtonController::SetDisabled(bool value)
{
    // Throws before the disabled flag or a component is touched.
    CustomButton& target = Button();
    disabled = value;
    backImage->SetEnabled(!disabled);
    buttonText->SetEnabled(!disabled);
    target.SetInteractable(!disabled);
}

void TextButtonController::UpdateMaterial(std::shared_ptr<Engine::Material> material, Engine::Color textColor)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(material, "material");
    // Called only for its check: it throws before backImage and buttonText, null until Initialize,
    // are dereferenced. A null material is reported ahead of this.
    Button();
    backImage->SetMaterial(std::move(material));
    buttonText->SetColor(textColor);
}

CustomButton& TextButtonController::Button() const
{
    if (button == nullptr)
    {
        throw InvalidOperationException("Text button " + Owner().Name() + " is not initialized.");
    }
    return *button;
}

} // namespace Korvale::Library::Scene::UI

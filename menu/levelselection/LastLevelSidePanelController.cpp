/*
 * Ties a side panel's texts to the image button on the same object, so that one call recolours
 * both. The constructor only checks and stores the texts; the button is looked up in Initialize,
 * which therefore has to run before UpdateAppearance or Button.
 */
#include "menu/levelselection/LastLevelSidePanelController.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Menu::LevelSelection
{

using Library::Scene::UI::ImageButtonController;

LastLevelSidePanelController::LastLevelSidePanelController(std::vector<Engine::Text*> panelTexts)
    : texts(std::move(panelTexts))
{
    if (texts.empty())
    {
        throw Library::Utils::ArgumentNullException("texts");
    }
    for (const Engine::Text* text : texts)
    {
        Library::Utils::ExceptionUtils::AssertArgumentNotNull(text, "texts");
    }
}

void LastLevelSidePanelController::Initialize()
{
    button = Owner().GetComponent<Library::Scene::UI::ImageButtonController>();
    if (button == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The side panel " + Owner().Name() +
                                                        " has no image button.");
    }
    button->Initialize();
    button->SetInteractable(false);
}

void LastLevelSidePanelController::UpdateAppearance(Engine::Color textColor,
                                                    std::shared_ptr<Engine::Material> uiMaterial)
{
    // Button() comes first and throws when Initialize has not run, so a call made too early leaves
    // the texts in their old colour.
    Button().UpdateMaterial(std::move(uiMaterial));
    for (Engine::Text* text : texts)
    {
        text->SetColor(textColor);
    }
}

// Const, yet the caller gets a button it can change, because the panel merely points at it.
Library::Scene::UI::ImageButtonController& LastLevelSidePanelController::Button() const
{
    if (button == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The side panel " + Owner().Name() +
                                                        " is not initialized.");
    }
    return *button;
}

} // namespace Korvale::Tavrine::Menu::LevelSelection

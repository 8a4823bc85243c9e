/*
 * Finds a panel's image, forwards a button's clicks to a menu's event and hands a button the
 * level's look. It keeps no state: whether a button is already wired is asked of the button
 * itself, so one initialised elsewhere is not subscribed here.
 */
#include "common/ui/MenuAppearance.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Tavrine::Common::UI
{

using Library::Scene::UI::ImageButtonController;

Engine::Image* MenuAppearance::PanelImage(Engine::SceneObject& panel)
{
    auto* image = panel.GetComponent<Engine::Image>();
    if (image == nullptr)
    {
        throw Library::Utils::InvalidOperationException("The panel " + panel.Name() + " has no image.");
    }
    return image;
}

void MenuAppearance::InitializeButton(ImageButtonController& button, Library::Utils::Event<>& clicked)
{
    // A menu initialised again (the error menu after its fallback) must not raise its clicks twice.
    if (button.Initialized())
    {
        return;
    }
    button.Initialize();
    // The handler holds a reference to `clicked`, so the event must live as long as the button can
    // raise clicks.
    button.Clicked().Subscribe([&clicked] { clicked.Raise(); });
}

void MenuAppearance::UpdateButton(ImageButtonController& button,
                                  const std::shared_ptr<Engine::Material>& uiMaterial,
                                  const Game::Level::LevelSpecification::AppearanceConfig& appearanceConfig)
{
    button.UpdateMaterial(uiMaterial);
    button.UpdateForeColor(appearanceConfig.foregroundUIColor);
}

} // namespace Korvale::Tavrine::Common::UI

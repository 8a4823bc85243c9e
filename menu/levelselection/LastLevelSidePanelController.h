#pragma once

// The panel beside the last level when no level of the pack is locked any more: more levels are on
// their way. It is a button that never takes touches.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Korvale::Engine
{
class Material;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Menu::LevelSelection
{

class LastLevelSidePanelController final : public Engine::Component
{
public:
    // At least one text; each must be given (argument-null failures naming `texts`).
    explicit LastLevelSidePanelController(std::vector<Engine::Text*> texts);

    // Initialises the image button on this object, which never takes touches.
    void Initialize();
    void UpdateAppearance(Engine::Color textColor, std::shared_ptr<Engine::Material> uiMaterial);
    Library::Scene::UI::ImageButtonController& Button() const;

private:
    std::vector<Engine::Text*> texts;
    Library::Scene::UI::ImageButtonController* button = nullptr;
};

} // namespace Korvale::Tavrine::Menu::LevelSelection

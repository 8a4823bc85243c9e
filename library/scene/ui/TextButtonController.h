#pragma once

// A button of the game's screens that shows a text: a back plate in the screen's material and the
// first text under it in a colour of its own. It shrinks while held and raises Clicked when tapped.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/Event.h"

#include <memory>

namespace Korvale::Engine
{
class Image;
class Material;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{

class CustomButton;

class TextButtonController final : public Engine::Component
{
public:
    ~TextButtonController() override;

    // Finds the button and the back image on this object and the first text under it; an
    // invalid-operation failure when one of them is missing.
    void Initialize();
    bool Initialized() const { return button != nullptr; }

    bool Disabled() const { return disabled; }
    // A disabled button hides its plate and text and takes no touches.
    void SetDisabled(bool value);
    // The plate's material and the text's colour; an argument-null failure naming `material`
    // without one.
    void UpdateMaterial(std::shared_ptr<Engine::Material> material, Engine::Color textColor);

    Library::Utils::Event<>& Clicked() { return clicked; }
    CustomButton& Button() const;
    Engine::Text* ButtonText() const { return buttonText; }

private:
    CustomButton* button = nullptr;
    int clickToken = 0;
    Engine::Image* backImage = nullptr;
    Engine::Text* buttonText = nullptr;
    bool disabled = false;
    Library::Utils::Event<> clicked;
};

} // namespace Korvale::Library::Scene::UI

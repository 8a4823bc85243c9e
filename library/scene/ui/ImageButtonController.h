#pragma once

// A button of the game's screens drawn as images: a back plate in the screen's material and, on
// top, its fore images (the icon, tagged by the name "button_image", and any outline) in a colour of
// their own. It shrinks while held and raises Clicked when tapped.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/Event.h"

#include <memory>
#include <vector>

namespace Korvale::Engine
{
class Image;
class Material;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{

class CustomButton;

class ImageButtonController final : public Engine::Component
{
public:
    static constexpr const char* BUTTON_IMAGE_TAG = "button_image";

    ~ImageButtonController() override;

    // Finds the button and the back image on this object and the images under it; an
    // invalid-operation failure when the button or the back image is missing.
    void Initialize();
    bool Initialized() const { return button != nullptr; }

    bool Disabled() const { return disabled; }
    // A disabled button hides its images and takes no touches.
    void SetDisabled(bool value);
    bool Interactable() const;
    void SetInteractable(bool value);
    // The back plate's material; an argument-null failure naming `material` without one.
    void UpdateMaterial(std::shared_ptr<Engine::Material> material);
    // The colour of every image above the back plate.
    void UpdateForeColor(Engine::Color color);

    Library::Utils::Event<>& Clicked() { return clicked; }
    CustomButton& Button() const;
    Engine::Image* ForeImage() const { return foreImage; }
    Engine::Image* BackImage() const { return backImage; }

private:
    CustomButton* button = nullptr;
    int clickToken = 0;
    Engine::Image* backImage = nullptr;
    Engine::Image* foreImage = nullptr;
    std::vector<Engine::Image*> images;
    bool disabled = false;
    Library::Utils::Event<> clicked;
};

} // namespace Korvale::Library::Scene::UI

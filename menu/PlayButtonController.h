#pragma once

// The root menu's play button: an image button whose disc and play symbol take the root menu's own
// colours. It sits on the same object as its image button and drives it.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/Event.h"

namespace Korvale::Engine
{
class Image;
}

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Menu
{

class PlayButtonController final : public Engine::Component
{
public:
    static constexpr const char* PLAY_IMAGE_TAG = "play_image";

    // Initialises the image button on this object and finds the play symbol under it; an
    // invalid-operation failure when one of them is missing.
    void Initialize();
    bool Disabled() const;
    // Hides or shows the button with its play symbol.
    void SetDisabled(bool value);
    // The disc takes `backColor`, the play symbol `frontColor`.
    void UpdateColors(Engine::Color backColor, Engine::Color frontColor);

    Library::Scene::UI::ImageButtonController& ImageButton() const;
    Library::Utils::Event<>& Clicked();
    Engine::Image* PlayImage() const { return playImage; }

private:
    Library::Scene::UI::ImageButtonController* imageButton = nullptr;
    Engine::Image* playImage = nullptr;
};

} // namespace Korvale::Tavrine::Menu

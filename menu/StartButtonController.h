#pragma once

// A mode's start button on a level card: an image button that also shows a lock while the mode is
// still closed and a badge once the mode has been won. It sits on the same object as its image
// button and drives it.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "library/utils/Event.h"

#include <memory>

namespace Korvale::Engine
{
class Image;
class Material;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Menu
{

class StartButtonController final : public Engine::Component
{
public:
    static constexpr const char* LOCK_IMAGE_TAG = "lock_image";
    static constexpr const char* BADGE_IMAGE_TAG = "badge_image";

    enum class State
    {
        Locked = 0,
        Available = 1,
        Completed = 2,
    };

    // Initialises the image button on this object and finds the lock and badge images under it; an
    // invalid-operation failure when one of them is missing.
    void Initialize();

    State CurrentState() const { return state; }
    // Stores the state and shows it.
    void SetCurrentState(State value);
    // Locked: no touches, the lock instead of the icon. Available: touches, the icon. Completed: the
    // icon and the badge. A disabled button keeps the state for when it is enabled again.
    void UpdateAccordingToState();

    bool Disabled() const;
    // A disabled button hides everything and takes no touches; enabled again, it shows its state.
    void SetDisabled(bool value);
    // The plate's material, the badge's and the lock's colours.
    void UpdateMaterial(std::shared_ptr<Engine::Material> material, Engine::Color badgeColor,
                        Engine::Color lockColor);

    Library::Scene::UI::ImageButtonController& ImageButton() const;
    Library::Utils::Event<>& Clicked();
    Engine::Image* LockImage() const { return lockImage; }
    Engine::Image* BadgeImage() const { return badgeImage; }

private:
    Library::Scene::UI::ImageButtonController* imageButton = nullptr;
    Engine::Image* lockImage = nullptr;
    Engine::Image* badgeImage = nullptr;
    State state = State::Available;
};

} // namespace Korvale::Tavrine::Menu

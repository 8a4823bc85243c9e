#pragma once

// What the two screens before a game are built from: the game screens' kit (canvas scaling, font,
// shapes, the interface material, the texts in the player's language) and the few parts they put
// together from it.

#include "common/ui/HudKit.h"
#include "common/ui/LocalizedHudTexts.h"
#include "engine/core/Vector.h"

#include <memory>
#include <string>

namespace Korvale::Engine
{
class Image;
class SceneObject;
class Text;
class Texture;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::TutorialIntro
{

class IntroScreenKit
{
public:
    using TexturePtr = std::shared_ptr<Engine::Texture>;

    // Reads the game screens' tuning values and font; a std::runtime_error naming what is missing.
    IntroScreenKit(Engine::ResourceManager& resources, Common::Services& services);

    const Common::UI::HudKit& Hud() const { return hud; }
    std::string Localized(const std::string& key) const { return texts.GetLocalizedText(key); }

    // The canvas of the screen on `root`, scaled like the game's screens.
    void AddCanvas(Engine::SceneObject& root, int sortingOrder) const;
    static Engine::Image& AddImage(Engine::SceneObject& parent, const char* name, const TexturePtr& picture,
                                   Engine::Vector2 position, Engine::Vector2 size);
    static Engine::Image& AddStretched(Engine::SceneObject& parent, const char* name,
                                       const TexturePtr& picture);
    // A label wrapped to `size`'s width.
    Engine::Text& AddText(Engine::SceneObject& parent, const char* name, const std::string& label,
                          float fontSize, Engine::Vector2 position, Engine::Vector2 size) const;
    // A round button with `icon` on its plate.
    Library::Scene::UI::ImageButtonController& AddRoundButton(Engine::SceneObject& parent, const char* name,
                                                              const TexturePtr& icon,
                                                              Engine::Vector2 position, float diameter) const;

private:
    Common::UI::LocalizedHudTexts texts;
    Common::UI::HudKit hud;
};

} // namespace Korvale::Tavrine::TutorialIntro

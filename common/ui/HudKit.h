#pragma once

// What every screen of the game is built from: the tuning values, the font, the shapes drawn once
// for all of them, their materials, and the texts in the player's language.

#include "common/ui/GameHudTuning.h"

#include <memory>

namespace Korvale::Engine
{
class Font;
class Material;
class ResourceManager;
class Texture;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common::UI
{

class IHudTexts;

class HudKit
{
public:
    struct Shapes
    {
        std::shared_ptr<Engine::Texture> disc;
        std::shared_ptr<Engine::Texture> ring;
        std::shared_ptr<Engine::Texture> panel;
        std::shared_ptr<Engine::Texture> bar;
        std::shared_ptr<Engine::Texture> barOutline;
        std::shared_ptr<Engine::Texture> star;
        std::shared_ptr<Engine::Texture> starOutline;
        std::shared_ptr<Engine::Texture> tick;
        std::shared_ptr<Engine::Texture> tickOutline;
        std::shared_ptr<Engine::Texture> diamond;
        std::shared_ptr<Engine::Texture> pauseIcon;
        std::shared_ptr<Engine::Texture> resumeIcon;
        std::shared_ptr<Engine::Texture> restartIcon;
        std::shared_ptr<Engine::Texture> menuIcon;
        std::shared_ptr<Engine::Texture> statsIcon;
        std::shared_ptr<Engine::Texture> softGlow;
        std::shared_ptr<Engine::Texture> spark;
    };

    // `texts` must outlive the screens built from this kit; the kit itself may go once they are
    // built (they keep what they draw with).
    HudKit(GameHudTuning tuning, std::shared_ptr<const Engine::Font> font, const IHudTexts& texts);
    // Reads the tuning values and the font from the content; a std::runtime_error naming what is
    // missing or invalid.
    static HudKit Load(Engine::ResourceManager& resources, const IHudTexts& texts);

    const GameHudTuning& Tuning() const { return tuning; }
    const std::shared_ptr<const Engine::Font>& Font() const { return font; }
    const IHudTexts& Texts() const { return *texts; }
    const Shapes& Pictures() const { return shapes; }
    // The reference the level's interface material is made from (LevelSpecification's
    // CreateUIMaterial): unlit, blended, over everything.
    const std::shared_ptr<Engine::Material>& ReferenceUiMaterial() const { return referenceUiMaterial; }
    // Additive glows of the screens.
    const std::shared_ptr<Engine::Material>& GlowMaterial() const { return glowMaterial; }
    // A new additive look for particles; each system sets its own picture.
    std::shared_ptr<Engine::Material> ParticleMaterial() const;

private:
    GameHudTuning tuning;
    std::shared_ptr<const Engine::Font> font;
    const IHudTexts* texts;
    Shapes shapes;
    std::shared_ptr<Engine::Material> referenceUiMaterial;
    std::shared_ptr<Engine::Material> glowMaterial;
};

} // namespace Korvale::Tavrine::Common::UI

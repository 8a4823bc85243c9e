/*
 * Builds the shared kit that the screens draw from. Load fetches the tuning text, parses it, loads
 * the font which the tuning names, and hands all of it to the constructor, which creates the
 * materials and shapes. Textures and materials are held by shared pointers, so a screen can keep
 * them after the kit is gone, whereas the texts are only pointed to.
 */
#include "common/ui/HudKit.h"

#include "common/ui/HudShapes.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/resources/ContentJson.h"
#include "engine/resources/ResourceManager.h"
#include "engine/resources/TextAsset.h"
#include "library/utils/ExceptionUtils.h"

#include <stdexcept>

namespace Korvale::Tavrine::Common::UI
{
namespace
{

constexpr int ICON_SIZE = 128;
constexpr int SYMBOL_SIZE = 256;

// Makes a new material on each call, so a change to one user's material does not reach another's.
std::shared_ptr<Engine::Material> Additive(const std::string& name)
{
    auto material = std::make_shared<Engine::Material>(name, "Unlit", Engine::Material::QUEUE_TRANSPARENT);
    material->SetBlend(Engine::BlendMode::Additive);
    // Without the depth test, nearer geometry already drawn does not hide the glow.
    material->SetDepthTest(false);
    return material;
}

} // namespace

HudKit::HudKit(GameHudTuning hudTuning, std::shared_ptr<const Engine::Font> hudFont,
               const IHudTexts& hudTexts)
    : tuning(std::move(hudTuning))
    , font(std::move(hudFont))
    , texts(&hudTexts)
    , referenceUiMaterial(
          std::make_shared<Engine::Material>("HudPanel", "Unlit", Engine::Material::QUEUE_TRANSPARENT))
    , glowMaterial(Additive("HudGlow"))
{
    // Tests the member, because the parameter has been moved from and would be null by now.
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(font, "font");
    referenceUiMaterial->SetDepthTest(false);
    shapes.disc = HudShapes::Disc(ICON_SIZE);
    shapes.ring = HudShapes::Ring(SYMBOL_SIZE, 0.05F);
    shapes.panel = HudShapes::Panel(64, 64, 0);
    shapes.bar = HudShapes::Panel(128, 32, 14);
    // Shares its size and its third number, 14, with the bar above; change them together so that
    // the outline keeps matching the bar.
    shapes.barOutline = HudShapes::PanelOutline(128, 32, 14, 3);
    shapes.star = HudShapes::Star(SYMBOL_SIZE, true);
    shapes.starOutline = HudShapes::Star(SYMBOL_SIZE, false);
    shapes.tick = HudShapes::Tick(SYMBOL_SIZE, true);
    shapes.tickOutline = HudShapes::Tick(SYMBOL_SIZE, false);
    shapes.diamond = HudShapes::Diamond(ICON_SIZE);
    shapes.pauseIcon = HudShapes::ButtonIcon(ICON_SIZE, HudShapes::Icon::Pause);
    shapes.resumeIcon = HudShapes::ButtonIcon(ICON_SIZE, HudShapes::Icon::Resume);
    shapes.restartIcon = HudShapes::ButtonIcon(ICON_SIZE, HudShapes::Icon::Restart);
    shapes.menuIcon = HudShapes::ButtonIcon(ICON_SIZE, HudShapes::Icon::Menu);
    shapes.statsIcon = HudShapes::ButtonIcon(ICON_SIZE, HudShapes::Icon::Stats);
    shapes.softGlow = HudShapes::Glow(ICON_SIZE, 1.0F);
    shapes.spark = HudShapes::Glow(32, 3.0F);
}

HudKit HudKit::Load(Engine::ResourceManager& resources, const IHudTexts& texts)
{
    const auto asset = resources.Load<Engine::TextAsset>(GameHudTuning::TUNING_PATH);
    if (!asset)
    {
        throw std::runtime_error(std::string("The tuning values '") + GameHudTuning::TUNING_PATH +
                                 "' are missing.");
    }
    // Declared outside the try block because the font path and the final move still need it.
    GameHudTuning tuning;
    try
    {
        tuning = GameHudTuning::Parse(asset->text);
    }
    catch (const Engine::ContentJson::FormatError& failure)
    {
        // Adds the content path to the parser's message, which names only the field.
        throw std::runtime_error(std::string("The tuning values '") + GameHudTuning::TUNING_PATH +
                                 "' are invalid: " + failure.what());
    }
    // Must come before the return, which moves the tuning and its font path away.
    auto font = resources.Load<Engine::Font>(tuning.fontPath);
    if (!font)
    {
        throw std::runtime_error("The font '" + tuning.fontPath + "' is missing.");
    }
    return HudKit(std::move(tuning), std::move(font), texts);
}

std::shared_ptr<Engine::Material> HudKit::ParticleMaterial() const
{
    return Additive("HudParticles");
}

} // namespace Korvale::Tavrine::Common::UI

/*
 * Sets up what is needed to make either visualizer: the gradient shader, two see-through materials
 * and a template for each visualizer name. CreateMaterials comes first, since its result is handed
 * to Create, whose templates keep a copy and give it to each visualizer they build.
 */
#include "game/scene/audio/visual/AudioVisualTemplates.h"

#include "engine/render/GlShaders.h"
#include "engine/render/Material.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/audio/visual/CircularBandAudioVisualizer.h"
#include "game/scene/audio/visual/CircularQuadAudioVisualizer.h"
#include "library/utils/Exceptions.h"

#include <string>
#include <string_view>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{
namespace
{

// The clamp keeps the blend within its two ends. At v = 0.25 the result is three quarters `_Color`
// and one quarter `_Color2`, then multiplied by the vertex colour, whose alpha can fade it.
constexpr std::string_view GRADIENT_FRAGMENT = R"(
uniform vec4 _Color;
uniform vec4 _Color2;
in vec4 v_Color;
in vec2 v_ObjectUv;
layout(location = 0) out vec4 o_Color;
void main()
{
    o_Color = mix(_Color, _Color2, clamp(v_ObjectUv.y, 0.0, 1.0)) * v_Color;
}
)";

std::shared_ptr<Engine::Material> VisualMaterial(const char* name, const char* shader)
{
    auto material =
        std::make_shared<Engine::Material>(name, shader, Engine::Material::QUEUE_FIRST_TRANSPARENT);
    material->SetBlend(Engine::BlendMode::Alpha);
    // With no depth written either, whatever is drawn later is not cut off by these strips.
    material->SetDepthTest(false);
    material->SetDepthWrite(false);
    return material;
}

} // namespace

AudioVisualMaterials AudioVisualTemplates::CreateMaterials(const Environment::EnvironmentMaterials* named)
{
    // Registered before the materials are made, because the gradient material below asks for the
    // shader by this name.
    if (!Engine::GlShaders::Register(GRADIENT_SHADER, Engine::GlShaders::StandardVertex(), GRADIENT_FRAGMENT))
    {
        throw Library::Utils::InvalidOperationException(std::string("Unable to register shader '") +
                                                        GRADIENT_SHADER + "'.");
    }
    AudioVisualMaterials materials;
    materials.part = VisualMaterial("AudioVisualPart", "Unlit");
    materials.gradientPart = VisualMaterial("AudioVisualGradientPart", GRADIENT_SHADER);
    materials.named = named;
    return materials;
}

std::vector<Engine::SceneTemplate>
AudioVisualTemplates::Create(CircularAudioSection::Settings sectionSettings,
                             const AudioVisualMaterials& materials)
{
    // Both lambdas capture by value, so the templates may outlive the arguments and share
    // ownership of the two materials. `materials.named` is a plain pointer, though: what it points
    // to must live as long as a visualizer may resolve a path.
    return {Engine::SceneTemplate(
                CIRCULAR_QUADS, [sectionSettings, materials](Engine::SceneObject& root)
                { root.AddComponent<CircularQuadAudioVisualizer>(sectionSettings, materials); }),
            Engine::SceneTemplate(
                CIRCULAR_BANDS, [sectionSettings, materials](Engine::SceneObject& root)
                { root.AddComponent<CircularBandAudioVisualizer>(sectionSettings, materials); })};
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

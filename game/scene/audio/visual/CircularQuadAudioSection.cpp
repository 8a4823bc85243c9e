/*
 * Stacks quads from the planet's rim towards its centre and spreads the section's value over them.
 * Build checks the settings, makes the shared shapes if there are none yet, and places quads until
 * the reach or the count limit stops it. HandleConfigUpdate then gives each quad a colour by its
 * place in the stack, and ApplyIntensity decides how brightly each is lit. Both work on the quads
 * Build has made and do nothing on an empty stack, so colours have to be set after building.
 */
#include "game/scene/audio/visual/CircularQuadAudioSection.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/level/CircularQuadsAudioVisualConfig.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{
namespace
{

using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;

// A trapezoid of that height centred on the origin, `outerWidth` across at the top and `innerWidth`
// at the bottom: vertices inner right, outer right, inner left, outer left.
std::shared_ptr<Engine::Mesh> CreateTrapezoid(float height, float outerWidth, float innerWidth,
                                              float outerAlpha)
{
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->Vertices() = {{innerWidth / 2, -height / 2, 0},
                        {outerWidth / 2, height / 2, 0},
                        {-innerWidth / 2, -height / 2, 0},
                        {-outerWidth / 2, height / 2, 0}};
    // Two triangles sharing the edge from outer right to inner left, both wound the same way so
    // that they face the same side.
    mesh->Indices() = {0, 1, 2, 2, 1, 3};
    mesh->Colors() = {{1, 1, 1, 1}, {1, 1, 1, outerAlpha}, {1, 1, 1, 1}, {1, 1, 1, outerAlpha}};
    mesh->TextureCoordinates() = {{1, 0}, {1, 1}, {0, 0}, {0, 1}};
    mesh->RecalculateBounds();
    mesh->MarkModified();
    return mesh;
}

} // namespace

void CircularQuadAudioSection::Build(const Planet::PlanetController* planet, float sectionAngleDeg,
                                     const Level::CircularQuadsAudioVisualConfig* config,
                                     const std::shared_ptr<Engine::Material>& material, Shapes& shapes)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(config, "config");
    if (sectionAngleDeg <= MathUtils::ZERO_THRESHOLD || sectionAngleDeg > 90.0F)
    {
        throw Library::Utils::ArgumentOutOfRangeException("sectionAngleDeg");
    }
    const float radius = planet->Radius();
    const float height = radius * config->quadHeight;
    if (height < radius / 50.0F || height > radius / 3.0F)
    {
        throw InvalidOperationException("Invalid circular audio visualization part height.");
    }
    const float spacing = radius * config->quadRadialSpacing;
    if (spacing < 0.0F || spacing > radius / 10.0F)
    {
        throw InvalidOperationException("Invalid circular audio visualization part spacing.");
    }
    // A reach of at least one height guarantees room for the outermost quad, which is added below
    // without a check of its own.
    const float reach = radius * config->circularMax;
    if (reach < height || reach > radius)
    {
        throw InvalidOperationException("Invalid circular audio visualization max distance.");
    }
    if (!shapes.fading)
    {
        // The top edge is as wide as the section's angle opens at the rim, and the bottom shrinks
        // with the distance to the centre, so the slanted sides point at it. With radius 50,
        // height 5 and 10°, the widths are about 8.75 and 7.87. Later sections reuse these meshes,
        // so sections that share shapes need the same radius, height and angle.
        const float outerWidth =
            2.0F * radius * std::tan(sectionAngleDeg / 2.0F * std::numbers::pi_v<float> / 180.0F);
        const float innerWidth = outerWidth * (radius - height) / radius;
        shapes.fading = CreateTrapezoid(height, outerWidth, innerWidth, 0.0F);
        shapes.opaque = CreateTrapezoid(height, outerWidth, innerWidth, 1.0F);
    }

    parts.clear();
    parts.reserve(MAX_PARTS_COUNT);
    // The quad at the rim takes the fading shape whatever startGradient says; the setting only
    // chooses the shape of those further in.
    AddPart(shapes.fading, material, radius, height, 1.0F);
    // Inward, each part as much smaller as it stands nearer the centre, until the next would reach
    // past the band's reach.
    const std::shared_ptr<Engine::Mesh>& inner = config->startGradient ? shapes.fading : shapes.opaque;
    float outer = radius;
    float partHeight = height;
    float partSpacing = spacing;
    // With radius 100, height 10, spacing 2 and reach 30, the second quad starts at 88, is 8.8
    // tall and ends at 79.2, which is inside the limit of 70. The third would start at 77.44 and
    // end at about 69.7, so the stack stops at two. With a reach equal to the radius the limit is
    // the centre, which the shrinking quads never pass, and the count limit ends the loop instead.
    while (static_cast<int>(parts.size()) < MAX_PARTS_COUNT)
    {
        const float nextOuter = outer - partHeight - partSpacing;
        const float scale = nextOuter / radius;
        const float nextHeight = height * scale;
        if (nextOuter - nextHeight < radius - reach)
        {
            break;
        }
        AddPart(inner, material, nextOuter, nextHeight, scale);
        outer = nextOuter;
        partHeight = nextHeight;
        partSpacing = spacing * scale;
    }
    // Brings the new quads into line with the value the section already has.
    ApplyIntensity(CurrentRelativeIntensity());
}

void CircularQuadAudioSection::AddPart(const std::shared_ptr<Engine::Mesh>& mesh,
                                       const std::shared_ptr<Engine::Material>& material, float outerRadius,
                                       float height, float scale)
{
    Engine::SceneObject& object = Owner().CreateChild("Part" + std::to_string(parts.size()));
    // The mesh is centred on its origin, so the quad sits half its height below its outer edge: an
    // edge at 88 and a height of 8.8 give 83.6. The height passed in is already scaled, while the
    // mesh has full size and gets its scale from the transform.
    object.GetTransform().SetLocalPosition({0, outerRadius - height / 2.0F, 0});
    object.GetTransform().SetLocalScale({scale, scale, 1});
    auto& renderer = object.AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(material);
    parts.emplace_back(object, renderer);
}

Engine::Color CircularQuadAudioSection::PartColor(int index, int count,
                                                  const Level::LevelSection::SideAudioVisualConfig& config)
{
    // A section of a single part has it at the rim.
    const float position = count > 1 ? static_cast<float>(index) / static_cast<float>(count - 1) : 0.0F;
    const float start = config.colorChangeRelativeStart;
    const float end = config.colorChangeRelativeEnd;
    // The start is tested first, so a quad exactly on a start and end that coincide takes the
    // start colour. With five quads and a blend from 0.25 to 0.75, quad 1 has the start colour,
    // quad 2 the even mix and quad 3 the end colour.
    if (position <= start)
    {
        return config.startColor;
    }
    if (position >= end)
    {
        return config.endColor;
    }
    // Keeps the division below away from a blend too narrow to divide by.
    if (end - start <= MathUtils::ZERO_THRESHOLD)
    {
        return config.startColor;
    }
    const float t = (position - start) / (end - start);
    const Engine::Color a = config.startColor;
    const Engine::Color b = config.endColor;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

void CircularQuadAudioSection::HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& config,
                                                  bool changeImmediately, float changeDuration)
{
    const int count = static_cast<int>(parts.size());
    for (int i = 0; i < count; ++i)
    {
        // Only the changers are set here; the quads draw the colour through SetIntensity.
        parts[static_cast<std::size_t>(i)].SetColor(PartColor(i, count, config), changeImmediately,
                                                    changeDuration);
    }
}

void CircularQuadAudioSection::ApplyIntensity(float relativeIntensity)
{
    const auto count = static_cast<float>(parts.size());
    // The value is measured in quads: 0.3 of eight is 2.4, so the first two are fully lit, the
    // third at 0.4 and the rest dark. At 1 the whole part equals the count, and no quad is left
    // partly lit.
    const float lit = relativeIntensity * count;
    const float whole = std::floor(lit);
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
        const auto index = static_cast<float>(i);
        const float intensity = index < whole    ? 1.0F
                                : index == whole ? std::clamp(lit - whole, 0.0F, 1.0F)
                                                 : 0.0F;
        // Dark quads are called as well, because this call is also what hides them and moves their
        // colour changes on.
        parts[i].SetIntensity(intensity, DrawDeltaTime());
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

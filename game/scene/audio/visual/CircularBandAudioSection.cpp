/*
 * Draws a band as a bar of up to four segments laid end to end: one fading in at the rim, one in
 * the start colour, one blending between the two colours and one in the end colour. Build has to
 * come before colours or intensities are passed in, as it creates the segments and keeps the
 * division info. After that each intensity becomes a bar length that fills the segments in order,
 * with the borders read anew from the division info at every draw. The strip meshes live in a
 * Shapes object that several sections can share.
 */
#include "game/scene/audio/visual/CircularBandAudioSection.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/level/CircularBandsAudioVisualConfig.h"
#include "game/scene/audio/visual/IBandsDivisionInfo.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{
namespace
{

// A strip `width` across in the x–z plane from z = 0 to z = 1: vertices far right, near right, far
// left, near left, with the alpha given at each end. The second texture coordinate runs along it.
std::shared_ptr<Engine::Mesh> CreateStrip(float width, float nearAlpha, float farAlpha)
{
    auto mesh = std::make_shared<Engine::Mesh>();
    mesh->Vertices() = {{width / 2, 0, 1}, {width / 2, 0, 0}, {-width / 2, 0, 1}, {-width / 2, 0, 0}};
    mesh->Indices() = {0, 1, 2, 2, 1, 3};
    mesh->Colors() = {{1, 1, 1, farAlpha}, {1, 1, 1, nearAlpha}, {1, 1, 1, farAlpha}, {1, 1, 1, nearAlpha}};
    mesh->TextureCoordinates() = {{1, 1}, {1, 0}, {0, 1}, {0, 0}};
    mesh->RecalculateBounds();
    mesh->MarkModified();
    return mesh;
}

Engine::MeshRenderer& AddSegment(Engine::SceneObject& section, const char* name,
                                 const std::shared_ptr<Engine::Mesh>& mesh,
                                 const std::shared_ptr<Engine::Material>& material)
{
    auto& renderer = section.CreateChild(name).AddComponent<Engine::MeshRenderer>();
    renderer.SetMesh(mesh);
    renderer.SetMaterial(material);
    return renderer;
}

} // namespace

// `divisionInfo` is kept as a plain pointer and read at every draw, so it has to outlive the
// section; `planet` and `config` are not kept.
void CircularBandAudioSection::Build(const Planet::PlanetController* planet, int bandsCount,
                                     float bandFillRatio, const Level::CircularBandsAudioVisualConfig* config,
                                     const std::shared_ptr<Engine::Material>& partMaterial,
                                     const std::shared_ptr<Engine::Material>& gradientPartMaterial,
                                     Shapes& shapes, const IBandsDivisionInfo* divisionInfo)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(planet, "planetController");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(config, "config");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(divisionInfo, "bandsDivisionInfo");
    // With at least 9 bands a slot is at most 40 degrees, so the tangent below is taken of 20
    // degrees at most.
    if (bandsCount < 9)
    {
        throw Library::Utils::ArgumentOutOfRangeException("bandsCount");
    }
    if (bandFillRatio < 0.1F || bandFillRatio > 1.0F)
    {
        throw Library::Utils::ArgumentOutOfRangeException("bandFillRatio");
    }
    // The first section built with these shapes makes both strips and later ones reuse them.
    // Sections that share them must therefore agree on band count, fill ratio and planet radius,
    // as the width is not computed again.
    if (!shapes.fading)
    {
        // `bandsCount` counts the bands of the full circle. With 36 bands, a fill ratio of 0.8 and
        // radius 10, a band covers 8 degrees and the strip is 2 * 10 * tan(4°), about 1.4 wide.
        const float angle = 360.0F / static_cast<float>(bandsCount) * bandFillRatio;
        const float width =
            2.0F * planet->Radius() * std::tan(angle / 2.0F * std::numbers::pi_v<float> / 180.0F);
        shapes.fading = CreateStrip(width, 0.0F, 1.0F);
        shapes.opaque = CreateStrip(width, 1.0F, 1.0F);
    }
    bandsDivisionInfo = divisionInfo;
    Engine::SceneObject& section = Owner();
    Engine::MeshRenderer& initial = AddSegment(section, "InitialPart", shapes.fading, partMaterial);
    initialPart.emplace(initial.Owner(), initial);
    Engine::MeshRenderer& start = AddSegment(section, "StartPart", shapes.opaque, partMaterial);
    startPart.emplace(start.Owner(), start);
    // The only segment with the gradient material, as it alone has a second colour to blend to.
    Engine::MeshRenderer& dynamic = AddSegment(section, "DynamicPart", shapes.opaque, gradientPartMaterial);
    dynamicPart.emplace(dynamic.Owner(), dynamic);
    Engine::MeshRenderer& end = AddSegment(section, "EndPart", shapes.opaque, partMaterial);
    endPart.emplace(end.Owner(), end);
    // Needs all four segments and the division info in place. A new section has intensity 0, so
    // the segments stay hidden until the first update brings a value.
    ApplyIntensity(CurrentRelativeIntensity());
}

// Neighbouring segments meet in the same colour: the blend begins in the start segment's colour
// and ends in the end segment's. They all get the same duration, so the joints stay matched while
// the colours change.
void CircularBandAudioSection::HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& config,
                                                  bool changeImmediately, float changeDuration)
{
    initialPart->SetColor(config.startColor, changeImmediately, changeDuration);
    startPart->SetColor(config.startColor, changeImmediately, changeDuration);
    dynamicPart->SetColor(config.startColor, changeImmediately, changeDuration);
    dynamicPart->SetColor2(config.endColor, changeImmediately, changeDuration);
    endPart->SetColor(config.endColor, changeImmediately, changeDuration);
}

// Every path calls SetLength on all four segments, because a length of 0 is what hides a segment
// and the call is also what advances its colours. Take a total of 10, an initial part of 1 and
// offsets 2 and 6. Intensity 0.5 gives length 5: initial 1, start 2, and 2 of blend from position
// 3. Intensity 0.9 gives length 9: the blend is full at 4, and the end segment adds 2 from
// position 7.
void CircularBandAudioSection::ApplyIntensity(float relativeIntensity)
{
    const float total = bandsDivisionInfo->TotalLength();
    const float length = total * relativeIntensity;
    const float init = bandsDivisionInfo->InitPartLength();
    const float deltaTime = DrawDeltaTime();
    if (length <= init)
    {
        // A sliver below the minimum share of the initial part is not drawn at all.
        initialPart->SetLength(length < INIT_PART_MIN_RATIO * init ? 0.0F : length, 0.0F, deltaTime);
        startPart->SetLength(0.0F, init, deltaTime);
        dynamicPart->SetLength(0.0F, init, deltaTime);
        endPart->SetLength(0.0F, init, deltaTime);
        return;
    }
    initialPart->SetLength(init, 0.0F, deltaTime);
    // The offsets count from the end of the initial part, hence the upper bound. The length is
    // above `init` here, so for an intensity of at most 1 that bound is positive, as std::clamp
    // needs its limits in order.
    const float start = std::clamp(bandsDivisionInfo->DynamicStartOffset(), 0.0F, total - init);
    if (length - init <= start)
    {
        startPart->SetLength(length - init, init, deltaTime);
        dynamicPart->SetLength(0.0F, init, deltaTime);
        endPart->SetLength(0.0F, init, deltaTime);
        return;
    }
    startPart->SetLength(start, init, deltaTime);
    // Not below `start`, so that the blend's length cannot become negative when the offsets are
    // given in the wrong order or lie beyond the bar.
    const float end = std::clamp(bandsDivisionInfo->DynamicEndOffset(), start, total - init);
    const float rest = length - init - start;
    if (rest <= end - start)
    {
        // The strip is stretched with its texture coordinates, so even a partly filled blend runs
        // through to the end colour at its tip.
        dynamicPart->SetLength(rest, init + start, deltaTime);
        endPart->SetLength(0.0F, init, deltaTime);
        return;
    }
    dynamicPart->SetLength(end - start, init + start, deltaTime);
    endPart->SetLength(rest - (end - start), init + end, deltaTime);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

/*
 * Draws a fan of blades around the view's centre and turns it one full circle per pulse period.
 * CreateStyle turns a section's settings into a checked configuration and a blade mesh; Dress
 * applies them to a pool of blade objects that is reused between sections. Dress must come before
 * the updates, which use the pulse it creates. From then on the pulse sets the rotation, and each
 * blade's angle in the circle gives the progress handed to its part. StartRemovalFromScene comes
 * before the disappearing updates.
 */
#include "game/scene/environment/ScrewBackDecor.h"

#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Korvale::Tavrine::Game::Scene::Environment
{
namespace
{

using nlohmann::json;

constexpr Engine::Vector3 VIEW_AXIS{0, 0, 1};

[[noreturn]] void Fail(const char* key)
{
    throw Library::Utils::InvalidOperationException(
        std::string("Unable to initialize screw back decoration - specific config '") + key +
        "' prop error.");
}

// A missing key, a value that is not a number and a negative one all end in the same exception,
// which names the key; 0 is accepted.
float NonNegative(const json& document, const char* key)
{
    const auto found = document.find(key);
    if (found == document.end() || !found->is_number() || found->get<float>() < 0.0F)
    {
        Fail(key);
    }
    return found->get<float>();
}

} // namespace

ScrewBackDecor::SpecificConfig ScrewBackDecor::ParseSpecificConfig(const std::string& specificJson)
{
    SpecificConfig result;
    // Blank text is not an error: the result keeps the defaults of SpecificConfig, and none of the
    // checks below run.
    if (specificJson.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        return result;
    }
    // Parsing with exceptions off turns malformed text into a discarded value, so it fails with
    // the same exception type as a wrong property.
    const json document = json::parse(specificJson, nullptr, false);
    if (document.is_discarded() || !document.is_object())
    {
        Fail(PARTS_COUNT_JSON_KEY);
    }
    const auto count = document.find(PARTS_COUNT_JSON_KEY);
    // Fractions count as numbers and are cut to whole ones, so 6.9 gives 6, while 0.5 gives 0 and
    // fails. A positive count is what the division of the circle among the blades relies on.
    if (count == document.end() || !count->is_number() || count->get<int>() <= 0)
    {
        Fail(PARTS_COUNT_JSON_KEY);
    }
    result.partsCount = count->get<int>();
    result.startWidth = NonNegative(document, START_WIDTH_JSON_KEY);
    result.endWidth = NonNegative(document, END_WIDTH_JSON_KEY);
    const auto scaleAll = document.find(SCALE_ALL_JSON_KEY);
    if (scaleAll == document.end() || !scaleAll->is_boolean())
    {
        Fail(SCALE_ALL_JSON_KEY);
    }
    result.scaleAll = scaleAll->get<bool>();
    return result;
}

ScrewBackDecor::Style ScrewBackDecor::CreateStyle(const Level::LevelSection::BackDecorationConfig& config)
{
    Style style{ParseSpecificConfig(config.specificJson), std::make_shared<Engine::Mesh>()};
    // A trapezoid from the centre (y = 0) out to y = 1, coloured from its start to its end and across
    // by the geometry gradient.
    Engine::Mesh& blade = *style.blade;
    const float start = style.specific.startWidth / 2.0F;
    const float end = style.specific.endWidth / 2.0F;
    // Half widths on either side of x = 0: a start width of 0.2 and an end width of 0.6 put the
    // corners at 0.1, 0.3, -0.1 and -0.3. A start width of 0 brings the blade to a point at the
    // centre.
    blade.Vertices() = {{start, 0, 0}, {end, 1, 0}, {-start, 0, 0}, {-end, 1, 0}};
    const Engine::Gradient& across = config.geometryColorGradient;
    // In the order of the vertices: the gradient's value at 0 colours the edge on the positive x
    // side, its value at 1 the other edge.
    blade.Colors() = {
        config.startVertexColor * across.Evaluate(0), config.endVertexColor * across.Evaluate(0),
        config.startVertexColor * across.Evaluate(1), config.endVertexColor * across.Evaluate(1)};
    blade.Normals().assign(4, Engine::Vector3{0, 0, -1});
    // Two triangles that share the diagonal from vertex 0 to vertex 3.
    blade.Indices() = {0, 1, 3, 0, 3, 2};
    blade.RecalculateBounds();
    blade.MarkModified();
    return style;
}

// The pool only grows: after 8 blades, a section with 5 creates none, and neither does a later one
// with 6. The three lists grow together, so one index finds a blade's object, renderer and part.
void ScrewBackDecor::Reserve(int bladeCount)
{
    const auto count = static_cast<std::size_t>(std::max(bladeCount, 0));
    partObjects.reserve(count);
    renderers.reserve(count);
    parts.reserve(count);
    while (parts.size() < count)
    {
        Engine::SceneObject& object = Owner().CreateChild("Blade" + std::to_string(parts.size()));
        auto& renderer = object.AddComponent<Engine::MeshRenderer>();
        // New blades start inactive; Dress turns on those it needs.
        object.SetActive(false);
        partObjects.push_back(&object);
        renderers.push_back(&renderer);
        parts.push_back(std::make_unique<BackDecorationPart>(&renderer, resources.renderSettings,
                                                             Engine::Color{1, 1, 1, 1}, nullptr));
    }
}

void ScrewBackDecor::Dress(int sectionIndex,
                           const Level::LevelSection::BackDecorationConfig* decorationConfig,
                           const Style& style, float appearanceDelay, float appearanceDuration)
{
    BeginDressing(sectionIndex, decorationConfig);
    // Replaces the pulse of an earlier dressing, so a reused decoration turns with the new
    // section's period and shift.
    pulseProvider.emplace(this, planetController->PlayedGame(), referenceSectionIndex, config->period,
                          config->timeShift, resources.sceneryClock);
    specificConfig = style.specific;
    const int count = specificConfig.partsCount;
    Reserve(count);
    shownParts = static_cast<std::size_t>(count);
    for (std::size_t k = 0; k < parts.size(); ++k)
    {
        const int index = static_cast<int>(k);
        Engine::SceneObject& object = *partObjects[k];
        // Blades left over from a larger section stay in the pool but are switched off.
        object.SetActive(index < count);
        if (index >= count)
        {
            continue;
        }
        // Spreads the blades evenly over the circle: with 6 of them the one at index 2 stands at
        // 120 degrees.
        object.GetTransform().SetLocalRotation(Engine::Quaternion::AngleAxis(
            360.0F / static_cast<float>(count) * static_cast<float>(index), VIEW_AXIS));
        // The blades share the style's one mesh, so a change to it would show on all of them.
        renderers[k]->SetMesh(style.blade);
        renderers[k]->SetMaterial(GetMaterial(index));
        parts[k]->Dress(GetColor(index), &config->colorGradient);
        parts[k]->StartAppearing(appearanceDelay, appearanceDuration);
    }
    // Reset together with the transform, because PartProgress works from this number and not from
    // the object's rotation.
    rotationDeg = 0.0F;
    Owner().GetTransform().SetLocalRotation(Engine::Quaternion::AngleAxis(0.0F, VIEW_AXIS));
    Owner().GetTransform().SetLocalPosition({0, 0, SCREW_Z});
    // Comes last, as it needs the new scaleAll and the blades to be in place.
    Fit();
}

void ScrewBackDecor::Fit()
{
    // Half the visible diagonal is the distance from the centre to a corner, so a blade of length
    // 1 scaled by it covers the view at any angle. For a diagonal of 10 the length becomes 5; with
    // scaleAll a width of 0.2 grows to 1, and without it stays 0.2.
    const float reach = CalculateWorldVisibleDiagonal(SCREW_Z) / 2.0F;
    for (std::size_t k = 0; k < Parts().size(); ++k)
    {
        partObjects[k]->GetTransform().SetLocalScale({specificConfig.scaleAll ? reach : 1.0F, reach, reach});
    }
}

void ScrewBackDecor::UpdateControlledProperty(float relativePulse)
{
    // A pulse of 0.25 gives -90 degrees, or 90 when inverted. Since a period is a full turn, the
    // step from its end to the next start does not show.
    rotationDeg = (config->isInverted ? 360.0F : -360.0F) * relativePulse;
    Owner().GetTransform().SetLocalRotation(Engine::Quaternion::AngleAxis(rotationDeg, VIEW_AXIS));
}

float ScrewBackDecor::PartProgress(int index) const
{
    // The fan's turn plus the blade's own place in it, as a share of a circle: at -90 degrees the
    // blade at index 2 of 6 stands at 30, which gives about 0.083.
    const float angle =
        rotationDeg + 360.0F / static_cast<float>(specificConfig.partsCount) * static_cast<float>(index);
    return Library::Utils::MathUtils::NormalizeAngle(angle) / 360.0F;
}

void ScrewBackDecor::PerformUpdate(bool isRunning)
{
    // Done even while stopped, so that the blades still fill the view when its visible size
    // changes.
    Fit();
    if (!isRunning)
    {
        return;
    }
    // The pulse goes first because it sets rotationDeg, from which each part's progress is then
    // computed.
    pulseProvider->PerformUpdate();
    const float deltaTime = DeltaTime();
    for (std::size_t k = 0; k < Parts().size(); ++k)
    {
        parts[k]->PerformUpdate(PartProgress(static_cast<int>(k)), deltaTime);
    }
}

void ScrewBackDecor::StartRemovalFromScene(float timeToRemove)
{
    for (const auto& part : Parts())
    {
        part->StartDisappearing(timeToRemove);
    }
}

bool ScrewBackDecor::PerformDisappearingUpdate(bool isRunning)
{
    Fit();
    if (!isRunning)
    {
        // Fading stands still while the game is stopped, so the removal cannot be reported as
        // finished then.
        return false;
    }
    pulseProvider->PerformUpdate();
    const float deltaTime = DeltaTime();
    bool finished = false;
    for (std::size_t k = 0; k < Parts().size(); ++k)
    {
        // The call stands to the left of the || on purpose: the other way round, the first
        // finished part would keep the later ones from being updated. One finished part is enough
        // for the result, as StartRemovalFromScene gives the parts the same time.
        finished =
            parts[k]->PerformDisappearingUpdate(PartProgress(static_cast<int>(k)), deltaTime) || finished;
    }
    return finished;
}

} // namespace Korvale::Tavrine::Game::Scene::Environment

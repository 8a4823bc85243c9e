/*
 * Turns an intensity into the alpha of one quad, writing to the renderer only when something
 * visible has changed. SetColor touches just the changer; SetIntensity advances it, hides or shows
 * the object and writes the colour.
 */
#include "game/scene/audio/visual/CircularQuadAudioPart.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/MathUtils.h"

#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

using Library::Utils::MathUtils;

CircularQuadAudioPart::CircularQuadAudioPart(Engine::SceneObject& part,
                                             Engine::MeshRenderer& rendererComponent)
    : part(&part)
    , rendererComponent(&rendererComponent)
{
    // Set once here, so that drawing only ever overwrites the value in place.
    rendererComponent.MutableOverrides().SetColor(COLOR_SHADER_ID, {1, 1, 1, 0});
}

bool CircularQuadAudioPart::IsShown() const
{
    return part->IsActiveSelf();
}

Engine::Color CircularQuadAudioPart::DrawnColor() const
{
    return rendererComponent->Overrides().GetColor(COLOR_SHADER_ID);
}

void CircularQuadAudioPart::SetColor(Engine::Color color, bool changeImmediately, float changeDuration)
{
    if (changeImmediately)
    {
        colorChanger.ChangeImmediate(color);
    }
    else
    {
        colorChanger.StartChange(color, changeDuration);
    }
}

void CircularQuadAudioPart::SetIntensity(float intensity, float deltaTime)
{
    // Advanced ahead of the hiding check, so that a colour change keeps its pace while the quad is
    // dark.
    const bool colorAdvanced = colorChanger.PerformUpdate(deltaTime);
    if (intensity <= MathUtils::ZERO_THRESHOLD)
    {
        part->SetActive(false);
        relativeIntensity = intensity;
        return;
    }
    const bool wasHidden = !part->IsActiveSelf();
    // The comparison is with the intensity last written, so slow drift adds up: steps of 0.0004
    // are drawn at the third. A quad coming back is always rewritten, as its colour may have moved
    // while hidden.
    if (wasHidden || std::abs(intensity - relativeIntensity) > MathUtils::ZERO_THRESHOLD || colorAdvanced)
    {
        Engine::Color color = colorChanger.CurrentColor();
        // The colour's own alpha counts too: 0.8 at intensity 0.5 is drawn with 0.4.
        color.a *= intensity;
        rendererComponent->MutableOverrides().SetColor(COLOR_SHADER_ID, color);
        relativeIntensity = intensity;
    }
    part->SetActive(true);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

/*
 * Adds a second colour to a bar segment, with a changer and a shader property of its own. The
 * overrides extend the base part's colour steps, so both colours advance and are written to the
 * renderer together.
 */
#include "game/scene/audio/visual/CircularBandGradientAudioPart.h"

#include "engine/render/MeshRenderer.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

CircularBandGradientAudioPart::CircularBandGradientAudioPart(Engine::SceneObject& part,
                                                             Engine::MeshRenderer& rendererComponent)
    : CircularBandAudioPart(part, rendererComponent)
{
    rendererComponent.MutableOverrides().SetColor(COLOR_2_SHADER_ID, {1, 1, 1, 1});
}

void CircularBandGradientAudioPart::SetColor2(Engine::Color color, bool changeImmediately,
                                              float changeDuration)
{
    if (changeImmediately)
    {
        color2Changer.ChangeImmediate(color);
        // An immediate change is written out at once; a timed one waits for the colour update to
        // carry it.
        UpdateColor();
    }
    else
    {
        color2Changer.StartChange(color, changeDuration);
    }
}

bool CircularBandGradientAudioPart::UpdateColorChangers(float deltaTime)
{
    // Both results are stored before they are combined, since a short-circuiting || would hold the
    // second changer still while the first is moving.
    const bool first = CircularBandAudioPart::UpdateColorChangers(deltaTime);
    const bool second = color2Changer.PerformUpdate(deltaTime);
    return first || second;
}

void CircularBandGradientAudioPart::UpdateColor()
{
    CircularBandAudioPart::UpdateColor();
    Renderer().MutableOverrides().SetColor(COLOR_2_SHADER_ID, color2Changer.CurrentColor());
}

Engine::Color CircularBandGradientAudioPart::DrawnColor2() const
{
    return Renderer().Overrides().GetColor(COLOR_2_SHADER_ID);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

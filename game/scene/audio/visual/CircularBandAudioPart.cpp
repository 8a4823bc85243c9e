/*
 * Shows a strip of unit length as a segment of a given length and start, and keeps its colour up
 * to date. Colour changes are only started by SetColor; they advance inside SetLength, which
 * therefore has to be called every frame, for hidden segments too.
 */
#include "game/scene/audio/visual/CircularBandAudioPart.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/MathUtils.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

CircularBandAudioPart::CircularBandAudioPart(Engine::SceneObject& part,
                                             Engine::MeshRenderer& rendererComponent)
    : part(&part)
    , rendererComponent(&rendererComponent)
{
    // Set once here, so that drawing only ever overwrites the value in place.
    rendererComponent.MutableOverrides().SetColor(COLOR_SHADER_ID, {1, 1, 1, 1});
    part.SetActive(false);
}

void CircularBandAudioPart::SetColor(Engine::Color color, bool changeImmediately, float changeDuration)
{
    if (changeImmediately)
    {
        colorChanger.ChangeImmediate(color);
        // Written at once, since the next SetLength may see no running change and would then leave
        // the old colour in place.
        UpdateColor();
    }
    else
    {
        colorChanger.StartChange(color, changeDuration);
    }
}

bool CircularBandAudioPart::UpdateColorChangers(float deltaTime)
{
    return colorChanger.PerformUpdate(deltaTime);
}

void CircularBandAudioPart::UpdateColor()
{
    rendererComponent->MutableOverrides().SetColor(COLOR_SHADER_ID, colorChanger.CurrentColor());
}

void CircularBandAudioPart::SetLength(float length, float position, float deltaTime)
{
    // Stepped before the length is looked at, so that a hidden segment's colour change keeps pace
    // with those of its visible neighbours.
    const bool colorAdvanced = UpdateColorChangers(deltaTime);
    if (length <= Library::Utils::MathUtils::ZERO_THRESHOLD)
    {
        part->SetActive(false);
        return;
    }
    Engine::Transform& transform = part->GetTransform();
    transform.SetLocalScale({1, 1, length});
    transform.SetLocalPosition({0, 0, position});
    // While hidden, colour steps were not written to the renderer, so a segment that reappears has
    // to be given its current colour even if nothing advanced this frame.
    if (!part->IsActiveSelf() || colorAdvanced)
    {
        UpdateColor();
    }
    part->SetActive(true);
}

bool CircularBandAudioPart::IsShown() const
{
    return part->IsActiveSelf();
}

// Hiding leaves the transform alone, so for a hidden segment this is the length it last had when
// shown, not 0.
float CircularBandAudioPart::Length() const
{
    return part->GetTransform().LocalScale().z;
}

float CircularBandAudioPart::Position() const
{
    return part->GetTransform().LocalPosition().z;
}

Engine::Color CircularBandAudioPart::DrawnColor() const
{
    return rendererComponent->Overrides().GetColor(COLOR_SHADER_ID);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

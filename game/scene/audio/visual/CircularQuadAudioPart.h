#pragma once

// One quad of a quad section: it shows its colour with the alpha scaled by its intensity, and hides
// when it has none. Its colour changes over time on a changer of its own.

#include "engine/core/Vector.h"
#include "library/utils/LinearColorChanger.h"

namespace Korvale::Engine
{
class MeshRenderer;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularQuadAudioPart
{
public:
    static constexpr const char* COLOR_SHADER_ID = "_Color";

    // `rendererComponent` is on `part`; both outlive this part.
    CircularQuadAudioPart(Engine::SceneObject& part, Engine::MeshRenderer& rendererComponent);

    // 0 … 1; at most 0.001 hides the quad.
    void SetIntensity(float intensity, float deltaTime);
    void SetColor(Engine::Color color, bool changeImmediately, float changeDuration);

    Engine::SceneObject& Object() const { return *part; }
    Engine::Color CurrentColor() const { return colorChanger.CurrentColor(); }
    float RelativeIntensity() const { return relativeIntensity; }
    bool IsShown() const;
    // The colour the quad is drawn with now.
    Engine::Color DrawnColor() const;

private:
    Engine::SceneObject* part;
    Engine::MeshRenderer* rendererComponent;
    Library::Utils::LinearColorChanger colorChanger;
    float relativeIntensity = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

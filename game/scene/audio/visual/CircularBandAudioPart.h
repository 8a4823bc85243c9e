#pragma once

// One segment of a bar: a strip from the rim outward along the view axis, stretched to its length and
// moved to where it starts, hidden when it has no length. Its colour changes over time.

#include "engine/core/Vector.h"
#include "library/utils/LinearColorChanger.h"

namespace Korvale::Engine
{
class MeshRenderer;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularBandAudioPart
{
public:
    static constexpr const char* COLOR_SHADER_ID = "_Color";

    // `rendererComponent` is on `part`; both outlive this part.
    CircularBandAudioPart(Engine::SceneObject& part, Engine::MeshRenderer& rendererComponent);
    virtual ~CircularBandAudioPart() = default;
    CircularBandAudioPart(const CircularBandAudioPart&) = delete;
    CircularBandAudioPart& operator=(const CircularBandAudioPart&) = delete;

    void SetColor(Engine::Color color, bool changeImmediately, float changeDuration);
    // At most 0.001 hides the segment.
    void SetLength(float length, float position, float deltaTime);

    bool IsShown() const;
    float Length() const;
    float Position() const;
    Engine::Color DrawnColor() const;

protected:
    // Steps the colour changes; true when any advanced.
    virtual bool UpdateColorChangers(float deltaTime);
    // Writes the colours into the segment's material overrides.
    virtual void UpdateColor();

    Engine::MeshRenderer& Renderer() const { return *rendererComponent; }

private:
    Engine::SceneObject* part;
    Engine::MeshRenderer* rendererComponent;
    Library::Utils::LinearColorChanger colorChanger;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

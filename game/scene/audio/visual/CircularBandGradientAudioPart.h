#pragma once

// The blending segment of a bar: it draws a gradient from its first colour at its start to its second
// at its end, each changing over time on its own.

#include "game/scene/audio/visual/CircularBandAudioPart.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularBandGradientAudioPart final : public CircularBandAudioPart
{
public:
    static constexpr const char* COLOR_2_SHADER_ID = "_Color2";

    CircularBandGradientAudioPart(Engine::SceneObject& part, Engine::MeshRenderer& rendererComponent);

    void SetColor2(Engine::Color color, bool changeImmediately, float changeDuration);
    Engine::Color DrawnColor2() const;

protected:
    bool UpdateColorChangers(float deltaTime) override;
    void UpdateColor() override;

private:
    Library::Utils::LinearColorChanger color2Changer;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

#pragma once

// The visualizers a level may name ("CircularQuadsAudioVisual", "CircularBandsAudioVisual") with the
// materials they draw with. They draw after the planet's face and before the notes, over the face
// whatever their depth, so that the bars that reach back along the view axis show inside the rim.

#include "engine/scene/SceneTemplate.h"
#include "game/scene/audio/visual/AudioVisualMaterials.h"
#include "game/scene/audio/visual/CircularAudioSection.h"

#include <vector>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class AudioVisualTemplates
{
public:
    static constexpr const char* CIRCULAR_QUADS = "CircularQuadsAudioVisual";
    static constexpr const char* CIRCULAR_BANDS = "CircularBandsAudioVisual";
    // A blend from "_Color" at texture coordinate v = 0 to "_Color2" at v = 1, times the vertex colours.
    static constexpr const char* GRADIENT_SHADER = "Tavrine/AudioVisualGradient";

    AudioVisualTemplates() = delete;

    // The game's own materials; `named` are those a level may name instead (may be none). Registers the
    // gradient shader; an invalid operation when another shader holds its name.
    static AudioVisualMaterials CreateMaterials(const Environment::EnvironmentMaterials* named);
    static std::vector<Engine::SceneTemplate> Create(CircularAudioSection::Settings sectionSettings,
                                                     const AudioVisualMaterials& materials);
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

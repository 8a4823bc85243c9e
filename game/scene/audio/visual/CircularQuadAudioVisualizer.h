/*
 * Shows band values as quad sections left and right of a planet, driven through the three
 * overridden calls. Initialize prepares the config, the material and the sections that the other
 * two calls then loop over; before it, both section lists are empty and those loops do nothing.
 */
#pragma once

// The quad kind of visualizer: one stack of quads per band and side around the planet, lit from the
// rim inward as the band's value rises.

#include "game/scene/audio/visual/AudioVisualMaterials.h"
#include "game/scene/audio/visual/CircularAudioSection.h"
#include "game/scene/audio/visual/CircularAudioVisualizer.h"
#include "game/scene/audio/visual/CircularQuadAudioSection.h"

#include <memory>
#include <vector>

namespace Korvale::Engine
{
class Material;
}

namespace Korvale::Tavrine::Game::Level
{
class CircularQuadsAudioVisualConfig;
}

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularQuadAudioVisualizer final : public CircularAudioVisualizer
{
public:
    // Text of the failure Initialize throws when the level's config is absent or of another type.
    static constexpr const char* CONFIG_TYPE_MESSAGE =
        "Audio visual config has to be not null CircularQuadsAudioVisualConfig.";

    CircularQuadAudioVisualizer(CircularAudioSection::Settings sectionSettings,
                                AudioVisualMaterials materials);

    void Initialize(Library::Scene::Audio::AudioSpectrumProvider* audioSpectrumProvider,
                    Planet::PlanetController* planetController, Engine::Camera* sceneCamera) override;
    void PerformUpdate(bool isRunning) override;
    void HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& leftConfig,
                            const Level::LevelSection::SideAudioVisualConfig& rightConfig,
                            bool changeImmediately, float changeDuration) override;

    // Position in the list is the band index, on both sides.
    const std::vector<CircularQuadAudioSection*>& LeftSections() const { return leftSections; }
    const std::vector<CircularQuadAudioSection*>& RightSections() const { return rightSections; }

private:
    CircularQuadAudioSection& BuildSection(int index, int count, bool isLeft, float partAngle);

    CircularAudioSection::Settings sectionSettings;
    AudioVisualMaterials materials;
    // Chosen once in Initialize and handed to each section's Build.
    std::shared_ptr<Engine::Material> partMaterial;
    // Not owned: it points into the played level's definition, which has to outlive its use here.
    const Level::CircularQuadsAudioVisualConfig* config = nullptr;
    // One member passed to the Build of every section on both sides.
    CircularQuadAudioSection::Shapes shapes;
    // Not owned: these are components of the child objects made in BuildSection, so they must not
    // be deleted here.
    std::vector<CircularQuadAudioSection*> leftSections;
    std::vector<CircularQuadAudioSection*> rightSections;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

#pragma once

// One band drawn as a stack of quads from the planet's rim inward: the outermost is as tall as the
// settings say, each further one smaller by how far in it stands, and the value lights them one after
// another from the rim, the last lit one in part. Its colours run from the start colour at the rim to
// the end colour inside.

#include "game/level/LevelSection.h"
#include "game/scene/audio/visual/CircularAudioSection.h"
#include "game/scene/audio/visual/CircularQuadAudioPart.h"

#include <memory>
#include <span>
#include <vector>

namespace Korvale::Engine
{
class Material;
class Mesh;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class CircularQuadsAudioVisualConfig;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularQuadAudioSection final : public CircularAudioSection
{
public:
    static constexpr int MAX_PARTS_COUNT = 128;

    // The quads' shapes, shared by every section of a visualizer: the first section to be built makes
    // them.
    struct Shapes
    {
        // White, opaque on the inner edge and clear on the outer one.
        std::shared_ptr<Engine::Mesh> fading;
        // White and opaque.
        std::shared_ptr<Engine::Mesh> opaque;
    };

    using CircularAudioSection::CircularAudioSection;

    // Builds the quads under this section's object, in the section's space with the planet's centre at
    // the origin and the rim above it. Argument-null failures naming "planetController" and "config";
    // a part angle of at most 0.001° or above 90° is argument-out-of-range naming "sectionAngleDeg";
    // settings out of their ranges are invalid operations.
    void Build(const Planet::PlanetController* planetController, float sectionAngleDeg,
               const Level::CircularQuadsAudioVisualConfig* config,
               const std::shared_ptr<Engine::Material>& material, Shapes& shapes);
    void HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& config, bool changeImmediately,
                            float changeDuration);

    // Outermost first.
    std::span<const CircularQuadAudioPart> Parts() const { return parts; }

    // The colour of part `index` of `count` for the side's settings.
    static Engine::Color PartColor(int index, int count,
                                   const Level::LevelSection::SideAudioVisualConfig& config);

protected:
    void ApplyIntensity(float relativeIntensity) override;

private:
    void AddPart(const std::shared_ptr<Engine::Mesh>& mesh, const std::shared_ptr<Engine::Material>& material,
                 float outerRadius, float height, float scale);

    std::vector<CircularQuadAudioPart> parts;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

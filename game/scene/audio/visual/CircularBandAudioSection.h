#pragma once

// One band drawn as a bar at the planet's rim that grows along the view axis, so that the camera sees
// it reach from the rim towards the centre: a fade-in first, then the start colour, the blend and the
// end colour, divided as its side's division info says.

#include "game/level/LevelSection.h"
#include "game/scene/audio/visual/CircularAudioSection.h"
#include "game/scene/audio/visual/CircularBandAudioPart.h"
#include "game/scene/audio/visual/CircularBandGradientAudioPart.h"

#include <memory>
#include <optional>

namespace Korvale::Engine
{
class Material;
class Mesh;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
class CircularBandsAudioVisualConfig;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class IBandsDivisionInfo;

class CircularBandAudioSection final : public CircularAudioSection
{
public:
    // Below this share of the fade-in's length a bar is not drawn at all.
    static constexpr float INIT_PART_MIN_RATIO = 0.25F;

    // The strips' shapes, shared by every section of a visualizer: the first section to be built makes
    // them. Each runs from z = 0 at the rim to z = 1, white.
    struct Shapes
    {
        // Clear at the rim, opaque at the far end.
        std::shared_ptr<Engine::Mesh> fading;
        std::shared_ptr<Engine::Mesh> opaque;
    };

    using CircularAudioSection::CircularAudioSection;

    // Builds the four segments under this section's object. Argument-null failures naming
    // "planetController" and "config"; fewer than 9 bands is argument-out-of-range naming "bandsCount",
    // a fill ratio outside 0.1 … 1 naming "bandFillRatio".
    void Build(const Planet::PlanetController* planetController, int bandsCount, float bandFillRatio,
               const Level::CircularBandsAudioVisualConfig* config,
               const std::shared_ptr<Engine::Material>& partMaterial,
               const std::shared_ptr<Engine::Material>& gradientPartMaterial, Shapes& shapes,
               const IBandsDivisionInfo* bandsDivisionInfo);
    void HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& config, bool changeImmediately,
                            float changeDuration);

    const CircularBandAudioPart& InitialPart() const { return *initialPart; }
    const CircularBandAudioPart& StartPart() const { return *startPart; }
    const CircularBandGradientAudioPart& DynamicPart() const { return *dynamicPart; }
    const CircularBandAudioPart& EndPart() const { return *endPart; }

protected:
    void ApplyIntensity(float relativeIntensity) override;

private:
    std::optional<CircularBandAudioPart> initialPart;
    std::optional<CircularBandAudioPart> startPart;
    std::optional<CircularBandGradientAudioPart> dynamicPart;
    std::optional<CircularBandAudioPart> endPart;
    const IBandsDivisionInfo* bandsDivisionInfo = nullptr;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

#pragma once

// A back decoration of blades that sweep around the screen's centre, one turn per period of a
// pulse kept across the level's sections; each blade widens from the centre out to the view's
// corners. Its blades are made once for the most blades any screw of the level has; a section's
// screw shows as many of them as its settings ask for.

#include "game/scene/environment/BackDecorBase.h"
#include "game/scene/environment/BackDecorationPart.h"
#include "game/scene/pulse/SectionPulseProvider.h"

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class Mesh;
class MeshRenderer;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Environment
{

class ScrewBackDecor final : public BackDecorBase, public Pulse::SectionPulseProvider::IPulseCallback
{
public:
    static constexpr float SCREW_Z = 0.0F;
    static constexpr const char* PARTS_COUNT_JSON_KEY = "partsCount";
    static constexpr const char* START_WIDTH_JSON_KEY = "startWidth";
    static constexpr const char* END_WIDTH_JSON_KEY = "endWidth";
    static constexpr const char* SCALE_ALL_JSON_KEY = "scaleAll";

    struct SpecificConfig
    {
        int partsCount = 4;
        float startWidth = 0.5F;
        float endWidth = 0.7F;
        bool scaleAll = false;
    };

    // Empty or blank text gives the defaults; otherwise every key must be there and valid, or the
    // first failing one raises "Unable to initialize screw back decoration - specific config '{key}'
    // prop error.".
    static SpecificConfig ParseSpecificConfig(const std::string& specificJson);

    // What one screw setting of the level makes once, when the level starts: its parsed settings
    // and its blade, a trapezoid from the centre out to the view's corners.
    struct Style
    {
        SpecificConfig specific;
        std::shared_ptr<Engine::Mesh> blade;
    };
    // Fails as ParseSpecificConfig does.
    static Style CreateStyle(const Level::LevelSection::BackDecorationConfig& config);

    // Blades, hidden, until the screw has `bladeCount` of them.
    void Reserve(int bladeCount);
    // Shows the setting's blades, transparent, fading them in after `appearanceDelay` over
    // `appearanceDuration` seconds of game time; `config` and `style` outlive the dressing.
    void Dress(int referenceSectionIndex, const Level::LevelSection::BackDecorationConfig* config,
               const Style& style, float appearanceDelay, float appearanceDuration);

    void PerformUpdate(bool isRunning) override;
    bool PerformDisappearingUpdate(bool isRunning) override;
    void StartRemovalFromScene(float timeToRemove) override;
    void UpdateControlledProperty(float relativePulse) override;

    const SpecificConfig& Specific() const { return specificConfig; }
    float RotationDeg() const { return rotationDeg; }
    // The blades that the current setting shows.
    std::span<const std::unique_ptr<BackDecorationPart>> Parts() const { return {parts.data(), shownParts}; }

private:
    void Fit();
    float PartProgress(int index) const;

    std::optional<Pulse::SectionPulseProvider> pulseProvider;
    SpecificConfig specificConfig;
    std::vector<Engine::SceneObject*> partObjects;
    std::vector<Engine::MeshRenderer*> renderers;
    std::vector<std::unique_ptr<BackDecorationPart>> parts;
    std::size_t shownParts = 0;
    float rotationDeg = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment

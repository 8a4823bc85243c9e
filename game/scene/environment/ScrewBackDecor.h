#pragma once

// A back decoration of blades that sweep around the screen's centre, one turn per period of a
// pulse kept across the level's sections; each blade widens from the centre out to the view's
// corners.

#include "game/scene/environment/BackDecorBase.h"
#include "game/scene/environment/BackDecorationPart.h"
#include "game/scene/pulse/SectionPulseProvider.h"

#include <memory>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class SceneObject;
}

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

    void PerformUpdate(bool isRunning) override;
    bool PerformDisappearingUpdate(bool isRunning) override;
    void StartRemovalFromScene(float timeToRemove) override;
    void UpdateControlledProperty(float relativePulse) override;

    const SpecificConfig& Specific() const { return specificConfig; }
    float RotationDeg() const { return rotationDeg; }
    const std::vector<std::unique_ptr<BackDecorationPart>>& Parts() const { return parts; }

private:
    void Build(float appearanceDelay, float appearanceDuration) override;
    void Fit();
    float PartProgress(int index) const;

    std::unique_ptr<Pulse::SectionPulseProvider> pulseProvider;
    SpecificConfig specificConfig;
    std::vector<Engine::SceneObject*> partObjects;
    std::vector<std::unique_ptr<BackDecorationPart>> parts;
    float rotationDeg = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment

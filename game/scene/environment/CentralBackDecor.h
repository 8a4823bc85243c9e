#pragma once

// A back decoration of n-gon rings that stream with the section's beat from the planet's rim out to
// the view's corners (or inwards when inverted), one ring per emission slot of each cycle; or, in
// its static form, rings held at fixed places between the rim and the corners.

#include "game/scene/environment/BackDecorBase.h"
#include "game/scene/environment/BackDecorationPart.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class Mesh;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class CentralBackDecor final : public BackDecorBase
{
public:
    static constexpr int INITIAL_BUFFERED_PARTS_COUNT = 18;
    static constexpr float PART_Z = 0.0F;
    static constexpr float FAR_THRESHOLD_NOT_INVERTED_SAFETY_COEF = 1.33F;
    static constexpr const char* TYPE_JSON_KEY = "type";
    static constexpr const char* N_JSON_KEY = "n";
    static constexpr const char* WIDTH_JSON_KEY = "width";
    static constexpr const char* SPEED_JSON_KEY = "speed";
    static constexpr const char* ANGLE_JSON_KEY = "angle";
    static constexpr const char* ANGLE_DIF_JSON_KEY = "angleDif";
    static constexpr const char* ANGLE_SPEED_JSON_KEY = "angleSpeed";
    static constexpr const char* STATIC_PARTS_JSON_KEY = "static";

    struct SpecificConfig
    {
        Level::LevelSection::BackDecorationConfig::CentralType type =
            Level::LevelSection::BackDecorationConfig::CentralType::Ngon;
        int n = 4;
        float width = 0.2F;
        float speed = 1.0F;
        float angle = 0.0F;
        float angleDif = 0.0F;
        float angleSpeed = 0.0F;
        std::optional<std::vector<float>> staticParts;
    };

    // One ring.
    struct Ring
    {
        Engine::SceneObject* object = nullptr;
        std::unique_ptr<BackDecorationPart> part;
        float timeActivated = 0.0F;
        int cycleActivated = 0;
        int lastCycleUpdate = 0;
        float initialAngleDeg = 0.0F;
        float scale = 0.0F;
    };

    // Empty or blank text gives the defaults; otherwise the required keys (type, n, width, speed)
    // must be there and valid, or the first failing one raises "Unable to initialize central back
    // decoration - specific config '{key}' prop error."; the angles and the static places are
    // optional.
    static SpecificConfig ParseSpecificConfig(const std::string& specificJson);

    void PerformUpdate(bool isRunning) override;
    bool PerformDisappearingUpdate(bool isRunning) override;
    void StartRemovalFromScene(float timeToRemove) override;

    bool IsStatic() const
    {
        return specificConfig.staticParts.has_value() && !specificConfig.staticParts->empty();
    }
    const SpecificConfig& Specific() const { return specificConfig; }
    float NearScale() const { return nearVisibilityScaleThreshold; }
    float FarScale() const { return farVisibilityScaleThreshold; }
    // "Section durations were not yet initialized." before the first verse of the section.
    float FullSectionDuration() const;
    float SectionDuration() const;
    const std::vector<float>& EmittanceTimes() const { return emittanceTimes; }
    const std::vector<Ring*>& ActiveRings() const { return activeParts; }

private:
    void Build(float appearanceDelay, float appearanceDuration) override;
    Ring& CreateRing(int index);
    void AddBatch();
    void PrepareUpdate();
    void RunOnPastTheEnd();
    void InitializeSectionDurations();
    void ComputeScaleData();
    void Emit(float time);
    void PlaceRing(Ring& ring, std::size_t staticIndex);

    SpecificConfig specificConfig;
    std::shared_ptr<Engine::Mesh> ringMesh;
    float nearVisibilityScaleThreshold = 0.0F;
    float farVisibilityScaleThreshold = 0.0F;
    float scaleVisibilitySpan = 1.0F;
    int newPartsBatchSize = 1;
    bool sectionDurationsInitialized = false;
    float fullSectionDuration = 0.0F;
    float sectionDuration = 0.0F;
    std::vector<std::unique_ptr<Ring>> rings;
    std::vector<Ring*> activeParts;
    std::vector<Ring*> partsBufferQueue;
    std::vector<float> emittanceTimes;
    std::vector<bool> emittedData;
    int emitCycleIndex = -1;
    int emitCounter = 0;
    const Level::ActivePartDescription* currentPart = nullptr;
    // The current part's cycle, or the cycle the music would be in past the level's end.
    int currentCycle = 0;
    float currentSectionProgress = 0.0F;
    float appearanceDelay = 0.0F;
    float appearanceDuration = 0.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment

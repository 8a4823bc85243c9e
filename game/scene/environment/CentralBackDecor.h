#pragma once

// A back decoration of n-gon rings that stream with the section's beat from the planet's rim out to
// the view's corners (or inwards when inverted), one ring per emission slot of each cycle; or, in
// its static form, rings held at fixed places between the rim and the corners. Its rings are made
// when the level starts, as many as any central decoration of the level keeps at once, and dressed
// again for each section that uses it.

#include "game/scene/environment/BackDecorBase.h"
#include "game/scene/environment/BackDecorationPart.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Engine
{
class Mesh;
class MeshRenderer;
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
    // The emission slots of one cycle that a decoration has room for from the start: a section's
    // lengths are known only once its music is loaded, as it begins.
    static constexpr std::size_t EMISSION_SLOTS_CAPACITY = 512;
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
        Engine::MeshRenderer* renderer = nullptr;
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

    // What one central setting of the level makes once, when the level starts: its parsed settings
    // and its ring.
    struct Style
    {
        SpecificConfig specific;
        std::shared_ptr<Engine::Mesh> ringMesh;
    };
    // Fails as ParseSpecificConfig does.
    static Style CreateStyle(const Level::LevelSection::BackDecorationConfig& config);

    // The rings the setting keeps at once at the view's present size: those streaming from the rim
    // to the corners at its speed and period and those in waiting, in whole batches of its colours
    // and materials. Rings that do not move pile up for as long as the section plays, beyond this.
    int RingsNeeded(const Level::LevelSection::BackDecorationConfig& config, const Style& style) const;
    // Rings, hidden, until the decoration has `ringCount`, and room for EMISSION_SLOTS_CAPACITY slots.
    void Reserve(int ringCount);
    // Starts the setting's rings over, the static ones transparent and fading in after
    // `appearanceDelay` over `appearanceDuration` seconds of game time; `config` and `style`
    // outlive the dressing.
    void Dress(int referenceSectionIndex, const Level::LevelSection::BackDecorationConfig* config,
               const Style& style, float appearanceDelay, float appearanceDuration);

    void PerformUpdate(bool isRunning) override;
    bool PerformDisappearingUpdate(bool isRunning) override;
    void StartRemovalFromScene(float timeToRemove) override;

    bool IsStatic() const { return IsStatic(style->specific); }
    const SpecificConfig& Specific() const { return style->specific; }
    float NearScale() const { return nearVisibilityScaleThreshold; }
    float FarScale() const { return farVisibilityScaleThreshold; }
    // "Section durations were not yet initialized." before the first verse of the section.
    float FullSectionDuration() const;
    float SectionDuration() const;
    const std::vector<float>& EmittanceTimes() const { return emittanceTimes; }
    const std::vector<Ring*>& ActiveRings() const { return activeParts; }

private:
    static bool IsStatic(const SpecificConfig& specific)
    {
        return specific.staticParts.has_value() && !specific.staticParts->empty();
    }
    static int BatchSize(const Level::LevelSection::BackDecorationConfig& config);
    void CreateRing();
    Ring& TakeRing(int index);
    void AddBatch();
    void PrepareUpdate();
    void RunOnPastTheEnd();
    void InitializeSectionDurations();
    void ComputeScaleData();
    void Emit(float time);
    void PlaceRing(Ring& ring, std::size_t staticIndex);

    const Style* style = nullptr;
    float nearVisibilityScaleThreshold = 0.0F;
    float farVisibilityScaleThreshold = 0.0F;
    float scaleVisibilitySpan = 1.0F;
    int newPartsBatchSize = 1;
    bool sectionDurationsInitialized = false;
    float fullSectionDuration = 0.0F;
    float sectionDuration = 0.0F;
    std::vector<std::unique_ptr<Ring>> rings;
    // The rings of `rings` that the current setting has taken, in the order it took them.
    std::size_t ringsTaken = 0;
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

#pragma once

// When diamonds show in an ordinary level: each beat of the section's diamond pulse gets one chance
// per cycle to have a diamond fully grown on it, repeats of a section are less generous, emissions
// keep three seconds apart, and no level emits more than its own limit or more than would take the
// player's total past 999.

#include "engine/scene/SceneTemplate.h"
#include "game/level/LevelSection.h"
#include "game/level/PartCharacteristic.h"
#include "game/scene/diamonds/IDiamondsEmitter.h"

#include <memory>

namespace Korvale::Engine
{
class AudioClip;
class IFrameClock;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Game::Scene
{
class GameRandom;
}

namespace Korvale::Tavrine::Game::Scene::Diamonds
{

class DiamondController;

class DiamondsEmitter final : public IDiamondsEmitter
{
public:
    // Seconds of level time between two emissions at least.
    static constexpr float MIN_EMISSION_TIME_DIF = 3.0F;
    // The most diamonds the player holds over all levels together.
    static constexpr int MAX_TOTAL_DIAMONDS = 999;

    // The pulse beats of one cycle of a section and how long a diamond takes to grow and to stay.
    struct EmissionWindow
    {
        float pulsePeriod = 1.0F;
        // The section without its pre part.
        float sectionDuration = 0.0F;
        float appearanceDuration = 0.0F;
        float activeDuration = 0.0F;
    };

    // What decides whether a candidate becomes a diamond.
    struct EmissionState
    {
        bool diamondShown = false;
        int emittedDiamonds = 0;
        int maxDiamonds = 0;
        // Level time now and of the last emission (seconds).
        float now = 0.0F;
        float lastEmissionTime = 0.0F;
        float emissionProbability = 0.0F;
        int cycleIndex = 0;
    };

    // The beat whose diamond has to start growing now, `time` seconds after the cycle's first verse
    // began: true with its time when there is one. A beat is resolved (lastResolvedIndex) once it has
    // been offered or has gone by; a beat still too far ahead stays open; the section's last beats
    // are never offered, so no diamond outlives its cycle.
    static bool ResolveNextEmissionTime(float time, const EmissionWindow& window, int& lastResolvedIndex,
                                        float& emissionTime);
    // randomValue is uniform in [0, 1].
    static bool AcceptsCandidate(const EmissionState& state, float randomValue);

    // The random numbers are the game scene's; the stored totals come from the persistency manager
    // (none, or not loaded: no diamonds held yet).
    DiamondsEmitter(Engine::SceneTemplate diamondTemplate, GameRandom* random,
                    Common::Persistency::IPersistencyManager* persistencyManager);

    void Initialize(Planet::PlanetController* planetController,
                    Audio::GameAudioManager* gameAudioManager) override;
    void PerformUpdate() override;
    void Collect() override;

    const DiamondController* Diamond() const override { return diamondInstance; }
    int MaxDiamonds() const { return maxDiamonds; }
    int EmittedDiamonds() const { return emittedDiamonds; }

private:
    void ResolveCurrent(const Level::PartCharacteristic& part);
    void EndDiamondOfEndedSection(int currentSectionIndex);

    Engine::SceneTemplate diamondTemplate;
    GameRandom* random;
    Common::Persistency::IPersistencyManager* persistencyManager;
    Audio::GameAudioManager* gameAudioManager = nullptr;
    Planet::PlanetController* planetController = nullptr;
    DiamondController* diamondInstance = nullptr;
    const Engine::IFrameClock* clock = nullptr;
    std::shared_ptr<const Engine::AudioClip> appearanceClip;
    std::shared_ptr<const Engine::AudioClip> collectClip;
    float emissionProbability = 0.0F;
    int maxDiamonds = 0;
    int emittedDiamonds = 0;
    float levelTime = 0.0F;
    float lastEmissionTime = 0.0F;
    int currentLevelSectionIndex = -1;
    int currentLevelSectionCycle = -1;
    const Level::LevelSection::AppearanceConfig* currentSectionAppearanceConfig = nullptr;
    float currentSectionDuration = 0.0F;
    float currentSectionPreDuration = 0.0F;
    float currentSectionTimeShift = 0.0F;
    float pulsePeriod = 0.0F;
    int lastResolvedEmissionIndex = -1;
    // The section the shown diamond was emitted in; -1 when none is shown.
    int diamondSectionIndex = -1;
};

} // namespace Korvale::Tavrine::Game::Scene::Diamonds

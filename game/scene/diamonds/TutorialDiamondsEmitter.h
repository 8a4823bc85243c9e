#pragma once

// The tutorial level's one diamond: it shows at a fixed time of one section's cycle, with no chance,
// spacing or limit, and that section repeats until it has been collected. The in-game tutorial
// follows the collection through GemCollected.

#include "engine/scene/SceneTemplate.h"
#include "game/level/LevelSection.h"
#include "game/level/PartCharacteristic.h"
#include "game/scene/diamonds/ITutorialDiamondsEmitter.h"
#include "library/utils/Event.h"

#include <memory>

namespace Korvale::Engine
{
class AudioClip;
}

namespace Korvale::Tavrine::Game::Scene::Diamonds
{

class DiamondController;

class TutorialDiamondsEmitter final : public ITutorialDiamondsEmitter
{
public:
    using GemCollectedEvent = Library::Utils::Event<>;

    // Tuning values of the scene.
    struct Settings
    {
        // The section whose cycles show the diamond.
        int emitSectionIndex = 0;
        // Seconds after the section's first verse begins at which the diamond is fully grown.
        float emitTime = 0.0F;
    };

    TutorialDiamondsEmitter(Settings settings, Engine::SceneTemplate diamondTemplate);

    void Initialize(Planet::PlanetController* planetController,
                    Audio::GameAudioManager* gameAudioManager) override;
    void PerformUpdate() override;
    void Collect() override;
    bool EmittingSectionCollecting() const override;

    // Raised when the player has collected the diamond.
    GemCollectedEvent& GemCollected() { return gemCollected; }
    const DiamondController* Diamond() const override { return diamondInstance; }

private:
    void ResolveCurrent(const Level::PartCharacteristic& part);
    bool ResolveEmission(float& currentTime);

    Settings settings;
    Engine::SceneTemplate diamondTemplate;
    Audio::GameAudioManager* gameAudioManager = nullptr;
    Planet::PlanetController* planetController = nullptr;
    DiamondController* diamondInstance = nullptr;
    std::shared_ptr<const Engine::AudioClip> appearanceClip;
    std::shared_ptr<const Engine::AudioClip> collectClip;
    bool emissionResolved = false;
    int currentLevelSectionIndex = -1;
    int currentLevelSectionCycle = -1;
    const Level::LevelSection::AppearanceConfig* currentSectionAppearanceConfig = nullptr;
    float currentSectionPreDuration = 0.0F;
    GemCollectedEvent gemCollected;
};

} // namespace Korvale::Tavrine::Game::Scene::Diamonds

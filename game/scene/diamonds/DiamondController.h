#pragma once

// One diamond in front of the planet's centre: it grows, stays for a moment and shrinks away on its
// own clock, in the colours of the section it was emitted in, and bursts into its ring and glow when
// the player collects it. The emitters drive it; one object serves every emission of a level.

#include "engine/render/AnimationCurve.h"
#include "engine/scene/Component.h"
#include "game/level/LevelSection.h"
#include "library/utils/LinearFloatChanger.h"

namespace Korvale::Engine
{
class IFrameClock;
class MeshRenderer;
class Mesh;
class ParticleSystem;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Diamonds
{

class DiamondController final : public Engine::Component
{
public:
    // Seconds a collected diamond stays shown at least, so that its particles can play.
    static constexpr float MIN_COLLECTION_DURATION = 0.25F;
    // Seconds between the two glows of a collection.
    static constexpr float SECOND_GLOW_DELAY = 0.1F;

    // Tuning values of the scene: the three phases' lengths, how far in front of the planet's rim the
    // diamond stands, and its rotation (degrees) and uniform scale over each phase's relative progress.
    struct Settings
    {
        float appearanceDuration = 0.5F;
        float activeDuration = 1.0F;
        float disappearanceDuration = 0.5F;
        float zShift = 0.5F;
        Engine::AnimationCurve appearanceRotation;
        Engine::AnimationCurve activeRotation;
        Engine::AnimationCurve disappearanceRotation;
        Engine::AnimationCurve appearanceScale;
        Engine::AnimationCurve activeScale;
        Engine::AnimationCurve disappearanceScale;
    };

    // The parts of the diamond's object: the gem that turns and scales, and the two particle effects
    // that stay at full size beside it.
    struct Wiring
    {
        Engine::SceneObject* gem = nullptr;
        Engine::MeshRenderer* gemRenderer = nullptr;
        Engine::ParticleSystem* ringParticleSystem = nullptr;
        Engine::ParticleSystem* glowParticleSystem = nullptr;
    };

    DiamondController(Settings settings, Wiring wiring);

    // Hidden, in front of the planet's centre towards the camera.
    void Initialize(const Planet::PlanetController* planetController);
    // Shows the diamond so that it is fully grown and in the middle of its active phase at
    // emissionTime; currentTime and emissionTime are on one clock (seconds).
    void Activate(float currentTime, float emissionTime,
                  const Level::LevelSection::AppearanceConfig* appearanceConfig);
    // Each running frame; true while the diamond is shown.
    bool PerformUpdate();
    // False when there is nothing to collect: hidden or already collected.
    bool Collect();
    // Hides the diamond at once, its second glow still to come included: its section is over.
    void Deactivate();
    // True when a diamond asked for now would appear in time for emissionTime; isLate when it is too
    // late for that.
    bool CanAppear(float currentTime, float emissionTime, bool& isLate) const;

    bool IsActive() const;
    void SetActive(bool active);
    bool Collected() const { return collected; }
    // The diamond's own clock, from 0 to the three phases' total.
    float ClockValue() const { return timeChanger.CurrentValue(); }
    float TotalDuration() const;
    const Settings& GetSettings() const { return settings; }

    // A cut gem a unit high, its table up and its point down, facing the camera, with its facets in
    // slightly different shades.
    static std::shared_ptr<Engine::Mesh> CreateGemMesh();

private:
    void UpdateTransformByTime();
    void UpdateTransform(float relativeProgress, const Engine::AnimationCurve& rotationCurve,
                         const Engine::AnimationCurve& scaleCurve);
    void InitVisualAppearance();
    void EnsureCollectDisplay();
    void EmitGlow();
    // The second glow of a collection, once its delay has passed; stepped by the diamond's own update
    // rather than a task, so that it allocates nothing and can never outlive the diamond.
    void EmitGlowDelayed(float deltaTime);

    Settings settings;
    Wiring wiring;
    const Engine::IFrameClock* clock = nullptr;
    Library::Utils::LinearFloatChanger timeChanger;
    const Level::LevelSection::AppearanceConfig* appearanceConfig = nullptr;
    bool initialGlowTriggered = false;
    bool collected = false;
    // Seconds until the second glow of a collection; below 0 when none is to come.
    float secondGlowDelay = -1.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::Diamonds

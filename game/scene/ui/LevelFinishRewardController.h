#pragma once

// What a star and a tick of the finish screen share: an outline symbol that, when earned, gets a
// burst of particles laid exactly over it in front of the camera and, a moment later, its full
// symbol with the reward sound.

#include "engine/core/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneTemplate.h"
#include "game/level/LevelSpecification.h"

#include <memory>

namespace Korvale::Engine
{
class AudioClip;
class Camera;
class Image;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioManager;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class AppearEffectController;

class LevelFinishRewardController : public Engine::Component
{
public:
    struct Wiring
    {
        // The outline symbol and the full one over it.
        Engine::Image* image = nullptr;
        Engine::Image* fullImage = nullptr;
        // Builds an object with an AppearEffectController; its copies are made under effectsParent,
        // which lies outside every canvas (particles are drawn in the world).
        Engine::SceneTemplate effectTemplate;
        Engine::SceneObject* effectsParent = nullptr;
        // How far in front of the scene camera the burst is placed.
        float effectDistanceFromCamera = 0.0F;
        // Seconds of game time from the burst to the full symbol.
        float staticShowDelay = 0.0F;
        // The game being played.
        const General::LoadedGame* playedGame = nullptr;
    };

    // Keeps the camera, the audio manager and the appearance; both symbols take the rewards colour,
    // the outline is shown and the full symbol hidden. Argument-null failures naming
    // `appearanceConfig`, `sceneCamera` or `gameAudioManager`.
    void Initialize(const Level::LevelSpecification::AppearanceConfig* appearanceConfig,
                    Engine::Camera* sceneCamera, Audio::GameAudioManager* gameAudioManager);

    bool IsFullShown() const;
    // The bursts made so far.
    int EffectsCount() const { return effectsCount; }

protected:
    // The parts must be given (argument-null failures naming them); the distance must be above 0.
    explicit LevelFinishRewardController(Wiring wiring);

    // A burst covering the symbol, placed in front of the camera.
    AppearEffectController& CreateEffect();
    // Waits, plays the reward sound and shows the full symbol.
    Engine::Task RevealFull();

private:
    Wiring wiring;
    const Level::LevelSpecification::AppearanceConfig* appearanceConfig = nullptr;
    Engine::Camera* sceneCamera = nullptr;
    Audio::GameAudioManager* gameAudioManager = nullptr;
    std::shared_ptr<const Engine::AudioClip> rewardGainClip;
    int effectsCount = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

#pragma once

// Dresses each section's back decorations from the section's settings as the section begins, fades
// the previous section's ones out, and updates both until the old ones are gone and wait in the
// pool, which is filled when the level starts, for a later section.

#include "engine/scene/Component.h"
#include "game/scene/environment/BackDecorBase.h"
#include "game/scene/environment/BackDecorationPool.h"
#include "library/utils/Event.h"

#include <vector>

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Environment
{

class BackDecorationsController final : public Engine::Component
{
public:
    static constexpr float FIRST_APPEARANCE_START_PRE_RATIO = 0.8F;
    static constexpr float FIRST_APPERANCE_DURATION_PRE_RATIO = 0.3F;
    static constexpr float DISSAPEARANCE_DURATION_PRE_RATIO = 0.5F;
    static constexpr float APPERANCE_START_PRE_RATIO = 0.25F;
    static constexpr float APPERANCE_DURATION_PRE_RATIO = 0.6F;
    static constexpr std::size_t INITIAL_CAPACITY = 24;

    explicit BackDecorationsController(BackDecorBase::Resources resources);
    ~BackDecorationsController() override;

    // Argument-null failures naming sceneCamera and planetController; fills the pool for the played
    // level, failing as the decorations' settings do.
    void Initialize(Engine::Camera* sceneCamera, Planet::PlanetController* planetController);
    void PerformUpdate(bool isRunning);

    const std::vector<BackDecorBase*>& Decorations() const { return decorations; }
    const std::vector<BackDecorBase*>& DisappearingDecorations() const { return disappearingDecorations; }
    const BackDecorationPool& Pool() const { return pool; }

private:
    void HandleActiveSectionChanged(int oldSection, int newSection);
    void StartRemoval(float duration);
    void Create(int sectionIndex, float appearanceDelay, float appearanceDuration);

    BackDecorBase::Resources resources;
    BackDecorationPool pool;
    Engine::Camera* sceneCamera = nullptr;
    Planet::PlanetController* planetController = nullptr;
    std::vector<BackDecorBase*> decorations;
    std::vector<BackDecorBase*> disappearingDecorations;
    // The game outlives the scene's parts; its timeline goes when the game ends, taking the
    // subscription with it.
    General::LoadedGame* playedGame = nullptr;
    Library::Utils::Event<int, int>::Token sectionToken = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment

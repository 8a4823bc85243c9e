#pragma once

// The back decorations of a level, made when the level starts: for each kind, as many as two
// sections in a row use (a section's own and the previous section's, still fading out), each with
// the blades or rings that the level's largest setting of its kind needs, and each setting's parsed
// settings and mesh. A section change dresses idle ones from the section's settings and moves them
// under the decorations' object; faded ones go back to wait, hidden.

#include "game/level/LevelSection.h"
#include "game/scene/environment/CentralBackDecor.h"
#include "game/scene/environment/ScrewBackDecor.h"

#include <deque>
#include <utility>
#include <vector>

namespace Korvale::Engine
{
class Camera;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Scene::Environment
{

class BackDecorationPool
{
public:
    using Config = Level::LevelSection::BackDecorationConfig;

    // Fills the pool for the played level, under a hidden object of the scene of `decorationsObject`,
    // under which the dressed decorations go. Fails as the decorations' settings do.
    void Fill(Engine::SceneObject& decorationsObject, Engine::Camera* sceneCamera,
              Planet::PlanetController* planetController, const BackDecorBase::Resources& resources);

    // An idle decoration of the setting's kind, dressed from it under the decorations' object; a
    // setting that the level did not have when the pool was filled makes its own. An unknown kind is
    // argument-out-of-range naming "type".
    BackDecorBase& Acquire(int sectionIndex, const Config& config, float appearanceDelay,
                           float appearanceDuration);
    // Hides a faded decoration and lets it wait to be dressed again.
    void Release(BackDecorBase& decoration);

    std::size_t IdleCount() const { return idleScrews.size() + idleCentrals.size(); }

private:
    template <class Decoration> Decoration& Make();
    // An idle one, or a new one when none waits, moved under the decorations' object and shown.
    template <class Decoration> Decoration& Take(std::vector<Decoration*>& idle);
    const ScrewBackDecor::Style& ScrewStyle(const Config& config);
    const CentralBackDecor::Style& CentralStyle(const Config& config);

    Engine::SceneObject* decorationsObject = nullptr;
    Engine::SceneObject* waiting = nullptr;
    Engine::Camera* sceneCamera = nullptr;
    Planet::PlanetController* planetController = nullptr;
    BackDecorBase::Resources resources;
    // Decorations keep pointing at their style while they show it.
    std::deque<std::pair<const Config*, ScrewBackDecor::Style>> screwStyles;
    std::deque<std::pair<const Config*, CentralBackDecor::Style>> centralStyles;
    std::vector<ScrewBackDecor*> idleScrews;
    std::vector<CentralBackDecor*> idleCentrals;
    int bladesNeeded = 0;
    int ringsNeeded = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Environment

/*
 * Sizes, builds and recycles the decorations of a level. Fill walks the sections once to find the
 * peak demand and cache a style for each setting, then makes the decorations and reserves their
 * pieces. Acquire takes an idle one, moves it under the visible parent and dresses it; Release
 * reverses the move and returns it to the idle list of its kind. The idle lists hold just the
 * decorations not in use, so a decoration is either in one of them or with the caller.
 */
#include "game/scene/environment/BackDecorationPool.h"

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/scene/planet/PlanetController.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <type_traits>

namespace Korvale::Tavrine::Game::Scene::Environment
{

void BackDecorationPool::Fill(Engine::SceneObject& decorations, Engine::Camera* camera,
                              Planet::PlanetController* planet, const BackDecorBase::Resources& drawResources)
{
    decorationsObject = &decorations;
    sceneCamera = camera;
    planetController = planet;
    resources = drawResources;
    waiting = &decorations.OwningScene().CreateObject("WaitingDecorations");
    // Whatever is parented here stays hidden with its parent, including decorations that have just
    // been made.
    waiting->SetActive(false);

    std::size_t screwsNeeded = 0;
    std::size_t centralsNeeded = 0;
    std::size_t previousScrews = 0;
    std::size_t previousCentrals = 0;
    const Level::LevelDefinition& level = *planet->PlayedGame().LevelDefinition();
    for (std::size_t sectionIndex = 0; sectionIndex < level.levelSections.size(); ++sectionIndex)
    {
        std::size_t screws = 0;
        std::size_t centrals = 0;
        for (const Config& config : level.levelSections[sectionIndex]->effectsConfig.backDecorationsConfig)
        {
            switch (config.type)
            {
            case Config::Type::Screw:
                ++screws;
                // Asking for the style here also parses and caches it, so a later Acquire for the
                // same setting finds it ready.
                bladesNeeded = std::max(bladesNeeded, ScrewStyle(config).specific.partsCount);
                break;
            case Config::Type::Central:
                ++centrals;
                // The result isn't needed yet; the call is made to fill the cache, which the ring
                // measurement below goes through.
                CentralStyle(config);
                break;
            default:
                throw Library::Utils::ArgumentOutOfRangeException("type");
            }
        }
        // A section's decorations overlap with those of the one before while these fade out.
        // Sections with 2, 3 and 1 screws give sums of 2, 5 and 4, so five screws are made rather
        // than the six of the whole level.
        screwsNeeded = std::max(screwsNeeded, screws + previousScrews);
        centralsNeeded = std::max(centralsNeeded, centrals + previousCentrals);
        previousScrews = screws;
        previousCentrals = centrals;
    }

    // Both parents get room for the full number, since decorations move between them during play.
    decorationsObject->ReserveChildren(decorationsObject->ChildCount() + screwsNeeded + centralsNeeded);
    waiting->ReserveChildren(screwsNeeded + centralsNeeded);
    idleScrews.reserve(screwsNeeded);
    idleCentrals.reserve(centralsNeeded);
    for (std::size_t k = 0; k < screwsNeeded; ++k)
    {
        idleScrews.push_back(&Make<ScrewBackDecor>());
    }
    for (std::size_t k = 0; k < centralsNeeded; ++k)
    {
        idleCentrals.push_back(&Make<CentralBackDecor>());
    }
    // Measuring rings takes an initialized decoration, so it waits until the centrals exist.
    // Without any, there are no central styles to measure either.
    if (!idleCentrals.empty())
    {
        const CentralBackDecor& measure = *idleCentrals.front();
        for (const auto& [config, style] : centralStyles)
        {
            ringsNeeded = std::max(ringsNeeded, measure.RingsNeeded(*config, style));
        }
    }
    for (ScrewBackDecor* screw : idleScrews)
    {
        screw->Reserve(bladesNeeded);
    }
    for (CentralBackDecor* central : idleCentrals)
    {
        central->Reserve(ringsNeeded);
    }
}

template <class Decoration> Decoration& BackDecorationPool::Make()
{
    constexpr bool isScrew = std::is_same_v<Decoration, ScrewBackDecor>;
    Engine::SceneObject& object = waiting->CreateChild(isScrew ? "ScrewDecoration" : "CentralDecoration");
    auto& decoration = object.AddComponent<Decoration>();
    // Initialize runs here, once for each decoration, so dressing it later can rely on its camera,
    // planet and resources.
    decoration.Initialize(sceneCamera, planetController, resources);
    return decoration;
}

const ScrewBackDecor::Style& BackDecorationPool::ScrewStyle(const Config& config)
{
    // Styles are matched by the setting's address, not its contents. Settings must therefore stay
    // where they are while the pool is in use, and two equal settings get a style each.
    const auto found = std::find_if(screwStyles.begin(), screwStyles.end(),
                                    [&config](const auto& style) { return style.first == &config; });
    if (found != screwStyles.end())
    {
        return found->second;
    }
    // Adding at the end of a deque leaves references to its existing elements valid, so
    // decorations already showing a style keep a good pointer. A vector could move its elements
    // here.
    return screwStyles.emplace_back(&config, ScrewBackDecor::CreateStyle(config)).second;
}

const CentralBackDecor::Style& BackDecorationPool::CentralStyle(const Config& config)
{
    const auto found = std::find_if(centralStyles.begin(), centralStyles.end(),
                                    [&config](const auto& style) { return style.first == &config; });
    if (found != centralStyles.end())
    {
        return found->second;
    }
    return centralStyles.emplace_back(&config, CentralBackDecor::CreateStyle(config)).second;
}

template <class Decoration> Decoration& BackDecorationPool::Take(std::vector<Decoration*>& idle)
{
    Decoration* decoration = nullptr;
    // An empty list isn't an error: section changes that come faster than the fades end can need
    // more than the planned number.
    if (idle.empty())
    {
        decoration = &Make<Decoration>();
    }
    else
    {
        decoration = idle.back();
        idle.pop_back();
    }
    // The object leaves its hidden parent and is switched on before the caller dresses it.
    decoration->Owner().SetParent(*decorationsObject);
    decoration->Owner().SetActive(true);
    return *decoration;
}

BackDecorBase& BackDecorationPool::Acquire(int sectionIndex, const Config& config, float appearanceDelay,
                                           float appearanceDuration)
{
    switch (config.type)
    {
    case Config::Type::Screw:
    {
        ScrewBackDecor& screw = Take(idleScrews);
        screw.Dress(sectionIndex, &config, ScrewStyle(config), appearanceDelay, appearanceDuration);
        return screw;
    }
    case Config::Type::Central:
    {
        CentralBackDecor& central = Take(idleCentrals);
        central.Dress(sectionIndex, &config, CentralStyle(config), appearanceDelay, appearanceDuration);
        return central;
    }
    default:
        throw Library::Utils::ArgumentOutOfRangeException("type");
    }
}

// The decoration must come from Acquire and be released once for each time it was taken. A second
// release would list it twice, and two later settings would then dress the same object.
void BackDecorationPool::Release(BackDecorBase& decoration)
{
    decoration.Owner().SetActive(false);
    decoration.Owner().SetParent(*waiting);
    // The caller holds just the base type, so the actual type decides which idle list takes it
    // back.
    if (auto* screw = dynamic_cast<ScrewBackDecor*>(&decoration))
    {
        idleScrews.push_back(screw);
    }
    else if (auto* central = dynamic_cast<CentralBackDecor*>(&decoration))
    {
        idleCentrals.push_back(central);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Environment

/*
 * Creates the level's layers and passes them section changes and frame updates. The work hangs on
 * the timeline's section event: the first real section instantiates one layer per level setting,
 * and the same call then starts those layers towards that section's look. Initialize has to
 * subscribe before that first section begins, and the game must outlive this object, whose
 * destructor unsubscribes.
 */
#include "game/scene/environment/MovingLayersController.h"

#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/scene/environment/MovingLayerController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::Environment
{

MovingLayersController::MovingLayersController(Engine::SceneTemplate layerTemplate,
                                               const EnvironmentMaterials* layerMaterials)
    : movingLayerTemplate(std::move(layerTemplate))
    , materials(layerMaterials)
{
}

MovingLayersController::~MovingLayersController()
{
    // playedGame is null when Initialize has not got past its checks, and then there is no
    // subscription to drop. Otherwise the handler must go now, because it captures this.
    if (auto* timeline = playedGame != nullptr ? playedGame->LevelProgressDescription() : nullptr)
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
    }
}

void MovingLayersController::Initialize(Engine::Camera* camera, General::LoadedGame& game)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(camera, "sceneCamera");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(materials, "materials");
    sceneCamera = camera;
    playedGame = &game;
    sectionToken = game.LevelProgressDescription()->ActiveSectionChanged().Subscribe(
        [this](int oldSection, int newSection) { HandleActiveSectionChanged(oldSection, newSection); });
}

void MovingLayersController::HandleActiveSectionChanged(int oldSection, int newSection)
{
    // A negative index means that no section is active; the layers keep the look they have.
    if (newSection < 0)
    {
        return;
    }
    const Level::LevelProgressDescription& timeline = *playedGame->LevelProgressDescription();
    const Level::LevelDefinition& level = timeline.Level();
    // Going from -1 to 0 creates the layers; if the timeline drops back to -1 and enters a section
    // again, the existing ones are reused instead of doubled.
    if (oldSection < 0 && layers.empty())
    {
        layers.reserve(level.movingLayersConfig.size());
        for (const auto& config : level.movingLayersConfig)
        {
            auto* layer = movingLayerTemplate.Instantiate(Owner()).GetComponent<MovingLayerController>();
            Library::Utils::ExceptionUtils::AssertArgumentNotNull(layer, "movingLayerTemplate");
            layer->Initialize(config, *materials);
            layers.push_back(layer);
        }
    }
    const Level::LevelSection& section = *level.levelSections.at(static_cast<std::size_t>(newSection));
    const Level::ActivePartDescription* current = timeline.CurrentPart();
    // The blend lasts a fixed share of the part now playing: a ratio of 0.8, say, would make it
    // 1.6 s in a 2 s part. Without a current part the duration is 0.
    const float duration =
        General::TimingConfig::PRE_PART_COMPL_RATIO * (current != nullptr ? current->duration : 0.0F);
    for (std::size_t i = 0; i < layers.size(); ++i)
    {
        // Layers and section settings are paired by index, so a section needs at least as many
        // entries as there are layers; at fails on a shorter list.
        layers[i]->UpdateConfig(section.effectsConfig.movingLayersConfig.at(i), duration);
    }
}

void MovingLayersController::PerformUpdate(bool isRunning)
{
    for (MovingLayerController* layer : layers)
    {
        layer->PerformUpdate(isRunning, *sceneCamera);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Environment

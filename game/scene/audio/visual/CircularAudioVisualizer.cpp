/*
 * Turns section changes on the level's timeline into colour changes for the derived visualizer,
 * and computes the angles at which its bands stand. Initialize subscribes a handler that looks up
 * the new section's colours and the time to blend to them; the destructor takes the subscription
 * back.
 */
#include "game/scene/audio/visual/CircularAudioVisualizer.h"

#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/planet/PlanetController.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

CircularAudioVisualizer::~CircularAudioVisualizer()
{
    // The handler holds `this`, so it must not stay subscribed after destruction. The planet
    // controller therefore has to be alive still when an initialised visualizer is destroyed.
    if (planetController != nullptr)
    {
        if (Level::LevelProgressDescription* timeline =
                planetController->PlayedGame().LevelProgressDescription())
        {
            timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
        }
    }
}

void CircularAudioVisualizer::Initialize(Library::Scene::Audio::AudioSpectrumProvider* provider,
                                         Planet::PlanetController* planet, Engine::Camera* camera)
{
    // The base call comes first: it rejects a null planet before it is used below, and stores the
    // pointer the handler relies on.
    AudioVisualizer::Initialize(provider, planet, camera);
    sectionToken = planet->PlayedGame().LevelProgressDescription()->ActiveSectionChanged().Subscribe(
        [this](int oldSection, int newSection) { HandleActiveSectionChanged(oldSection, newSection); });
}

float CircularAudioVisualizer::SectionAngle(int index, int count, bool isLeft)
{
    // Each side shares half a turn. For 5 bands a slot is 36 degrees, so index 0 stands at 18 and
    // index 4 at 162, which leaves half a slot free at top and bottom. `count` must be above zero.
    const float slot = 180.0F / static_cast<float>(count);
    const float angle = slot / 2.0F + static_cast<float>(index) * slot;
    return isLeft ? angle : -angle;
}

void CircularAudioVisualizer::HandleActiveSectionChanged(int oldSection, int newSection)
{
    // A negative index stands for no section, so the colours stay as they were.
    if (newSection < 0)
    {
        return;
    }
    const General::LoadedGame& game = planetController->PlayedGame();
    const Level::LevelSection& section =
        *game.LevelDefinition()->levelSections.at(static_cast<std::size_t>(newSection));
    const Level::ActivePartDescription* current = game.LevelProgressDescription()->CurrentPart();
    // Without a current part the blend time is 0.
    const float duration =
        General::TimingConfig::PRE_PART_COMPL_RATIO * (current != nullptr ? current->duration : 0.0F);
    HandleConfigUpdate(section.audioVisualConfig.leftAudioVisualConfig,
                       section.audioVisualConfig.rightAudioVisualConfig, oldSection < 0, duration);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

/*
 * Fills up to three stars in a fixed order from a single timed task. Show checks and stores the
 * count, then starts StarsSequence, which reads it back between its waits. Initialize has to run
 * first, since it prepares the stars for their bursts.
 */
#include "game/scene/ui/LevelFinishStarsController.h"

#include "engine/scene/SceneObject.h"
#include "game/scene/ui/LevelFinishStarController.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Game::Scene::UI
{

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;

LevelFinishStarsController::LevelFinishStarsController(Wiring starsWiring)
    : wiring(starsWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.star1, "star1");
    ExceptionUtils::AssertArgumentNotNull(wiring.star2, "star2");
    ExceptionUtils::AssertArgumentNotNull(wiring.star3, "star3");
    // Zero is allowed; the negated form also refuses NaN.
    if (!(wiring.initDelay >= 0.0F))
    {
        throw ArgumentOutOfRangeException("initDelay", "The delay cannot be negative.");
    }
    if (!(wiring.betweenStarDelay >= 0.0F))
    {
        throw ArgumentOutOfRangeException("betweenStarDelay", "The delay cannot be negative.");
    }
}

void LevelFinishStarsController::Initialize(
    const Level::LevelSpecification::AppearanceConfig* appearanceConfig, Engine::Camera* sceneCamera,
    Audio::GameAudioManager* gameAudioManager)
{
    for (LevelFinishStarController* star : {wiring.star1, wiring.star2, wiring.star3})
    {
        star->Initialize(appearanceConfig, sceneCamera, gameAudioManager);
    }
}

void LevelFinishStarsController::Show(int count)
{
    // Checked here rather than after the first wait, where the failure would only end the task.
    if (count < 0 || count > MAX_STARS_COUNT)
    {
        throw ArgumentOutOfRangeException("starsCount");
    }
    Owner().SetActive(true);
    // StarsSequence reads this field after its waits, so a second Show during a running sequence
    // changes the count for both.
    starsCount = count;
    Owner().StartTask(StarsSequence());
}

Engine::Task LevelFinishStarsController::StarsSequence()
{
    // With delays of 0.5 s and 0.3 s, a count of 2 starts the stars at about 0.5 s and 0.8 s and
    // ends without a further wait.
    co_await Engine::WaitForSeconds{wiring.initDelay};
    if (starsCount == 0)
    {
        co_return;
    }
    // Returns at once while the star reveals itself in its own task, so the between-star delay
    // runs from burst to burst and reveals may overlap.
    wiring.star1->ShowFullStar();
    if (starsCount == 1)
    {
        co_return;
    }
    co_await Engine::WaitForSeconds{wiring.betweenStarDelay};
    wiring.star2->ShowFullStar();
    if (starsCount == 2)
    {
        co_return;
    }
    co_await Engine::WaitForSeconds{wiring.betweenStarDelay};
    wiring.star3->ShowFullStar();
}

} // namespace Korvale::Tavrine::Game::Scene::UI

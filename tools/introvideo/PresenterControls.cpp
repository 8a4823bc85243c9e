/*
 * Passes updates on to the wrapped player, except during the first `waitFrames` updates of each
 * tutorial break.
 */
#include "tools/introvideo/PresenterControls.h"

#include "game/scene/game/ITutorialController.h"

namespace Korvale::Tavrine::Tools::IntroVideo
{

PresenterControls::PresenterControls(
    std::unique_ptr<Tavrine::Game::Controls::IGameControls> builtInPlayer,
    const Tavrine::Game::Scene::Game::ITutorialController& tutorialController, int framesToWait)
    : player(std::move(builtInPlayer))
    , tutorial(tutorialController)
    , waitFrames(framesToWait)
{
}

void PresenterControls::Update(bool isRunning)
{
    if (!tutorial.IsPaused())
    {
        waitedFrames = 0;
    }
    else if (waitedFrames < waitFrames)
    {
        // With a wait of 45, the first 45 paused updates stop here and the 46th reaches the
        // player.
        ++waitedFrames;
        return;
    }
    player->Update(isRunning);
}

} // namespace Korvale::Tavrine::Tools::IntroVideo

#pragma once

// The countdown between the pause menu and play: 3, 2, 1 counted in real time (the game's clock
// stands still meanwhile), in the current section's text colour, then Finished.

#include "engine/core/Task.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

#include <string>

namespace Korvale::Engine
{
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Common::UI
{
class IHudTexts;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class GameResumeUIController final : public Library::Scene::UI::CanvasController
{
public:
    static constexpr float UPDATE_TIME_STEP = 0.1F;
    static constexpr float DEFAULT_DURATION = 2.5F;

    struct Wiring
    {
        Engine::Text* countdownText = nullptr;
        const Common::UI::IHudTexts* texts = nullptr;
        // Seconds of the countdown, above 0.001.
        float duration = DEFAULT_DURATION;
        // Optional: a radially filled ring that empties with the countdown.
        Engine::Image* countdownRing = nullptr;
        // The game being played.
        const General::LoadedGame* playedGame = nullptr;
    };

    // The text and the texts must be given (argument-null failures naming them); a duration of at
    // most 0.001 is an argument-out-of-range failure naming `duration`.
    explicit GameResumeUIController(Wiring wiring);

    // Shows the countdown from its full duration; "Last countdown not stopped." (invalid operation)
    // when the previous one has not been hidden.
    void Show() override;
    // Hides the countdown and stops it.
    void Hide() override;
    // Every frame of the countdown: raises Finished once it has run out.
    void PerformUpdate();
    bool CheckFinished() const;

    Library::Utils::Event<>& Finished() { return finished; }
    float CountdownCounter() const { return countdownCounter; }
    const std::string& CountdownText() const { return countdownTextValue; }

private:
    Engine::Task Countdown();
    void UpdateText();
    void UpdateAppearance();

    Wiring wiring;
    float countdownCounter = 0.0F;
    bool countdownHeld = false;
    std::string countdownTextValue;
    Library::Utils::Event<> finished;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

/*
 * Counts down in real time and keeps the remaining seconds in one shared field, countdownCounter.
 * Show fills that field and starts the Countdown task on the owner object; the task lowers it in
 * 0.1 s steps and redraws the text and the ring. PerformUpdate does no counting of its own: it
 * polls the field and raises the event once it has run out. Each Show has to be paired with a Hide
 * before the next one, even when the count ended by itself, because only Hide clears
 * countdownHeld.
 */
#include "game/scene/ui/GameResumeUIController.h"

#include "common/ui/IHudTexts.h"
#include "engine/core/FrameClock.h"
#include "engine/core/TaskScheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::UI
{

using Common::UI::IHudTexts;
using Library::Scene::UI::CanvasController;

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;

GameResumeUIController::GameResumeUIController(Wiring countdownWiring)
    : wiring(countdownWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.countdownText, "countdownText");
    ExceptionUtils::AssertArgumentNotNull(wiring.texts, "texts");
    // Written as a negated "greater than" so that a NaN duration is refused too. UpdateText
    // divides by this value.
    if (!(wiring.duration > MathUtils::ZERO_THRESHOLD))
    {
        throw ArgumentOutOfRangeException("duration", "The countdown has to last longer than 0.001 s.");
    }
    countdownTextValue.reserve(8);
}

void GameResumeUIController::Show()
{
    CanvasController::Show();
    // Two Countdown tasks at once would both write countdownCounter, so a second start is refused.
    // The canvas has already been shown by then.
    if (countdownHeld)
    {
        throw InvalidOperationException("Last countdown not stopped.");
    }
    // Set before the task starts, since the loop in Countdown ends at once on a counter of 0.
    countdownCounter = wiring.duration;
    countdownHeld = true;
    Owner().StartTask(Countdown());
    // Drawn here because the task's first redraw comes only a step later: 2.5 s shows 3 with a
    // full ring.
    UpdateText();
    UpdateAppearance();
}

void GameResumeUIController::Hide()
{
    CanvasController::Hide();
    if (countdownHeld)
    {
        // The cancel is given the owner object, not this one task, so keep unrelated tasks off
        // that object.
        Owner().OwningScene().Scheduler().CancelOwnedBy(&Owner());
        countdownHeld = false;
    }
}

void GameResumeUIController::PerformUpdate()
{
    // Nothing marks the event as raised, so every call made while the counter is run out raises it
    // again; Hide does not refill the counter.
    if (CheckFinished())
    {
        finished.Raise();
    }
}

bool GameResumeUIController::CheckFinished() const
{
    return countdownCounter <= MathUtils::ZERO_THRESHOLD;
}

Engine::Task GameResumeUIController::Countdown()
{
    // Each step is due a whole number of steps after the start: waiting a step from wherever the
    // last frame happened to fall would add up to a frame per step (2.9 s instead of 2.5 s at 60
    // frames a second). A frame late by more than a step catches up the steps it passed.
    const Engine::IFrameClock& clock = Owner().OwningScene().Context().clock;
    const double start = clock.RealTime();
    int steps = 0;
    while (countdownCounter > MathUtils::ZERO_THRESHOLD)
    {
        const double due = start + (steps + 1) * static_cast<double>(UPDATE_TIME_STEP);
        // A due time already passed gives a wait of 0, not a negative one.
        co_await Engine::WaitForSecondsRealtime{static_cast<float>(std::max(0.0, due - clock.RealTime()))};
        // The small addition keeps a quotient just under a whole number from being floored one
        // step short. Waking 0.35 s after the start gives floor(3.5) = 3 steps, so 2.5 s becomes
        // 2.2 s.
        const auto passed =
            static_cast<int>(std::floor((clock.RealTime() - start) / UPDATE_TIME_STEP + 1e-6));
        // At least one step is taken per wake, so the loop ends even when a wait returns slightly
        // early.
        steps = std::max(steps + 1, passed);
        countdownCounter =
            std::clamp(wiring.duration - static_cast<float>(steps) * UPDATE_TIME_STEP, 0.0F, wiring.duration);
        UpdateText();
    }
}

void GameResumeUIController::UpdateText()
{
    // Rounded up, with the steps' rounding error forgiven so that 2.0 s left shows 2; the last step
    // keeps showing 1 until play resumes.
    const int shown = std::max(1, static_cast<int>(std::ceil(countdownCounter - MathUtils::ZERO_THRESHOLD)));
    wiring.texts->FormatCount(shown, countdownTextValue);
    wiring.countdownText->SetText(countdownTextValue);
    if (wiring.countdownRing != nullptr)
    {
        wiring.countdownRing->SetFillAmount(countdownCounter / wiring.duration);
    }
}

void GameResumeUIController::UpdateAppearance()
{
    const Level::LevelProgressDescription* levelProgress = wiring.playedGame->LevelProgressDescription();
    if (levelProgress == nullptr || levelProgress->Level().levelSections.empty())
    {
        return;
    }
    const auto& sections = levelProgress->Level().levelSections;
    const Level::ActivePartDescription* part = levelProgress->CurrentPart();
    const int sectionIndex = part != nullptr ? part->characteristic.sectionIndex : -1;
    // No current part (-1) or an index past the end falls back to the last section: index 5 of 4
    // sections gives 3. The empty check above keeps size() - 1 from wrapping around.
    const std::size_t index = sectionIndex >= 0 && static_cast<std::size_t>(sectionIndex) < sections.size()
                                  ? static_cast<std::size_t>(sectionIndex)
                                  : sections.size() - 1;
    const Engine::Color color = sections[index]->uIApearanceConfig.foreTextColor;
    wiring.countdownText->SetColor(color);
    if (wiring.countdownRing != nullptr)
    {
        wiring.countdownRing->SetColor(color);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::UI

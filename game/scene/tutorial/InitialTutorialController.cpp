/*
 * Chooses the tutorial's lines by reacting to events and leaves the drawing and fading to the
 * tutorial controller. Breaks, section changes and part changes each pick a key, which ShowText
 * turns into localized text at once or ShowTextDelayed puts in a slot for PerformUpdate to
 * release. Initialize must come before the other calls, since showing or hiding a line goes
 * through the controller it stores.
 */
#include "game/scene/tutorial/InitialTutorialController.h"

#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/diamonds/TutorialDiamondsEmitter.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/tutorial/TutorialController.h"
#include "library/localization/ILocalizationManager.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

void InitialTutorialController::Initialize(TutorialController& tutorial, bool tutorialLevel)
{
    tutorialController = &tutorial;
    if (!tutorialLevel)
    {
        return;
    }
    if (const auto* localization = tutorial.Localization())
    {
        // The longest line is measured in the string's own units, as its size, so that the
        // controller can reserve storage once, before play.
        std::size_t longest = 0;
        for (const char* key : TEXT_KEYS)
        {
            longest = std::max(longest, localization->GetLocalizedText(key).size());
        }
        tutorial.PrepareText(longest);
    }
    Level::LevelProgressDescription& timeline = *tutorial.Planet().PlayedGame().LevelProgressDescription();
    timeline.CurrentPartChanged().Subscribe(
        [this](const Level::ActivePartDescription*, const Level::ActivePartDescription* newPart)
        { HandleCurrentPartChanged(newPart); });
    timeline.ActiveSectionChanged().Subscribe([this](int, int newSection)
                                              { HandleSectionChanged(newSection); });
    tutorial.Paused().Subscribe([this] { HandlePaused(); });
    tutorial.Unpaused().Subscribe([this] { HandleUnpaused(); });
    if (tutorial.DiamondsEmitter() != nullptr)
    {
        tutorial.DiamondsEmitter()->GemCollected().Subscribe([this] { HandleGemCollected(); });
    }
}

void InitialTutorialController::HandleGemCollected()
{
    gemCollected = true;
}

void InitialTutorialController::ShowText(const char* key)
{
    const auto* localization = tutorialController->Localization();
    // A null or empty key, or no localization, hides the current line, which lets a delayed null
    // key serve as a timed hide.
    if (key == nullptr || *key == '\0' || localization == nullptr)
    {
        tutorialController->HideText();
        return;
    }
    tutorialController->ShowText(localization->GetLocalizedText(key));
}

// A negative remaining time marks a free slot, so the delay must not be negative. When the four
// slots are taken the request is dropped.
void InitialTutorialController::ShowTextDelayed(const char* key, float delay)
{
    for (DelayedText& waiting : delayed)
    {
        if (waiting.remaining < 0.0F)
        {
            waiting = {key, delay};
            return;
        }
    }
}

void InitialTutorialController::PerformUpdate(float deltaTime)
{
    for (DelayedText& waiting : delayed)
    {
        if (waiting.remaining < 0.0F)
        {
            continue;
        }
        waiting.remaining -= deltaTime;
        if (waiting.remaining <= 0.0F)
        {
            const char* key = waiting.key;
            // Freed before the line is shown, and in the same step in which the time ran out, so a
            // negative time left in a slot always means it is free.
            waiting = DelayedText{};
            ShowText(key);
        }
    }
}

void InitialTutorialController::ClearDelayed()
{
    delayed.fill(DelayedText{});
}

void InitialTutorialController::HandlePaused()
{
    const TutorialController& tutorial = *tutorialController;
    // Copied because the tutorial controller clears its own flags before it announces the end of a
    // break; HandleUnpaused has only these copies to go by.
    notePaused = tutorial.IsPausedOnNote();
    powerNotePaused = tutorial.IsPausedOnPowerNote();
    gemPaused = tutorial.IsPausedOnGem();
    if (notePaused)
    {
        const bool isLeft = tutorial.IsPausedOnLeftNote();
        // Each side counts its own breaks. The first and second have their own lines; from the
        // third on the break shows no new one.
        const int count = isLeft ? ++leftNotesPausedCount : ++rightNotesPausedCount;
        if (count == 1)
        {
            ShowText(isLeft ? FIRST_LEFT_MATCH_TEXT_KEY : FIRST_RIGHT_MATCH_TEXT_KEY);
        }
        else if (count == 2)
        {
            ShowText(isLeft ? SECOND_LEFT_MATCH_TEXT_KEY : SECOND_RIGHT_MATCH_TEXT_KEY);
        }
    }
    else if (powerNotePaused)
    {
        ShowText(POWER_MATCH_TEXT_KEY);
    }
    else if (gemPaused)
    {
        ShowText(COLLECT_GEM_TEXT_KEY);
    }
    else if (tutorial.IsPausedOnLongNote() && !wasPausedOnLongNote)
    {
        wasPausedOnLongNote = true;
        ShowText(LONG_NOTE_PAUSE_TEXT_KEY);
    }
}

void InitialTutorialController::HandleUnpaused()
{
    // Lines of power note and long note breaks are not hidden here and stay until something else
    // replaces or hides them.
    if (notePaused || gemPaused)
    {
        ShowText(nullptr);
    }
    notePaused = false;
    powerNotePaused = false;
    gemPaused = false;
}

void InitialTutorialController::HandleSectionChanged(int newSectionIndex)
{
    // Without this a hide left from the last section would cut into the new one: leaving section 1
    // after 3 s, its hide at 4.1 s would fall 1.1 s into section 2, just after that section's line
    // appears at 1.0 s.
    ClearDelayed();
    switch (newSectionIndex)
    {
    case -1:
        ShowText(nullptr);
        break;
    case 1:
        ShowTextDelayed(SECTION_NO_PAUSE_TEXT_KEY, 0.1F);
        ShowTextDelayed(nullptr, 4.1F);
        break;
    case 2:
        ShowTextDelayed(SECTION_WITH_GEM_START_TEXT_KEY, 1.0F);
        ShowTextDelayed(nullptr, 4.0F);
        break;
    case 3:
        ShowText(GEM_COLLECTED_TEXT_KEY);
        ShowTextDelayed(nullptr, 3.5F);
        break;
    default:
        break;
    }
}

// Only the first verse of a later cycle counts as a repeat. Section 2 also needs the gem
// collected, and section 3 at least one counted long note match. A repeat that fails these tests
// does not use up the single showing.
void InitialTutorialController::HandleCurrentPartChanged(const Level::ActivePartDescription* newPart)
{
    if (newPart == nullptr || sectionRepeatTextShown || newPart->characteristic.verseIndex != 0 ||
        newPart->characteristic.cycleIndex <= 0)
    {
        return;
    }
    const int section = newPart->characteristic.sectionIndex;
    const bool repeats = section == 1 || (section == 2 && gemCollected) ||
                         (section == 3 && tutorialController->LongNotesSuspendSectionMatchCount() > 0);
    if (repeats)
    {
        sectionRepeatTextShown = true;
        ShowText(SECTION_REPEATS_TEXT_KEY);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Tutorial

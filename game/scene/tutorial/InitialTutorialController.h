#pragma once

// The words of the in-game tutorial: which line it shows at each of its breaks, at the start of each
// section and when a section plays again, and when that line goes. Lines waiting for their moment
// wait on game time, so they stand still during a tutorial break.

#include "engine/scene/Component.h"

#include <array>

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
}

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

class TutorialController;

class InitialTutorialController final : public Engine::Component
{
public:
    static constexpr const char* FIRST_RIGHT_MATCH_TEXT_KEY = "tutorial_first_right_match_text";
    static constexpr const char* FIRST_LEFT_MATCH_TEXT_KEY = "tutorial_first_left_match_text";
    static constexpr const char* SECOND_RIGHT_MATCH_TEXT_KEY = "tutorial_second_right_match_text";
    static constexpr const char* SECOND_LEFT_MATCH_TEXT_KEY = "tutorial_second_left_match_text";
    static constexpr const char* SECTION_NO_PAUSE_TEXT_KEY = "tutorial_section_no_pause_text";
    static constexpr const char* POWER_MATCH_TEXT_KEY = "tutorial_power_note_match_text";
    static constexpr const char* SECTION_REPEATS_TEXT_KEY = "tutorial_section_repeats_text";
    static constexpr const char* SECTION_WITH_GEM_START_TEXT_KEY = "tutorial_section_gem_start_text";
    static constexpr const char* COLLECT_GEM_TEXT_KEY = "tutorial_collect_gem_text";
    static constexpr const char* GEM_COLLECTED_TEXT_KEY = "tutorial_gem_collected_text";
    static constexpr const char* LONG_NOTE_PAUSE_TEXT_KEY = "tutorial_long_note_pause_text";
    // Every line it shows.
    static constexpr std::array TEXT_KEYS{
        FIRST_RIGHT_MATCH_TEXT_KEY, FIRST_LEFT_MATCH_TEXT_KEY,       SECOND_RIGHT_MATCH_TEXT_KEY,
        SECOND_LEFT_MATCH_TEXT_KEY, SECTION_NO_PAUSE_TEXT_KEY,       POWER_MATCH_TEXT_KEY,
        SECTION_REPEATS_TEXT_KEY,   SECTION_WITH_GEM_START_TEXT_KEY, COLLECT_GEM_TEXT_KEY,
        GEM_COLLECTED_TEXT_KEY,     LONG_NOTE_PAUSE_TEXT_KEY,
    };

    // Follows the tutorial's breaks and the level's progress only when `tutorialLevel`, with room
    // made for the longest of its lines.
    void Initialize(TutorialController& tutorial, bool tutorialLevel);
    void HandleGemCollected();
    // The localized line of a key; none hides the line.
    void ShowText(const char* key);
    void ShowTextDelayed(const char* key, float delay);
    // Steps the lines waiting for their moment by the frame's game time.
    void PerformUpdate(float deltaTime);

private:
    struct DelayedText
    {
        const char* key = nullptr;
        float remaining = -1.0F;
    };

    void HandlePaused();
    void HandleUnpaused();
    void HandleSectionChanged(int newSectionIndex);
    void HandleCurrentPartChanged(const Level::ActivePartDescription* newPart);
    void ClearDelayed();

    TutorialController* tutorialController = nullptr;
    int leftNotesPausedCount = 0;
    int rightNotesPausedCount = 0;
    bool notePaused = false;
    bool powerNotePaused = false;
    bool gemPaused = false;
    bool wasPausedOnLongNote = false;
    bool sectionRepeatTextShown = false;
    bool gemCollected = false;
    // A section shows a line and later hides it: two waiting at most, with room to spare.
    std::array<DelayedText, 4> delayed;
};

} // namespace Korvale::Tavrine::Game::Scene::Tutorial

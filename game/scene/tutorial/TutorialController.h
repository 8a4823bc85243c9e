#pragma once

// The in-game tutorial over the tutorial level: it holds the game in a tutorial break on the notes
// and the diamond it teaches, shows hands that touch the side, hold for a long note or touch the
// diamond, suspends the player's own touches while it teaches, and shows one line of text at a time.
// Only the game controller drives it, and only in the tutorial level are its hands active.

#include "game/level/NoteDynamicData.h"
#include "game/level/PartCharacteristic.h"
#include "game/level/StaffData.h"
#include "game/level/StaffType.h"
#include "game/scene/game/ITutorialController.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"
#include "library/utils/LinearFloatChanger.h"
#include "library/utils/TextWrapper.h"

#include <string>
#include <vector>

namespace Korvale::Engine
{
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
class LevelProgressDescription;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::Scene::Planet
{
class PlanetController;
}

namespace Korvale::Tavrine::Game::Scene::Diamonds
{
class TutorialDiamondsEmitter;
}

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

class InitialTutorialController;
class TutorialHandController;
class TutorialHandTouchCircleController;

class TutorialController final : public Library::Scene::UI::CanvasController, public Game::ITutorialController
{
public:
    static constexpr int NOTE_MATCH_SUSP_SECTION_INDEX = 0;
    static constexpr int POWER_NOTE_SUSP_SECTION_INDEX = 1;
    static constexpr int LONG_NOTES_MATCH_SUSP_SECTION_INDEX = 3;
    static constexpr Level::StaffType POWER_NOTE_STAFF_TYPE = Level::StaffType::Right;
    static constexpr int POWER_NOTE_INDEX = 1;
    static constexpr int POWER_VERSE_INDEX = 0;
    static constexpr int LONG_NOTES_SUSP_COUNT = 3;
    // Room in each side's list of the active section's notes.
    static constexpr std::size_t MAX_SECTION_NOTES = 256;

    enum class TextState : int
    {
        Idle = 0,
        FadeIn = 1,
        Shown = 2,
        FadeOut = 3,
    };

    // A note of the active section that a hand may demonstrate.
    struct TouchableNoteInfo
    {
        Level::StaffData::Note note;
        const Level::NoteDynamicData* noteDynamic = nullptr;
        Level::PartCharacteristic partCharacteristic;
        // Seconds; 0 for a short note.
        float duration = 0.0F;
        // Seconds from the start of the section's pre part, in its first cycle.
        float sectionTime = 0.0F;
        bool sectionTimeFinal = false;
    };

    struct NotePauseInfo
    {
        int noteIndex = -1;
        float duration = 0.0F;
        Level::PartCharacteristic partCharacteristic;
    };

    using PauseEvent = Library::Utils::Event<>;

    // Tuning values of the scene.
    struct Settings
    {
        // Sections in which the hands demonstrate the upcoming notes.
        std::vector<int> touchableSectionIndices;
        float textAppearanceDuration = 0.4F;
        float textDisappearanceDuration = 0.3F;
        // Seconds the game stands still on the power note before it goes on by itself.
        float powerNotePauseDuration = 2.5F;
        // The section that teaches the diamond, and when its diamond is fully grown: seconds after
        // the section's first verse begins (the tutorial diamond emitter's own time).
        int diamondSection = 2;
        float diamondEmitTime = 0.0F;
    };

    struct Wiring
    {
        Planet::PlanetController* planetController = nullptr;
        Diamonds::TutorialDiamondsEmitter* tutorialDiamondsEmitter = nullptr;
        TutorialHandController* leftHand = nullptr;
        TutorialHandController* rightHand = nullptr;
        TutorialHandController* diamondHand = nullptr;
        TutorialHandTouchCircleController* leftHandTouchCircle = nullptr;
        TutorialHandTouchCircleController* rightHandTouchCircle = nullptr;
        TutorialHandTouchCircleController* diamondHandTouchCircle = nullptr;
        Engine::Text* tutorialText = nullptr;
        // Fades with the line; optional.
        Engine::Image* tutorialTextBackground = nullptr;
        const Library::Localization::ILocalizationManager* localization = nullptr;
    };

    TutorialController(Settings settings, Wiring wiring);

    void Initialize(const Level::LevelSpecification::AppearanceConfig& appearanceConfig,
                    std::shared_ptr<Engine::Material> uiMaterial, bool tutorialHandsActive) override;
    void InitializeInitialTutorial() override;
    void Show() override;
    void Hide() override;
    bool PerformUpdate() override;

    bool IsPaused() const override
    {
        return isPausedOnNote || isPausedOnPowerNote || isPausedOnGem || isPausedOnLongNote;
    }
    bool IsPausedOnNote() const override { return isPausedOnNote; }
    bool IsPausedOnLeftNote() const override { return isPausedOnLeftNote; }
    bool IsPausedOnPowerNote() const { return isPausedOnPowerNote; }
    bool IsPausedOnGem() const override { return isPausedOnGem; }
    bool IsPausedOnLongNote() const override { return isPausedOnLongNote; }
    bool IsNoteMatchingSuspended() const { return tutorialHandsActive && isNoteMatchingSuspended; }
    bool IsLeftNoteMatchingSuspended() const override
    {
        return tutorialHandsActive && !isSuspendedOnPowerNote && isNoteMatchingSuspended;
    }
    bool IsRightNoteMatchingSuspended() const override
    {
        return tutorialHandsActive && (isSuspendedOnPowerNote || isNoteMatchingSuspended);
    }
    bool IsGemCollectingSuspended() const override { return tutorialHandsActive && isGemCollectingSuspended; }
    bool ShouldFinishPause() const override
    {
        return isPausedOnPowerNote && timeSincePausedOnPowerNote >= settings.powerNotePauseDuration;
    }
    int LongNotesSuspendSectionMatchCount() const { return longNotesSuspendSectionMatchCount; }
    bool CheckIfStillOnLastPausedLeftNote() const override;
    bool CheckIfStillOnLastPausedRightNote() const override;
    void Unpause() override;

    // Room for lines of up to `length` bytes, known when the level starts, so that showing them
    // during play allocates nothing.
    void PrepareText(std::size_t length);
    // Blank text hides the line.
    void ShowText(const std::string& text);
    void HideText();
    TextState GetTextState() const { return textState; }
    // The text queued behind a fade-out.
    const std::string& QueuedText() const { return textToShow; }

    PauseEvent& Paused() { return paused; }
    PauseEvent& Unpaused() { return unpaused; }
    Planet::PlanetController& Planet() const { return *wiring.planetController; }
    Diamonds::TutorialDiamondsEmitter* DiamondsEmitter() const { return wiring.tutorialDiamondsEmitter; }
    const Library::Localization::ILocalizationManager* Localization() const { return wiring.localization; }
    const NotePauseInfo& LastPausedNote(bool isLeft) const
    {
        return isLeft ? lastPausedLeftNote : lastPausedRightNote;
    }

private:
    void InitializePower();
    void HandleActiveSectionChanged(int newSectionIndex);
    void HandleCurrentLevelPartChange(const Level::ActivePartDescription* newPart);
    void HandleNoteMatched(const Level::StaffData::Note& note, Level::PartCharacteristic part);
    void UpdateSuspensionsCapability(int sectionIndex);
    bool ResolvePause(const Level::ActivePartDescription& currentPart, float sectionProgress);
    // The game's log tells each break, so that a run shows where it held.
    void LogPause(const Level::ActivePartDescription& currentPart) const;
    bool ResolveNoteMatchPause(int sectionIndex);
    bool ValidateNoteToPause(Level::StaffType side, int sectionIndex, float& timeToStart, int& noteIndex,
                             float& duration, Level::PartCharacteristic& part) const;
    void HandleNoteTouchGestures(int sectionIndex, float sectionProgress);
    void HandleTouchStart(const std::vector<TouchableNoteInfo>& notes, TutorialHandController& hand,
                          float sectionProgress) const;
    int FindNoteToTouch(const std::vector<TouchableNoteInfo>& notes, float progress, float maxTime,
                        bool searchNextCycle, float& time) const;
    bool IsStillOnPausedNote(Level::StaffType side, const NotePauseInfo& info) const;
    void UpdateText(float deltaTime);
    void ApplyTextAlpha();
    Level::LevelProgressDescription* Timeline() const;

    Settings settings;
    Wiring wiring;
    InitialTutorialController* initialTutorial = nullptr;
    bool tutorialHandsActive = false;
    std::vector<TouchableNoteInfo> leftNotes;
    std::vector<TouchableNoteInfo> rightNotes;
    bool sectionTimesInitialized = false;
    float prePartDuration = -1.0F;
    float sectionDuration = -1.0F;
    int activeSectionIndex = -1;
    Engine::Color textOriginalColor;
    Engine::Color textBackgroundColor;
    TextState textState = TextState::Idle;
    Library::Utils::LinearFloatChanger textAlphaChanger;
    Library::Utils::TextWrapper textWrapper;
    std::string textToShow;
    bool isNoteMatchingSuspended = false;
    bool isSuspendedOnPowerNote = false;
    bool isGemCollectingSuspended = false;
    int longNotesSuspendSectionMatchCount = 0;
    bool wasPausedOnPowerNote = false;
    bool isPausedOnNote = false;
    bool isPausedOnLeftNote = false;
    bool isPausedOnPowerNote = false;
    bool isPausedOnGem = false;
    bool isPausedOnLongNote = false;
    NotePauseInfo lastPausedLeftNote;
    NotePauseInfo lastPausedRightNote;
    float timeSincePausedOnPowerNote = 0.0F;
    // The cycle of the diamond's section that last held on the diamond.
    int gemPausedCycle = -1;
    PauseEvent paused;
    PauseEvent unpaused;
};

} // namespace Korvale::Tavrine::Game::Scene::Tutorial

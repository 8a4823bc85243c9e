#pragma once

// The heart of a running level. Each frame it reads how far the current part's music has played,
// advances the level's timeline by that much, schedules the next part's tracks on the other audio
// sub, creates the two staves of every new verse part from the pool, updates all staves, drops
// finished parts, finishes a section once all of its notes are matched within one cycle, and turns
// matches and failures into unmuting and muting, gizmo feedback, failure counts and, when the rules
// say so, the loss of the level. It owns the planet's parts that the staves need: the gizmos, the
// crust, the note and staff pools, the pulse providers and the diamond emitters. The game controller
// drives it.

#include "engine/core/Task.h"
#include "engine/core/TaskFramePool.h"
#include "engine/scene/Component.h"
#include "game/level/AudioTrackType.h"
#include "game/level/IStaffTimingProvider.h"
#include "game/level/StaffData.h"
#include "game/level/StaffType.h"
#include "game/scene/planet/JumpType.h"
#include "library/utils/Event.h"

#include <exception>
#include <memory>

namespace Korvale::Engine
{
class AudioClip;
class Camera;
struct EngineContext;
class IFrameClock;
class SceneObject;
} // namespace Korvale::Engine

namespace Korvale::Library::Analytics
{
class IAnalyticsTracker;
}

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
struct LevelDefinition;
class LevelProgressDescription;
class LevelValidator;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::General
{
class GameRuleSet;
}

namespace Korvale::Tavrine::Game::Scene::Audio
{
class GameAudioLoadManager;
class GameAudioManager;
} // namespace Korvale::Tavrine::Game::Scene::Audio

namespace Korvale::Tavrine::Game::Scene::Diamonds
{
class IDiamondsEmitter;
class ITutorialDiamondsEmitter;
} // namespace Korvale::Tavrine::Game::Scene::Diamonds

namespace Korvale::Tavrine::Game::Scene::Pulse
{
class IMatchPulseProvider;
class IStaffPulseProvider;
} // namespace Korvale::Tavrine::Game::Scene::Pulse

namespace Korvale::Tavrine::Game::Scene::Staff
{
class StaffController;
}

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

class CircularStaffController;
class CircularStaffReservoir;
class IGizmoController;
class IPlanetCrustController;
class NotesReservoir;

class PlanetController final : public Engine::Component, public Level::IStaffTimingProvider
{
public:
    static constexpr float GIZMO_DISAPPEARANCE_DELAY = 0.5F;
    static constexpr float GIZMO_APPEARANCE_ADDITIONAL_DELAY = -0.25F;
    // The progress no part ever has, so the first reading always counts as a change.
    static constexpr float INITIAL_LAST_PROGRESS = -666.66F;
    // Seconds of game time with the same progress after which the audio is reported as stagnant.
    static constexpr float STAGNANT_AUDIO_TIMEOUT = 2.0F;
    static constexpr const char* STAGNANT_AUDIO_ERROR = "Stagnant audio";

    // Tuning values of the scene, checked by Initialize.
    struct Settings
    {
        // Seconds from the start of the level until the first part's tracks start; at least 0.
        float startDelay = 0.5F;
        // Fraction of a staff cycle by which a verse's staves appear before their music; 0.1 … 1.
        float appearanceRatio = 0.5F;
        // Fraction of a staff cycle a finished staff takes to disappear; 0.1 … 0.5.
        float disappearanceRatio = 0.25F;
        // Seconds of the window in which a note can be matched; above 0.
        float noteFocusTimeSpan = 0.2F;
        // Seconds the gizmos take to rise and to sink.
        float gizmoTransitionDuration = 1.0F;
    };

    // References the scene supplies. The pulse providers and diamond emitters are optional: what is
    // not wired in is not driven.
    struct Wiring
    {
        IPlanetCrustController* crust = nullptr;
        IGizmoController* gizmoLeft = nullptr;
        IGizmoController* gizmoRight = nullptr;
        Engine::Camera* sceneCamera = nullptr;
        // Where the note bars' trails are kept.
        Engine::SceneObject* trailsParent = nullptr;
        // Where a stagnant audio clock is reported.
        Library::Analytics::IAnalyticsTracker* analyticsTracker = nullptr;
        Pulse::IStaffPulseProvider* staffPulseProvider = nullptr;
        Pulse::IMatchPulseProvider* matchPulseProvider = nullptr;
        Diamonds::IDiamondsEmitter* diamondsEmitter = nullptr;
        Diamonds::ITutorialDiamondsEmitter* tutorialDiamondsEmitter = nullptr;
        // The game being played: its level, timeline, rules and the player's energy.
        General::LoadedGame* playedGame = nullptr;
        // Seconds from the music being mixed to the player hearing it: the device's output latency and
        // the player's audio offset. The staves run that far behind the mixed music, so that what is
        // drawn and judged is what is heard. Never below 0.
        double audioLag = 0.0;
        // Seconds the notes are drawn ahead of the clock the player hears, for a screen that shows its
        // frames late; it moves nothing that is judged.
        double visualLead = 0.0;
    };

    // What the timeline's advance gave this frame.
    struct ProgressUpdateDescription
    {
        // Seconds the current part advanced.
        float timeDelta = 0.0F;
        // The part added this frame, or none.
        Level::ActivePartDescription* addedPart = nullptr;
    };

    // (won).
    using FinishedEvent = Library::Utils::Event<bool>;
    // (side, seconds from the note's beat with early negative, the note's answer): each press that
    // reached a note.
    using PressJudgedEvent = Library::Utils::Event<Level::StaffType, float, JumpType>;

    PlanetController(Settings settings, Wiring wiring);

    // Once, after the audio manager has been initialized and ticked; it validates every section against
    // its clips' files, loads and validates the first section, activates the first part and schedules
    // its tracks. The note pools, the staff pool and
    // the level validator are found on this controller's scene object.
    void Initialize(Audio::GameAudioManager* audioManager, Audio::GameAudioLoadManager* audioLoadManager);
    // Each running frame, before the controls.
    void PerformUpdate();
    // Each running frame, after the controls (and during a tutorial break).
    void PerformPostUpdate();
    // After the camera has moved.
    void PerformPostCameraUpdate();
    // A touch of that side began `secondsBeforePoll` before this frame's input poll; it is judged at
    // the beat it happened on, though never before the beat of the frame before.
    void StartActionLeft(double secondsBeforePoll);
    void StartActionRight(double secondsBeforePoll);
    // The middle action: collect a diamond.
    void HandleDiamondCollection();
    // The next note of that side from the current part on, with its staff; -1 and none when no part
    // holds one.
    int GetNextNoteIndex(Level::StaffType staffType, CircularStaffController*& staffController) const;

    FinishedEvent& Finished() { return finished; }
    PressJudgedEvent& PressJudged() { return pressJudged; }

    float Radius() const { return radius; }
    float AppearanceRatio() const override { return settings.appearanceRatio; }
    float DisappearanceRatio() const override { return settings.disappearanceRatio; }
    float NoteFocusTimeSpan() const override { return settings.noteFocusTimeSpan; }
    double VisualLead() const { return wiring.visualLead; }
    General::LoadedGame& PlayedGame() const { return *wiring.playedGame; }
    Engine::Camera* SceneCamera() const { return wiring.sceneCamera; }
    IGizmoController* GizmoLeft() const { return wiring.gizmoLeft; }
    IGizmoController* GizmoRight() const { return wiring.gizmoRight; }
    float FirstAppearanceTime() const { return firstAppearanceTime; }
    bool Finalized() const { return finalized; }
    // Set by the game controller when the game ends; it never returns to false.
    void SetFinalized() { finalized = true; }
    Pulse::IMatchPulseProvider* MatchPulseProvider() const { return wiring.matchPulseProvider; }
    Pulse::IStaffPulseProvider* StaffPulseProvider() const { return wiring.staffPulseProvider; }
    // The tutorial emitter in the tutorial level, the ordinary one otherwise; none when not wired in.
    Diamonds::IDiamondsEmitter* DiamondsEmitter() const;
    const ProgressUpdateDescription& ProgressUpdate() const { return progressUpdate; }
    bool StagnantAudioErrorReported() const { return stagnantAudioErrorReported; }

private:
    void ValidateSetup() const;
    void ValidateClipFiles(Engine::EngineContext& context);
    void PrepareFirstSection();
    void SetSectionTiming(int sectionIndex);
    void PreparePartTracks(Level::ActivePartDescription& part, bool playImmediately);
    void ActivateNextLevelSection();
    ProgressUpdateDescription ProceedLevelUpdate(Level::ActivePartDescription& current);
    void InitializeStaffs(Level::ActivePartDescription& addedPart);
    void StartAction(Level::StaffType staffType, double secondsBeforePoll);
    void PerformPowerActions(Level::StaffType staffType);
    void StartSectionAudioLoading(int sectionIndex, int preAudioSubIndex);
    // Keeps what the section's loading task or its completion threw for the next frame update, which
    // runs inside the game controller's guard.
    Engine::Task GuardSectionAudioLoading(Engine::TaskFramePool& frames, Engine::Task loading);
    void RethrowPendingFailure();
    void OnAudioLoadingFinished(int sectionIndex);
    void CheckForStagnantAudioError(float newProgress);

    void HandleNoteMatched(Staff::StaffController& staff, const Level::StaffData::Note& note, int noteIndex);
    void HandleNoteLongBarMatched(Staff::StaffController& staff, const Level::StaffData::Note& note,
                                  int noteIndex, int barsCount);
    void HandleNoteFailed(Staff::StaffController& staff, const Level::StaffData::Note& note, int noteIndex);
    void HandleNoteLongBarFailed(Staff::StaffController& staff, const Level::StaffData::Note& note,
                                 int noteIndex, int barsCount);
    bool UnmuteAudio(const CircularStaffController& staff, const Level::StaffData::Note& note);
    // Mutes the staff's track, turning its side to failed when that changed anything, and lets the
    // gizmo show the failure.
    void MuteAndShowFailure(const CircularStaffController& staff, const Level::StaffData::Note& note);
    void CheckForLoss();
    Level::AudioTrackType TrackTypeOf(const CircularStaffController& staff) const;
    IGizmoController& GizmoOf(const CircularStaffController& staff) const;

    Settings settings;
    Wiring wiring;
    Audio::GameAudioManager* audioManager = nullptr;
    Audio::GameAudioLoadManager* audioLoadManager = nullptr;
    NotesReservoir* notesReservoir = nullptr;
    CircularStaffReservoir* staffReservoir = nullptr;
    Level::LevelValidator* levelValidator = nullptr;
    const Engine::IFrameClock* clock = nullptr;
    std::shared_ptr<const Level::LevelDefinition> level;
    Level::LevelProgressDescription* timeline = nullptr;
    const General::GameRuleSet* ruleSet = nullptr;
    std::shared_ptr<const Engine::AudioClip> noteLeftFailClip;
    std::shared_ptr<const Engine::AudioClip> noteRightFailClip;
    float radius = 0.0F;
    ProgressUpdateDescription progressUpdate;
    float firstAppearanceTime = 0.0F;
    bool finalized = false;
    bool stagnantAudioErrorReported = false;
    float lastProgress = INITIAL_LAST_PROGRESS;
    float lastProgressChangeTime = 0.0F;
    std::exception_ptr pendingFailure;
    // The guard of a section's audio loading starts at every section change without allocating.
    Engine::TaskFramePool sectionLoadingGuardFrames{1, 256};
    bool isTutorial = false;
    FinishedEvent finished;
    PressJudgedEvent pressJudged;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet

/*
 * Plays a level as a chain of parts (pre, verses, post) and moves the two staffs of each verse by
 * the progress of its audio. Initialize wires the scene and starts the first section;
 * PerformUpdate then advances the timeline, and the presses that follow are measured against the
 * step it stored. Staff events come back to the Handle methods, which mute or unmute tracks and
 * report to the timeline. Consecutive parts use alternating audio sub-indices, so one can be
 * queued while the other plays. A failed section load is kept and rethrown from the next update.
 */
#include "game/scene/planet/PlanetController.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/FrameClock.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/Scene.h"
#include "game/general/GameRuleSet.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelValidator.h"
#include "game/level/LevelVerse.h"
#include "game/scene/audio/AudioClipFileLengths.h"
#include "game/scene/audio/GameAudioLoadManager.h"
#include "game/scene/audio/GameAudioManager.h"
#include "game/scene/diamonds/ITutorialDiamondsEmitter.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/CircularStaffReservoir.h"
#include "game/scene/planet/IGizmoController.h"
#include "game/scene/planet/IPlanetCrustController.h"
#include "game/scene/planet/NotesReservoir.h"
#include "game/scene/pulse/IMatchPulseProvider.h"
#include "game/scene/pulse/IStaffPulseProvider.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <string>

namespace Korvale::Tavrine::Game::Scene::Planet
{
namespace
{

using Level::ActivePartDescription;
using Level::AudioTrackType;
using Level::StaffType;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using PartType = ActivePartDescription::PartType;

// In beats, as it is compared with a staff's elapsed beats minus a note's position. A note at beat
// 4 matched at 4.0005 counts as on time; matched at 4.2 it is late.
constexpr float BRIEF_POSITION_THRESHOLD = 0.001F;

// The cast is unchecked. It holds because InitializeStaffs fills the parts with staffs from the
// circular pool alone.
CircularStaffController& AsCircular(Level::IPartStaffController& staff)
{
    return static_cast<CircularStaffController&>(staff);
}

// Callers test for a verse first, since a part of another type gets no staffs in InitializeStaffs.
CircularStaffController* StaffOf(const ActivePartDescription& part, StaffType staffType)
{
    return static_cast<CircularStaffController*>(part.GetStaffController(staffType));
}

} // namespace

PlanetController::PlanetController(Settings tuning, Wiring references)
    : settings(tuning)
    , wiring(references)
{
    // The parts initialised before the planet (the camera, the visualizer) already lay themselves
    // out by its size.
    if (wiring.crust != nullptr)
    {
        // The crust's x scale is taken as a diameter: a scale of 8 gives a radius of 4.
        radius = wiring.crust->Owner().GetTransform().LocalScale().x * 0.5F;
    }
}

// Runs before Initialize stores anything, so bad tuning leaves the planet untouched. The limits
// themselves pass, such as a startDelay of 0 or an appearanceRatio of 1, but a noteFocusTimeSpan
// of 0 is refused.
void PlanetController::ValidateSetup() const
{
    if (wiring.gizmoLeft == nullptr)
    {
        throw InvalidOperationException("gizmoLeft cannot be null");
    }
    if (wiring.gizmoRight == nullptr)
    {
        throw InvalidOperationException("gizmoRight cannot be null");
    }
    if (wiring.crust == nullptr)
    {
        throw InvalidOperationException("crust cannot be null");
    }
    if (settings.startDelay < 0.0F)
    {
        throw InvalidOperationException("startDelay cannot be < 0");
    }
    if (settings.appearanceRatio < 0.1F || settings.appearanceRatio > 1.0F)
    {
        throw InvalidOperationException("appearanceRatio out of range");
    }
    if (settings.disappearanceRatio < 0.1F || settings.disappearanceRatio > 0.5F)
    {
        throw InvalidOperationException("disappearanceRatio out of range");
    }
    if (settings.noteFocusTimeSpan <= 0.0F)
    {
        throw InvalidOperationException("noteFocusTimeSpan cannot be <= 0");
    }
}

void PlanetController::Initialize(Audio::GameAudioManager* gameAudioManager,
                                  Audio::GameAudioLoadManager* gameAudioLoadManager)
{
    ExceptionUtils::AssertArgumentNotNull(gameAudioManager, "audioManager");
    ExceptionUtils::AssertArgumentNotNull(gameAudioLoadManager, "audioLoadManager");
    ValidateSetup();
    ExceptionUtils::AssertArgumentNotNull(wiring.sceneCamera, "sceneCamera");
    ExceptionUtils::AssertArgumentNotNull(wiring.trailsParent, "trailsParent");
    ExceptionUtils::AssertArgumentNotNull(wiring.analyticsTracker, "analyticsTracker");
    ExceptionUtils::AssertArgumentNotNull(wiring.playedGame, "playedGame");
    timeline = wiring.playedGame->LevelProgressDescription();
    level = wiring.playedGame->LevelDefinition();
    ruleSet = wiring.playedGame->RuleSet();
    if (timeline == nullptr || level == nullptr || ruleSet == nullptr)
    {
        throw InvalidOperationException("Unable to initialize planet - the game's level is not loaded.");
    }
    // All three are looked up on the planet's own scene object, so they must be attached beside
    // this component.
    notesReservoir = Owner().GetComponent<NotesReservoir>();
    staffReservoir = Owner().GetComponent<CircularStaffReservoir>();
    levelValidator = Owner().GetComponent<Level::LevelValidator>();
    if (notesReservoir == nullptr || staffReservoir == nullptr || levelValidator == nullptr)
    {
        throw InvalidOperationException(
            "Unable to initialize planet - its note pools, staff pool or level validator is missing.");
    }
    audioManager = gameAudioManager;
    audioLoadManager = gameAudioLoadManager;
    Engine::EngineContext& context = Owner().OwningScene().Context();
    clock = &context.clock;
    const Level::LevelInfo* levelInfo = wiring.playedGame->LevelInfo();
    isTutorial = levelInfo != nullptr && levelInfo->Type() == Level::LevelInfo::LevelType::Tutorial;

    // Needs level, levelValidator and audioManager set above. It comes before the pools are
    // filled, so a level with bad clips fails before that work is done.
    ValidateClipFiles(context);
    if (wiring.staffPulseProvider != nullptr)
    {
        wiring.staffPulseProvider->Initialize(this);
    }
    if (wiring.matchPulseProvider != nullptr)
    {
        wiring.matchPulseProvider->Initialize(*wiring.playedGame);
    }
    wiring.crust->Initialize(*wiring.playedGame);
    // Subscribed before PrepareFirstSection makes the first part current, so a change raised by
    // that step reaches the crust too. A negative new index means no section and is passed on as
    // null.
    timeline->ActiveSectionChanged().Subscribe(
        [this](int oldSectionIndex, int newSectionIndex)
        {
            const Level::LevelSection* section =
                newSectionIndex < 0 ? nullptr
                                    : level->levelSections[static_cast<std::size_t>(newSectionIndex)].get();
            wiring.crust->HandleActiveSectionChanged(oldSectionIndex, newSectionIndex, section);
        });
    // Read again after the crust's own Initialize, so that a scale set there is picked up before
    // the emitter is given this planet.
    radius = wiring.crust->Owner().GetTransform().LocalScale().x * 0.5F;
    if (Diamonds::IDiamondsEmitter* emitter = DiamondsEmitter())
    {
        emitter->Initialize(this, audioManager);
    }

    // The note pools are filled before the staff pool, because staffs take their note objects from
    // them.
    notesReservoir->Initialize(wiring.trailsParent);
    staffReservoir->Initialize();
    // Handlers are attached once to each pooled staff. Staffs are returned and lent out again, so
    // subscribing in InitializeStaffs instead would make a reused staff report each note several
    // times.
    staffReservoir->PerformAction(
        [this](CircularStaffController& staff)
        {
            staff.NoteMatched().Subscribe(
                [this](Staff::StaffController& source, const Level::StaffData::Note& note, int index)
                { HandleNoteMatched(source, note, index); });
            staff.NoteFailed().Subscribe(
                [this](Staff::StaffController& source, const Level::StaffData::Note& note, int index)
                { HandleNoteFailed(source, note, index); });
            staff.NoteLongBarMatched().Subscribe(
                [this](Staff::StaffController& source, const Level::StaffData::Note& note, int index,
                       int bars) { HandleNoteLongBarMatched(source, note, index, bars); });
            staff.NoteLongBarFailed().Subscribe(
                [this](Staff::StaffController& source, const Level::StaffData::Note& note, int index,
                       int bars) { HandleNoteLongBarFailed(source, note, index, bars); });
        });
    wiring.gizmoLeft->Initialize(this, level.get());
    wiring.gizmoRight->Initialize(this, level.get());

    if (level->audioConfig)
    {
        // Kept for the whole game: the section loader lets go of every clip a section does not list.
        Engine::ResourceManager& resources = context.resources;
        if (!level->audioConfig->noteLeftFailClip.empty())
        {
            noteLeftFailClip = resources.Load<Engine::AudioClip>(level->audioConfig->noteLeftFailClip);
        }
        if (!level->audioConfig->noteRightFailClip.empty())
        {
            noteRightFailClip = resources.Load<Engine::AudioClip>(level->audioConfig->noteRightFailClip);
        }
    }

    PrepareFirstSection();
    const ActivePartDescription* current = timeline->CurrentPart();
    // Filled in by PreparePartTracks while the first section was activated, so it can't be read
    // before PrepareFirstSection. The check that follows makes sure that the time belongs to the
    // pre part of section 0.
    firstAppearanceTime = current->nextAppearanceTime;
    if (current->characteristic != Level::PartCharacteristic::Pre(0))
    {
        throw InvalidOperationException(
            "Unable to get first appearance time - current part is already not first part.");
    }
    const float appearanceDelay = firstAppearanceTime + GIZMO_APPEARANCE_ADDITIONAL_DELAY;
    wiring.gizmoLeft->SetupApperanceTransition(appearanceDelay, settings.gizmoTransitionDuration);
    wiring.gizmoRight->SetupApperanceTransition(appearanceDelay, settings.gizmoTransitionDuration);
}

void PlanetController::ValidateClipFiles(Engine::EngineContext& context)
{
    // Before play, every section against its clips' files: a clip missing or cut short in a late
    // section stops the game now, not minutes into the level. Then the loaded clips, section by section.
    const Audio::AudioClipFileLengths fileLengths(context.resources, context.log);
    // fileLengths lives only as long as this call. The validator is therefore pointed back at
    // audioManager on both ways out, the throwing one included, or it would be left with a
    // dangling pointer.
    levelValidator->Initialize(&fileLengths, level);
    try
    {
        for (std::size_t s = 0; s < level->levelSections.size(); ++s)
        {
            levelValidator->Validate(static_cast<int>(s));
        }
    }
    catch (...)
    {
        levelValidator->Initialize(audioManager, level);
        throw;
    }
    levelValidator->Initialize(audioManager, level);
}

// The first section is loaded in line, while later ones load in a task. The clips must be there
// before the validator and SetSectionTiming ask audioManager for their lengths, and the timing is
// in place before the first part is scheduled.
void PlanetController::PrepareFirstSection()
{
    audioLoadManager->LoadFirstSectionAudio(level);
    levelValidator->Validate(0);
    audioManager->Tick();
    SetSectionTiming(0);
    ActivateNextLevelSection();
}

// Stores the back track lengths of the section's parts and of the part that comes after them. In a
// level of three sections, index 1 also times the pre part of section 2, while index 2 times the
// post part. That following clip is therefore needed together with the section's own.
void PlanetController::SetSectionTiming(int sectionIndex)
{
    const Level::LevelSection& section = *level->levelSections[static_cast<std::size_t>(sectionIndex)];
    timeline->SetPartTimingInfo(
        Level::PartCharacteristic::Pre(sectionIndex),
        audioManager->GetAudioClipLogicalLength(section.preTrackResource, AudioTrackType::Back));
    for (std::size_t v = 0; v < section.verses.size(); ++v)
    {
        timeline->SetPartTimingInfo({sectionIndex, static_cast<int>(v), 0},
                                    audioManager->GetAudioClipLogicalLength(
                                        section.verses[v]->backTrackResource, AudioTrackType::Back));
    }
    // Called once the pre part and all the verses have their lengths, since the section's duration
    // is made up of them.
    timeline->CalculateSectionDuration(sectionIndex);
    const int lastSection = static_cast<int>(level->levelSections.size()) - 1;
    if (sectionIndex < lastSection)
    {
        const Level::LevelSection& next = *level->levelSections[static_cast<std::size_t>(sectionIndex + 1)];
        timeline->SetPartTimingInfo(
            Level::PartCharacteristic::Pre(sectionIndex + 1),
            audioManager->GetAudioClipLogicalLength(next.preTrackResource, AudioTrackType::Back));
    }
    else
    {
        timeline->SetPartTimingInfo(
            Level::PartCharacteristic::Post(),
            audioManager->GetAudioClipLogicalLength(level->postTrackResource, AudioTrackType::Back));
        timeline->CalculateSectionDuration(-1);
    }
}

// Sets the part's duration and next appearance time, then schedules one track for a pre or post
// part and three for a verse. The caller must have set audioSubIndex. Only the level's very first
// part is played immediately, after startDelay; later ones are queued behind the playing part. A
// cancelled verse ends in the throw.
void PlanetController::PreparePartTracks(ActivePartDescription& part, bool playImmediately)
{
    const std::string* tracks[3] = {nullptr, nullptr, nullptr};
    switch (part.type)
    {
    case PartType::Post:
        tracks[0] = &level->postTrackResource;
        break;
    case PartType::Verse:
    {
        const Level::LevelVerse& verse = *timeline->GetVerse(part.characteristic);
        tracks[0] = &verse.backTrackResource;
        tracks[1] = &verse.GetStaffData(true).audioTrackResource;
        tracks[2] = &verse.GetStaffData(false).audioTrackResource;
        break;
    }
    case PartType::Pre:
        tracks[0] = &timeline->GetSection(part.characteristic)->preTrackResource;
        break;
    default:
        throw InvalidOperationException("Unexpected level part type.");
    }
    // The back track alone decides the length. Each accepted type fills tracks[0], while the left
    // and right slots stay null for pre and post parts and are skipped in the loop.
    part.duration = audioManager->GetAudioClipLogicalLength(*tracks[0], AudioTrackType::Back);
    part.nextAppearanceTime =
        level->GetNextAppearanceTime(part.characteristic.sectionIndex, part.characteristic.verseIndex,
                                     part.duration, settings.appearanceRatio);
    constexpr AudioTrackType TYPES[3] = {AudioTrackType::Back, AudioTrackType::Left, AudioTrackType::Right};
    for (int i = 0; i < 3; ++i)
    {
        if (tracks[i] == nullptr)
        {
            continue;
        }
        if (playImmediately)
        {
            audioManager->PlayScheduled(TYPES[i], part.audioSubIndex, *tracks[i], settings.startDelay);
        }
        else
        {
            audioManager->PlaySchelduledAfter(TYPES[i], part.audioSubIndex, *tracks[i]);
        }
    }
}

// Without a current part this adds the level's first one on sub-index 0, plays it and makes it
// current. With one, it closes the finished section and queues the next part on the other
// sub-index; that part becomes current later, in ProceedLevelUpdate.
void PlanetController::ActivateNextLevelSection()
{
    ActivePartDescription* current = timeline->CurrentPart();
    int subIndex = 0;
    if (current != nullptr)
    {
        if (const ActivePartDescription* canceled = timeline->FinalizeCurrentSection())
        {
            // Stopped before the next part is scheduled, so that a sub-index held by the cancelled
            // part is free to be used again.
            audioManager->StopPlayback(canceled->audioSubIndex);
        }
        subIndex = audioManager->GetOtherSubIndex(current->audioSubIndex);
    }
    ActivePartDescription* part = timeline->AddNextPart();
    if (part != nullptr)
    {
        part->audioSubIndex = subIndex;
        PreparePartTracks(*part, current == nullptr);
        if (current == nullptr)
        {
            timeline->InitializeCurrentPartToFirst();
            // PrepareFirstSection has already loaded these clips and no loading task is started
            // for them. Without the flag, ProceedLevelUpdate would never leave the first pre part.
            part->sectionTracksLoaded = true;
        }
    }
    else if (current == nullptr)
    {
        // Only the first activation must yield a part. Later a null result is accepted and nothing
        // is scheduled.
        throw InvalidOperationException("Initial section part adding error.");
    }
}

void PlanetController::PerformUpdate()
{
    RethrowPendingFailure();
    audioManager->ResolveMuteState(clock->DeltaTime());
    // The step comes from the audio's progress and not straight from the frame time, which keeps
    // the notes with the music. It is kept in a field because StartAction limits a press's age by
    // it.
    progressUpdate = ProceedLevelUpdate(*timeline->CurrentPart());
    const float timeDelta = progressUpdate.timeDelta;
    timeline->PerformStaffControllersAction([timeDelta](Level::IPartStaffController& staff)
                                            { AsCircular(staff).PerformUpdate(timeDelta); });
    // Staffs go back to the pool before InitializeStaffs borrows two more, so a pair released in
    // this frame can be reused at once. A cancelled verse still holds its staffs and has to return
    // them as well.
    timeline->RemoveInactive(
        [this](ActivePartDescription& part)
        {
            if (part.type == PartType::Verse || part.type == PartType::VerseCanceled)
            {
                staffReservoir->ReturnObject(StaffOf(part, StaffType::Left));
                staffReservoir->ReturnObject(StaffOf(part, StaffType::Right));
            }
        });
    if (progressUpdate.addedPart != nullptr)
    {
        // Comes after the staffs were advanced, so the new pair does not get this frame's step on
        // top of timeToStart, which already counts the current progress.
        InitializeStaffs(*progressUpdate.addedPart);
    }
    // Must follow InitializeStaffs: the power search visits verses up to the newest one and
    // dereferences their staffs, which a verse added in this frame has only now received.
    if (ruleSet->PowerRulesResolver().PowerBased())
    {
        PerformPowerActions(StaffType::Left);
        PerformPowerActions(StaffType::Right);
    }
    wiring.crust->PerformUpdate();
    if (Diamonds::IDiamondsEmitter* emitter = DiamondsEmitter())
    {
        emitter->PerformUpdate();
    }
}

// Moves the current part to its audio position, adds its successor once and switches over when its
// sound has ended. Returns the step for the staffs and the part added in this call, or null. The
// post part has no successor, so it returns early, and its end raises finished with true.
PlanetController::ProgressUpdateDescription
PlanetController::ProceedLevelUpdate(ActivePartDescription& current)
{
    bool subFinished = false;
    const float newProgress = audioManager->GetSubProgress(current.audioSubIndex, current.timeProgress,
                                                           clock->DeltaTime(), subFinished);
    float delta = current.UpdateTimeProgress(newProgress);
    CheckForStagnantAudioError(newProgress);
    if (current.type == PartType::Post)
    {
        if (subFinished)
        {
            finished.Raise(true);
        }
        return {delta, nullptr};
    }
    ActivePartDescription* added = nullptr;
    if (!current.nextPartAdded)
    {
        added = timeline->AddNextPart();
        if (added != nullptr)
        {
            added->audioSubIndex = audioManager->GetOtherSubIndex(current.audioSubIndex);
            // While a pre part's section is still loading, the verse is added but not scheduled.
            // OnAudioLoadingFinished schedules it when the clips are there.
            if (current.type == PartType::Verse || current.sectionTracksLoaded)
            {
                PreparePartTracks(*added, false);
            }
        }
    }
    // A pre part whose section is still loading stays current even after its sound has ended,
    // until OnAudioLoadingFinished sets the flag. A verse has no such wait.
    if (subFinished && (current.type == PartType::Verse || current.sectionTracksLoaded))
    {
        timeline->SetNextAsCurrent();
        ActivePartDescription& newCurrent = *timeline->CurrentPart();
        if (newCurrent.type == PartType::Post)
        {
            for (IGizmoController* gizmo : {wiring.gizmoLeft, wiring.gizmoRight})
            {
                gizmo->SetupTransition(GIZMO_DISAPPEARANCE_DELAY, settings.gizmoTransitionDuration,
                                       gizmo->AppearanceTransitionTarget(),
                                       gizmo->DisappearanceTransitionTarget());
            }
        }
        else if (newCurrent.type == PartType::Pre)
        {
            // The clips of a new section load while its pre part plays. That part was queued
            // earlier, so its sound does not depend on this load.
            StartSectionAudioLoading(newCurrent.characteristic.sectionIndex, newCurrent.audioSubIndex);
        }
        if (added == nullptr)
        {
            // Adds what the new part has already played: if the old part's update gave 0.010 and
            // this one gives 0.006, the staffs move by 0.016. The time passed is 0 because the
            // first call has used this frame's. A part added in this same call is left out.
            bool newSubFinished = false;
            delta += newCurrent.UpdateTimeProgress(audioManager->GetSubProgress(
                newCurrent.audioSubIndex, newCurrent.timeProgress, 0.0F, newSubFinished));
        }
    }
    return {delta, added};
}

void PlanetController::InitializeStaffs(ActivePartDescription& addedPart)
{
    if (addedPart.type == PartType::VerseCanceled)
    {
        throw InvalidOperationException("Unable to initialize staffs - unexpected canceled verse added.");
    }
    // Pre and post parts have no staffs, so there is nothing to borrow for them.
    if (addedPart.type != PartType::Verse)
    {
        return;
    }
    const ActivePartDescription& current = *timeline->CurrentPart();
    // The wait until the verse's first beat. If the current part lasts 8 seconds and stands at 7.5
    // with an audioLag of 0.05, the staffs start in 0.55 seconds. A verse that is already current
    // waits only for the lag, and a negative lag counts as 0.
    const float timeToStart = (&addedPart == &current ? 0.0F : current.duration - current.timeProgress) +
                              static_cast<float>(std::max(0.0, wiring.audioLag));
    const Level::LevelVerse& verse = *timeline->GetVerse(addedPart.characteristic);
    CircularStaffController* left = staffReservoir->GetObject();
    CircularStaffController* right = staffReservoir->GetObject();
    // Both sides are stored before the staffs are initialized, so an event raised during that step
    // can already be matched to its side by TrackTypeOf. The part keeps them until PerformUpdate
    // removes it and returns them.
    addedPart.staffLeft = left;
    addedPart.staffRight = right;
    left->Initialize(wiring.gizmoLeft, &verse.GetStaffData(true), &addedPart, timeToStart);
    right->Initialize(wiring.gizmoRight, &verse.GetStaffData(false), &addedPart, timeToStart);
}

void PlanetController::PerformPostUpdate()
{
    RethrowPendingFailure();
    // Comes before the Finished check, so a section completed by an event raised here moves on in
    // the same frame.
    timeline->PerformStaffControllersAction([](Level::IPartStaffController& staff)
                                            { AsCircular(staff).ResolveElapsed(); });
    const bool tutorialCollecting = isTutorial && wiring.tutorialDiamondsEmitter != nullptr &&
                                    wiring.tutorialDiamondsEmitter->EmittingSectionCollecting();
    // A tutorial stays in its section while its emitter is still collecting. The finished
    // section's part remains current until its audio ends, and sectionFinalized keeps later frames
    // from activating the next section again.
    if (timeline->ActiveSection().Finished() && !tutorialCollecting &&
        !timeline->CurrentPart()->sectionFinalized)
    {
        ActivateNextLevelSection();
    }
    if (wiring.staffPulseProvider != nullptr)
    {
        wiring.staffPulseProvider->PerformUpdate();
    }
    if (wiring.matchPulseProvider != nullptr)
    {
        wiring.matchPulseProvider->UpdatePulse(true);
        wiring.matchPulseProvider->UpdatePulse(false);
    }
}

// Kept apart from PerformUpdate because staffs and gizmos place things by the camera and need it
// after it has moved in this frame.
void PlanetController::PerformPostCameraUpdate()
{
    const Engine::Camera& camera = *wiring.sceneCamera;
    timeline->PerformStaffControllersAction([&camera](Level::IPartStaffController& staff)
                                            { AsCircular(staff).PerformPostCameraUpdate(camera); });
    wiring.gizmoLeft->PerformPostCameraUpdate(camera);
    wiring.gizmoRight->PerformPostCameraUpdate(camera);
}

void PlanetController::StartActionLeft(double secondsBeforePoll)
{
    StartAction(StaffType::Left, secondsBeforePoll);
}

void PlanetController::StartActionRight(double secondsBeforePoll)
{
    StartAction(StaffType::Right, secondsBeforePoll);
}

// The age is cut to the step the staffs have just made. With a step of 0.016 seconds, a press
// 0.010 old keeps its age, one 0.030 old counts as 0.016 and a negative age becomes 0.
void PlanetController::StartAction(StaffType staffType, double secondsBeforePoll)
{
    // The press happened while the audio played this frame's step; the input and audio clocks run at
    // the same rate, so its age on one is its age on the other.
    const double age = std::clamp(secondsBeforePoll, 0.0, static_cast<double>(progressUpdate.timeDelta));
    // Goes on past the current part, because a press near the end of a verse may belong to the
    // first note of the next one. The first staff that accepts it ends the search, so one press
    // cannot act on two verses. An index of -1 starts at 0.
    for (int i = std::max(timeline->CurrentPartIndex(), 0); i < timeline->ActivePartsCount(); ++i)
    {
        const ActivePartDescription& part = timeline->GetPartDescription(i);
        if (part.type != PartType::Verse)
        {
            continue;
        }
        CircularStaffController* staff = StaffOf(part, staffType);
        if (staff->StartAction(staff->BeatBefore(age)))
        {
            // The distance from the note is held in beats and turned into time with the data of
            // the staff that took the press. If the staff has no judged press, nothing is raised.
            if (const auto& press = staff->LastJudgedPress())
            {
                pressJudged.Raise(staffType, staff->Data()->GetTimeFromBeats(press->beatsFromNote),
                                  press->verdict);
            }
            return;
        }
    }
}

// The same search order as for a press. It stops at the first staff that acts, so each side
// performs at most one power action per call.
void PlanetController::PerformPowerActions(StaffType staffType)
{
    for (int i = std::max(timeline->CurrentPartIndex(), 0); i < timeline->ActivePartsCount(); ++i)
    {
        const ActivePartDescription& part = timeline->GetPartDescription(i);
        if (part.type == PartType::Verse && StaffOf(part, staffType)->ResolvePowerAction())
        {
            return;
        }
    }
}

// Finds the nearest verse that still has a note to come. If the current verse's staff gives -1 and
// the next one's gives 0, the result is 0 with the next verse's staff. When none has a note, the
// result is -1 and the staff is set to null.
int PlanetController::GetNextNoteIndex(StaffType staffType, CircularStaffController*& staffController) const
{
    for (int i = std::max(timeline->CurrentPartIndex(), 0); i < timeline->ActivePartsCount(); ++i)
    {
        const ActivePartDescription& part = timeline->GetPartDescription(i);
        if (part.type != PartType::Verse)
        {
            continue;
        }
        CircularStaffController* staff = StaffOf(part, staffType);
        if (staff->NextNoteIndex() >= 0)
        {
            staffController = staff;
            return staff->NextNoteIndex();
        }
    }
    staffController = nullptr;
    return -1;
}

void PlanetController::HandleDiamondCollection()
{
    if (Diamonds::IDiamondsEmitter* emitter = DiamondsEmitter())
    {
        emitter->Collect();
    }
}

// Either emitter may be left unwired, so callers test the result for null. The choice depends on
// isTutorial, which is set in Initialize.
Diamonds::IDiamondsEmitter* PlanetController::DiamondsEmitter() const
{
    return isTutorial ? wiring.tutorialDiamondsEmitter : wiring.diamondsEmitter;
}

void PlanetController::StartSectionAudioLoading(int sectionIndex, int preAudioSubIndex)
{
    Engine::Task loading = audioLoadManager->LoadSectionAudioAsync(
        sectionIndex, level, [this](int loadedSectionIndex) { OnAudioLoadingFinished(loadedSectionIndex); },
        preAudioSubIndex);
    // The loading task is moved into the guard, which awaits it. The scene object runs just the
    // guard, and a failed load is caught there.
    Owner().StartTask(GuardSectionAudioLoading(sectionLoadingGuardFrames, std::move(loading)));
}

Engine::Task PlanetController::GuardSectionAudioLoading(Engine::TaskFramePool& /*frames*/,
                                                        Engine::Task loading)
{
    // Tasks run outside the game controller's guarded frame update: a failure that escaped here would
    // only be logged, and the game would sit on the pre part forever.
    try
    {
        co_await std::move(loading);
    }
    catch (...)
    {
        // Held until the next PerformUpdate or PerformPostUpdate, both of which begin by
        // rethrowing it. What OnAudioLoadingFinished throws takes the same way when the loader
        // calls it within the task.
        pendingFailure = std::current_exception();
    }
}

void PlanetController::RethrowPendingFailure()
{
    if (pendingFailure)
    {
        // The exchange empties the field before the throw, so one failure is raised once and not
        // again on each later update.
        std::rethrow_exception(std::exchange(pendingFailure, nullptr));
    }
}

void PlanetController::OnAudioLoadingFinished(int sectionIndex)
{
    // A load can outlast the game, and its result is then dropped.
    if (finalized)
    {
        return;
    }
    // Validated before the flag is set and a verse is scheduled, so a section that fails the check
    // never starts to play.
    levelValidator->Validate(sectionIndex);
    ActivePartDescription* current = timeline->CurrentPart();
    if (current == nullptr || current->type != PartType::Pre)
    {
        throw InvalidOperationException("Audio clips loading can finish only for pre level part.");
    }
    if (current->sectionTracksLoaded)
    {
        throw InvalidOperationException(
            "Audio clips loading finished for part with loading already finished.");
    }
    current->sectionTracksLoaded = true;
    // Catches up on the scheduling that ProceedLevelUpdate put off when it added the verse too
    // early. If no part has been added yet, that method will schedule it itself, now that the flag
    // is set.
    if (current->nextPartAdded)
    {
        PreparePartTracks(*timeline->GetNextPart(), false);
    }
    // The verses' lengths can be read only now that their clips are loaded. The pre part's length
    // was already stored when the previous section was timed, and is set again here.
    SetSectionTiming(current->characteristic.sectionIndex);
}

// Reports once when the progress has stayed exactly the same for longer than the timeout. Any
// change, however small, restarts the wait. It only sends the report; playback and the timeline go
// on.
void PlanetController::CheckForStagnantAudioError(float newProgress)
{
    if (stagnantAudioErrorReported)
    {
        return;
    }
    // Scaled time: a pause or a tutorial break stops it along with the music.
    const float now = clock->TimeSinceSceneLoad();
    if (newProgress == lastProgress)
    {
        if (now - lastProgressChangeTime > STAGNANT_AUDIO_TIMEOUT)
        {
            wiring.analyticsTracker->ReportArbitraryError(STAGNANT_AUDIO_ERROR);
            stagnantAudioErrorReported = true;
        }
        return;
    }
    lastProgress = newProgress;
    lastProgressChangeTime = now;
}

// Finds the side by comparing the staff with the two its part holds, not by IsLeft. A staff whose
// part no longer refers to it therefore throws instead of touching the wrong track.
Level::AudioTrackType PlanetController::TrackTypeOf(const CircularStaffController& staff) const
{
    const ActivePartDescription* part = staff.LevelPart();
    if (part->staffLeft == &staff)
    {
        return AudioTrackType::Left;
    }
    if (part->staffRight == &staff)
    {
        return AudioTrackType::Right;
    }
    throw InvalidOperationException("Invalid staff controller state - level part conflict.");
}

IGizmoController& PlanetController::GizmoOf(const CircularStaffController& staff) const
{
    return staff.IsLeft() ? *wiring.gizmoLeft : *wiring.gizmoRight;
}

bool PlanetController::UnmuteAudio(const CircularStaffController& staff, const Level::StaffData::Note& note)
{
    const AudioTrackType type = TrackTypeOf(staff);
    Audio::BriefInfo brief;
    // Only a late match of a short brief note fills in the details; other notes unmute with a
    // default BriefInfo.
    if (!note.IsLong() && note.isBrief && staff.BeatsElapsed() - note.position > BRIEF_POSITION_THRESHOLD)
    {
        // The staff's own part: a late match comes within its window, before that part's music ends.
        const ActivePartDescription& part = *staff.LevelPart();
        const Level::LevelVerse& verse = *timeline->GetVerse(part.characteristic);
        // Position in seconds within the part, moved back by the verse's shift. A note at beat 8
        // with 2 beats per second and a shift of 0.1 gives 4 - 0.1 = 3.9. For a note close to the
        // start, the result stops at 0.
        const float briefTime =
            std::max(0.0F, static_cast<float>(note.position / staff.Bps()) - verse.briefShift);
        brief = Audio::BriefInfo(briefTime, part.audioSubIndex, part.characteristic);
    }
    return audioManager->Unmute(type, brief);
}

void PlanetController::HandleNoteMatched(Staff::StaffController& source, const Level::StaffData::Note& note,
                                         int noteIndex)
{
    const CircularStaffController& staff = static_cast<CircularStaffController&>(source);
    const ActivePartDescription* part = staff.LevelPart();
    // The timeline call must stay on the left of the && so that it runs for every match. It
    // returns true when the match finishes the section, which only a note of the current part may
    // do.
    if (timeline->HandleNoteMatched(part->characteristic) && part != timeline->CurrentPart())
    {
        throw InvalidOperationException("Level part which is not current cannot cause section finish.");
    }
    // Long notes are left out because HandleNoteLongBarMatched unmutes for them as their bars are
    // matched.
    if (!note.IsLong() && UnmuteAudio(staff, note))
    {
        GizmoOf(staff).EnableGizmo();
    }
    timeline->OnNoteMatched(note, noteIndex, part->characteristic, staff.IsLeft());
}

void PlanetController::HandleNoteLongBarMatched(Staff::StaffController& source,
                                                const Level::StaffData::Note& note, int noteIndex,
                                                int barsCount)
{
    const CircularStaffController& staff = static_cast<CircularStaffController&>(source);
    if (UnmuteAudio(staff, note))
    {
        GizmoOf(staff).EnableGizmo();
    }
    timeline->OnNoteLongBarMatched(note, noteIndex, staff.LevelPart()->characteristic, staff.IsLeft(),
                                   barsCount);
}

void PlanetController::MuteAndShowFailure(const CircularStaffController& staff,
                                          const Level::StaffData::Note& note)
{
    IGizmoController& gizmo = GizmoOf(staff);
    // The fail clip and switching off the gizmo depend on Mute returning true, while
    // ProcessNoteFail runs on each failure. The clip is null when the level names none for this
    // side.
    if (audioManager->Mute(TrackTypeOf(staff)))
    {
        const auto& clip = staff.IsLeft() ? noteLeftFailClip : noteRightFailClip;
        if (clip != nullptr)
        {
            audioManager->PlaySfx(clip);
        }
        gizmo.DisableGizmo();
    }
    gizmo.ProcessNoteFail(staff.DefaultDirection(), note.invertedDirection);
}

void PlanetController::HandleNoteFailed(Staff::StaffController& source, const Level::StaffData::Note& note,
                                        int noteIndex)
{
    const CircularStaffController& staff = static_cast<CircularStaffController&>(source);
    // A long note is muted and counted through its bars in HandleNoteLongBarFailed, so here it is
    // only reported and checked for a loss.
    if (!note.IsLong())
    {
        MuteAndShowFailure(staff, note);
        timeline->SetShortNotesFailedCount(timeline->ShortNotesFailedCount() + 1);
    }
    timeline->OnNoteFailed(note, noteIndex, staff.LevelPart()->characteristic, staff.IsLeft());
    CheckForLoss();
}

void PlanetController::HandleNoteLongBarFailed(Staff::StaffController& source,
                                               const Level::StaffData::Note& note, int noteIndex,
                                               int barsCount)
{
    const CircularStaffController& staff = static_cast<CircularStaffController&>(source);
    MuteAndShowFailure(staff, note);
    timeline->OnNoteLongBarFailed(note, noteIndex, staff.LevelPart()->characteristic, staff.IsLeft(),
                                  barsCount);
    // Counted before CheckForLoss, so a listener to finished reads a total that includes this
    // failure.
    timeline->SetLongNoteBarsFailedCount(timeline->LongNoteBarsFailedCount() + 1);
    CheckForLoss();
}

// Raises finished with false, where the end of the post part raises it with true. Rules that allow
// failed notes let play go on, and nothing is raised once the planet is finalized.
void PlanetController::CheckForLoss()
{
    if (!finalized && ruleSet->GameOverRulesResolver().GameOverOnFailedNote())
    {
        finished.Raise(false);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Planet

/*
 * Runs the tutorial's breaks, its demonstrating hands and its line of text. A section change
 * gathers the section's notes for each side and decides which kind of break is armed; the
 * section's first verse then completes the note times. From there PerformUpdate moves the hands,
 * looks for a moment to break and returns whether play is to be held, until Unpause ends the
 * break. The text is a small state machine that runs even when the hands are inactive. Initialize
 * must precede InitializeInitialTutorial, which passes on whether the hands are active.
 */
#include "game/scene/tutorial/TutorialController.h"

#include "engine/core/EngineContext.h"
#include "engine/core/LogSink.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/general/GameRuleSet.h"
#include "game/general/LoadedGame.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "game/scene/diamonds/TutorialDiamondsEmitter.h"
#include "game/scene/planet/CircularStaffController.h"
#include "game/scene/planet/PlanetController.h"
#include "game/scene/tutorial/InitialTutorialController.h"
#include "game/scene/tutorial/TutorialHandController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace Korvale::Tavrine::Game::Scene::Tutorial
{

using Level::PartCharacteristic;
using Level::StaffType;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

namespace
{
// How near the section's progress must come to the diamond's moment for the break on it.
constexpr float GEM_PAUSE_TOLERANCE = 0.25F;
// The release of a demonstration when no note follows it.
constexpr float FREE_RELEASE_DURATION = 10.0F;
// Room for the log's line of any break, with the widest numbers.
constexpr std::size_t BREAK_LOG_CAPACITY = 160;
} // namespace

// Reserving the full limit here, together with the check in HandleActiveSectionChanged, keeps the
// note lists from reallocating during play. The planet controller is not required yet; Initialize
// demands it only when the hands are active.
TutorialController::TutorialController(Settings tuning, Wiring parts)
    : settings(std::move(tuning))
    , wiring(parts)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.leftHand, "leftHand");
    ExceptionUtils::AssertArgumentNotNull(wiring.rightHand, "rightHand");
    ExceptionUtils::AssertArgumentNotNull(wiring.diamondHand, "diamondHand");
    ExceptionUtils::AssertArgumentNotNull(wiring.tutorialText, "tutorialText");
    leftNotes.reserve(MAX_SECTION_NOTES);
    rightNotes.reserve(MAX_SECTION_NOTES);
}

void TutorialController::Initialize(const Level::LevelSpecification::AppearanceConfig&,
                                    std::shared_ptr<Engine::Material> uiMaterial, bool handsActive)
{
    ExceptionUtils::AssertArgumentNotNull(uiMaterial.get(), "uiMaterial");
    CanvasController::Initialize();
    tutorialHandsActive = handsActive;
    wiring.leftHand->Initialize(wiring.leftHandTouchCircle);
    wiring.rightHand->Initialize(wiring.rightHandTouchCircle);
    wiring.diamondHand->Initialize(wiring.diamondHandTouchCircle);
    if (tutorialHandsActive)
    {
        ExceptionUtils::AssertArgumentNotNull(wiring.planetController, "planetController");
        Level::LevelProgressDescription& timeline = *Timeline();
        lastPausedLeftNote = NotePauseInfo{};
        lastPausedRightNote = NotePauseInfo{};
        timeline.NoteMatched().Subscribe(
            [this](const Level::StaffData::Note& note, int, PartCharacteristic part, bool)
            { HandleNoteMatched(note, part); });
        timeline.CurrentPartChanged().Subscribe(
            [this](const Level::ActivePartDescription*, const Level::ActivePartDescription* newPart)
            { HandleCurrentLevelPartChange(newPart); });
        timeline.ActiveSectionChanged().Subscribe([this](int, int newSection)
                                                  { HandleActiveSectionChanged(newSection); });
        InitializePower();
    }
    wiring.tutorialText->SetText("");
    // The original colours must be read before ApplyTextAlpha writes an alpha of 0 into the
    // components. They are the target of each fade-in and the measure for the background's share.
    textOriginalColor = wiring.tutorialText->GetColor();
    if (wiring.tutorialTextBackground != nullptr)
    {
        textBackgroundColor = wiring.tutorialTextBackground->GetColor();
    }
    textState = TextState::Idle;
    textAlphaChanger.ChangeImmediate(0.0F);
    ApplyTextAlpha();
    Hide();
}

void TutorialController::InitializeInitialTutorial()
{
    initialTutorial = Owner().GetComponent<InitialTutorialController>();
    if (initialTutorial != nullptr)
    {
        initialTutorial->Initialize(*this, tutorialHandsActive);
    }
}

void TutorialController::Show()
{
    CanvasController::Show();
}

void TutorialController::Hide()
{
    CanvasController::Hide();
}

// Goes through the planet controller without a check, so it may be called only with the hands
// active, when Initialize has asserted that controller.
Level::LevelProgressDescription* TutorialController::Timeline() const
{
    return wiring.planetController->PlayedGame().LevelProgressDescription();
}

// Puts the tutorial's one fixed power note through the power rules during initialisation, so that
// later HasPower queries can tell it from ordinary notes.
void TutorialController::InitializePower()
{
    const General::GameRuleSet* rules = wiring.planetController->PlayedGame().RuleSet();
    Level::LevelProgressDescription& timeline = *Timeline();
    // A section index i needs at least i + 1 sections; a shorter level, or a game without rules,
    // gets no prepared power note.
    if (rules == nullptr || timeline.Level().levelSections.size() <= POWER_NOTE_SUSP_SECTION_INDEX)
    {
        return;
    }
    rules->PowerRulesResolver().ResolvePower(
        false, &timeline.GetDynamicNoteData(POWER_NOTE_SUSP_SECTION_INDEX, POWER_VERSE_INDEX,
                                            POWER_NOTE_INDEX, POWER_NOTE_STAFF_TYPE == StaffType::Left));
}

// Rebuilds the per-side note lists for the new section. Notes are added verse by verse in staff
// order, and FindNoteToTouch relies on the result being in time order, because it stops at the
// first note still ahead.
void TutorialController::HandleActiveSectionChanged(int newSectionIndex)
{
    leftNotes.clear();
    rightNotes.clear();
    sectionTimesInitialized = false;
    // Negative means unknown: ResolvePause tests for it before it works out the diamond's moment.
    prePartDuration = -1.0F;
    sectionDuration = -1.0F;
    activeSectionIndex = newSectionIndex;
    // Done before the early return, so that a change to no section also renews the break flags.
    UpdateSuspensionsCapability(newSectionIndex);
    if (newSectionIndex < 0)
    {
        return;
    }
    Level::LevelProgressDescription& timeline = *Timeline();
    const Level::LevelSection& section =
        *timeline.Level().levelSections[static_cast<std::size_t>(newSectionIndex)];
    prePartDuration = timeline.GetPartDuration(PartCharacteristic::Pre(newSectionIndex));
    for (std::size_t v = 0; v < section.verses.size(); ++v)
    {
        const Level::LevelVerse& verse = *section.verses[v];
        const int verseIndex = static_cast<int>(v);
        for (const bool isLeft : {true, false})
        {
            const auto& staff = isLeft ? verse.leftStaffData : verse.rightStaffData;
            if (!staff)
            {
                continue;
            }
            std::vector<TouchableNoteInfo>& notes = isLeft ? leftNotes : rightNotes;
            for (std::size_t n = 0; n < staff->notes.size(); ++n)
            {
                // The lists never grow past the capacity reserved in the constructor; a section
                // with more notes on one side is refused.
                if (notes.size() >= MAX_SECTION_NOTES)
                {
                    throw InvalidOperationException("Unable to follow the section - it has too many notes.");
                }
                const Level::StaffData::Note& note = staff->notes[n];
                TouchableNoteInfo info;
                info.note = note;
                // Points into the timeline's own data, so the entry sees power given to the note
                // later, but must not outlive that data.
                info.noteDynamic =
                    &timeline.GetDynamicNoteData(newSectionIndex, verseIndex, static_cast<int>(n), isLeft);
                info.partCharacteristic = {newSectionIndex, verseIndex, 0};
                info.duration = note.IsLong() ? staff->GetTimeFromBeats(note.duration) : 0.0F;
                // Section time counts from the start of the pre part. With a pre part of 2 s, a
                // first-verse note 1.5 s into its staff is at 3.5 s and final. For later verses
                // only the offset inside the verse is stored here.
                info.sectionTime =
                    staff->GetTimeFromBeats(note.position) + (verseIndex == 0 ? prePartDuration : 0.0F);
                info.sectionTimeFinal = verseIndex == 0;
                notes.push_back(info);
            }
        }
    }
}

// Runs its work once per section, when the first verse of the active section becomes current, and
// turns the remaining verse offsets into section times.
void TutorialController::HandleCurrentLevelPartChange(const Level::ActivePartDescription* newPart)
{
    if (newPart == nullptr || sectionTimesInitialized || activeSectionIndex < 0 ||
        newPart->characteristic.sectionIndex != activeSectionIndex || newPart->characteristic.verseIndex != 0)
    {
        return;
    }
    const Level::LevelProgressDescription& timeline = *Timeline();
    sectionDuration = timeline.GetSectionDuration(activeSectionIndex);
    const float preStart = timeline.GetPartStartTime(PartCharacteristic::Pre(activeSectionIndex));
    for (std::vector<TouchableNoteInfo>* notes : {&leftNotes, &rightNotes})
    {
        for (TouchableNoteInfo& info : *notes)
        {
            if (!info.sectionTimeFinal)
            {
                // If the pre part starts at 10 s and the note's verse at 22 s, an offset of 1.5 s
                // becomes 13.5 s. The final flag keeps the start from being added twice.
                info.sectionTime += timeline.GetPartStartTime(info.partCharacteristic) - preStart;
                info.sectionTimeFinal = true;
            }
        }
    }
    sectionTimesInitialized = true;
}

// Counts long notes matched in the one section that teaches them. The armed state is renewed at
// once, so the match that reaches the limit also ends further breaks in that section.
void TutorialController::HandleNoteMatched(const Level::StaffData::Note& note, PartCharacteristic part)
{
    if (part.sectionIndex != LONG_NOTES_MATCH_SUSP_SECTION_INDEX || !note.IsLong())
    {
        return;
    }
    ++longNotesSuspendSectionMatchCount;
    if (activeSectionIndex == LONG_NOTES_MATCH_SUSP_SECTION_INDEX)
    {
        UpdateSuspensionsCapability(activeSectionIndex);
    }
}

// Works out from scratch which break may happen in the section. At most one branch applies, and if
// the configured diamond section equals one of the fixed sections tested before it, the fixed one
// wins.
void TutorialController::UpdateSuspensionsCapability(int sectionIndex)
{
    isNoteMatchingSuspended = false;
    isSuspendedOnPowerNote = false;
    isGemCollectingSuspended = false;
    if (!tutorialHandsActive)
    {
        return;
    }
    if (sectionIndex == NOTE_MATCH_SUSP_SECTION_INDEX)
    {
        isNoteMatchingSuspended = true;
    }
    else if (sectionIndex == POWER_NOTE_SUSP_SECTION_INDEX)
    {
        Planet::CircularStaffController* staff = nullptr;
        const int next = wiring.planetController->GetNextNoteIndex(POWER_NOTE_STAFF_TYPE, staff);
        // The staff is dereferenced only after the index has matched. As the next note changes
        // during play, PerformUpdate repeats this test each frame in the power section.
        if (!wasPausedOnPowerNote && next == POWER_NOTE_INDEX && staff->LevelPart() != nullptr &&
            staff->LevelPart()->characteristic.sectionIndex == POWER_NOTE_SUSP_SECTION_INDEX)
        {
            isNoteMatchingSuspended = true;
            isSuspendedOnPowerNote = true;
        }
    }
    else if (sectionIndex == settings.diamondSection)
    {
        isGemCollectingSuspended = true;
    }
    else if (sectionIndex == LONG_NOTES_MATCH_SUSP_SECTION_INDEX)
    {
        // Breaks go on until enough long notes have been matched, however many cycles of the
        // section that takes.
        isNoteMatchingSuspended = longNotesSuspendSectionMatchCount < LONG_NOTES_SUSP_COUNT;
    }
}

// Returns true while play is to be held. The gestures come before ResolvePause, so the gesture of
// a new break starts in the following frame.
bool TutorialController::PerformUpdate()
{
    const Engine::IFrameClock& clock = Owner().OwningScene().Context().clock;
    bool result = false;
    Level::LevelProgressDescription* timeline = tutorialHandsActive ? Timeline() : nullptr;
    if (timeline != nullptr)
    {
        for (TutorialHandController* hand : {wiring.leftHand, wiring.rightHand, wiring.diamondHand})
        {
            hand->PerformUpdate(clock.UnscaledDeltaTime(), clock.DeltaTime());
        }
        const Level::ActivePartDescription* current = timeline->CurrentPart();
        if (current != nullptr && current->characteristic.sectionIndex >= 0)
        {
            const float progress = timeline->GetSectionProgress(current);
            HandleNoteTouchGestures(current->characteristic.sectionIndex, progress);
            if (isPausedOnGem)
            {
                // Asked for again on each frame of the break: touch down in 0.65 s, with a release
                // limit of 10 s.
                wiring.diamondHand->StartShortTouch(0.65F, 10.0F, false);
            }
            if (current->characteristic.sectionIndex == POWER_NOTE_SUSP_SECTION_INDEX)
            {
                // Must precede ResolvePause, which would otherwise decide on the last frame's next
                // note.
                UpdateSuspensionsCapability(POWER_NOTE_SUSP_SECTION_INDEX);
            }
            if (isPausedOnPowerNote)
            {
                // Unscaled time, so that the count goes on even when game time is held by the
                // break.
                timeSincePausedOnPowerNote += clock.UnscaledDeltaTime();
            }
            result = ResolvePause(*current, progress);
        }
        else
        {
            // Between parts no new break can begin, but one already running stays in force.
            result = IsPaused();
        }
        if (initialTutorial != nullptr)
        {
            initialTutorial->PerformUpdate(clock.DeltaTime());
        }
    }
    // Unscaled as well: lines must be able to fade in and out while a break holds game time.
    UpdateText(clock.UnscaledDeltaTime());
    return result;
}

// Starts at most one break per call. A break that is already running returns early, so its flags,
// log line and event come once only.
bool TutorialController::ResolvePause(const Level::ActivePartDescription& currentPart, float sectionProgress)
{
    if (IsPaused())
    {
        return true;
    }
    const int section = currentPart.characteristic.sectionIndex;
    bool newPause = false;
    if (isNoteMatchingSuspended)
    {
        if (section == LONG_NOTES_MATCH_SUSP_SECTION_INDEX)
        {
            isPausedOnLongNote = ResolveNoteMatchPause(section);
            newPause = isPausedOnLongNote;
        }
        else if (section == POWER_NOTE_SUSP_SECTION_INDEX)
        {
            Planet::CircularStaffController* staff = nullptr;
            const int next = wiring.planetController->GetNextNoteIndex(POWER_NOTE_STAFF_TYPE, staff);
            const float focus = wiring.planetController->NoteFocusTimeSpan();
            if (next >= 0)
            {
                const float timeToStart = staff->GetTimeToNoteStart(next);
                // Opens a fifth of the focus window before the beat and closes half a window after
                // it. With a window of 0.3 s that is from 0.06 s before to 0.15 s after.
                if (timeToStart <= focus / 5.0F && timeToStart >= -focus / 2.0F)
                {
                    // Ends the arming for good: from the next frame UpdateSuspensionsCapability no
                    // longer chooses this break, while the paused flag below holds until Unpause.
                    wasPausedOnPowerNote = true;
                    isPausedOnPowerNote = true;
                    timeSincePausedOnPowerNote = 0.0F;
                    newPause = true;
                }
            }
        }
        else if (section == NOTE_MATCH_SUSP_SECTION_INDEX)
        {
            isPausedOnNote = ResolveNoteMatchPause(section);
            newPause = isPausedOnNote;
        }
    }
    // Once a cycle: a break that ended without the diamond does not hold the same cycle again.
    if (!newPause && isGemCollectingSuspended && section == settings.diamondSection &&
        Timeline()->CollectedDiamondsCount() == 0 && prePartDuration >= 0.0F &&
        currentPart.characteristic.cycleIndex != gemPausedCycle &&
        std::abs(prePartDuration + settings.diamondEmitTime - sectionProgress) < GEM_PAUSE_TOLERANCE)
    {
        // With a pre part of 2 s and an emit time of 3 s, the break can start while the section's
        // progress is between 4.75 and 5.25 s, as long as no diamond has been collected.
        isPausedOnGem = true;
        gemPausedCycle = currentPart.characteristic.cycleIndex;
        newPause = true;
    }
    if (newPause)
    {
        LogPause(currentPart);
        // Raised after the flags are set, because listeners ask the controller which kind of break
        // this is.
        paused.Raise();
    }
    return newPause;
}

// A note break is named from the record that ResolveNoteMatchPause has just stored, so the log
// comes after it. The other breaks are named from the current part.
void TutorialController::LogPause(const Level::ActivePartDescription& currentPart) const
{
    // Written on the stack: breaks come during play, when nothing is allocated.
    std::array<char, PartCharacteristic::TEXT_CAPACITY> part{};
    std::array<char, BREAK_LOG_CAPACITY> line{};
    int length = 0;
    if (isPausedOnNote || isPausedOnLongNote)
    {
        const NotePauseInfo& info = LastPausedNote(isPausedOnLeftNote);
        info.partCharacteristic.WriteTo(part);
        length = std::snprintf(line.data(), line.size(), "Tutorial break on the %s%s note %d of %s",
                               isPausedOnLongNote ? "long " : "", isPausedOnLeftNote ? "left" : "right",
                               info.noteIndex, part.data());
    }
    else
    {
        currentPart.characteristic.WriteTo(part);
        length = std::snprintf(line.data(), line.size(), "Tutorial break on %s in %s",
                               isPausedOnPowerNote ? "the power note" : "the diamond", part.data());
    }
    // snprintf returns the length it wanted to write, or a negative value on an error. A result of
    // 200 is cut to 159, the most the buffer holds before its terminator, and -1 becomes 0.
    const std::size_t written = std::min(static_cast<std::size_t>(std::max(length, 0)), line.size() - 1);
    Owner().OwningScene().Context().log.Write(Engine::LogLevel::Info, std::string_view(line.data(), written));
}

// Tests both sides and breaks on the one whose beat comes first; the left wins a tie. With the
// left 0.02 s ahead and the right 0.01 s past its beat, the right is chosen.
bool TutorialController::ResolveNoteMatchPause(int sectionIndex)
{
    float leftTime = 0.0F;
    float rightTime = 0.0F;
    NotePauseInfo left;
    NotePauseInfo right;
    // The times are filled in only when the side fits, and the choice below reads them only when
    // both do.
    const bool leftFits = ValidateNoteToPause(StaffType::Left, sectionIndex, leftTime, left.noteIndex,
                                              left.duration, left.partCharacteristic);
    const bool rightFits = ValidateNoteToPause(StaffType::Right, sectionIndex, rightTime, right.noteIndex,
                                               right.duration, right.partCharacteristic);
    if (!leftFits && !rightFits)
    {
        return false;
    }
    isPausedOnLeftNote = leftFits && (!rightFits || leftTime <= rightTime);
    (isPausedOnLeftNote ? lastPausedLeftNote : lastPausedRightNote) = isPausedOnLeftNote ? left : right;
    return true;
}

// Tells whether the next note of a side may hold play now. The output arguments are written only
// on success. Notes with power are left out, since they have a break of their own.
bool TutorialController::ValidateNoteToPause(StaffType side, int sectionIndex, float& timeToStart,
                                             int& noteIndex, float& duration, PartCharacteristic& part) const
{
    Planet::CircularStaffController* staff = nullptr;
    const int next = wiring.planetController->GetNextNoteIndex(side, staff);
    // A negative index must be ruled out first, before the staff is dereferenced. The section test
    // keeps out a next note that belongs to another section's part.
    if (next < 0 || staff->LevelPart() == nullptr ||
        staff->LevelPart()->characteristic.sectionIndex != sectionIndex)
    {
        return false;
    }
    const PartCharacteristic characteristic = staff->LevelPart()->characteristic;
    const General::GameRuleSet* rules = wiring.planetController->PlayedGame().RuleSet();
    if (rules != nullptr && rules->PowerRulesResolver().HasPower(&Timeline()->GetDynamicNoteData(
                                characteristic, next, side == StaffType::Left)))
    {
        return false;
    }
    if (!staff->IsNextNoteFirstBarRunning())
    {
        return false;
    }
    const float focus = wiring.planetController->NoteFocusTimeSpan();
    const float time = staff->GetTimeToNoteStart(next);
    // From a sixth of the focus window before the beat to half a window after it: with 0.3 s, from
    // 0.05 s before to 0.15 s after.
    if (time < -focus / 2.0F || time > focus / 6.0F)
    {
        return false;
    }
    timeToStart = time;
    noteIndex = next;
    const Level::StaffData::Note& note = staff->Data()->notes[static_cast<std::size_t>(next)];
    duration = note.IsLong() ? staff->GetNoteDuration(next) : 0.0F;
    part = characteristic;
    return true;
}

// The gesture of a break comes before any demonstration. Demonstrations need a touchable section
// with no note break armed; an armed power note is the exception, so the hands keep showing the
// ordinary notes that lead up to it.
void TutorialController::HandleNoteTouchGestures(int sectionIndex, float sectionProgress)
{
    const bool touchable =
        std::find(settings.touchableSectionIndices.begin(), settings.touchableSectionIndices.end(),
                  sectionIndex) != settings.touchableSectionIndices.end();
    for (const bool isLeft : {true, false})
    {
        TutorialHandController& hand = isLeft ? *wiring.leftHand : *wiring.rightHand;
        // The side flag has meaning only together with a note or long note break, hence the
        // pairing in both tests below.
        const bool pausedHere = isPausedOnLeftNote == isLeft;
        if (isPausedOnNote && pausedHere)
        {
            hand.StartShortTouch(0.55F, 10.0F, false);
        }
        else if (isPausedOnLongNote && pausedHere)
        {
            hand.StartLongTouch(0.55F, 10.0F, LastPausedNote(isLeft).duration, true, true);
        }
        else if (touchable && (!isNoteMatchingSuspended || isSuspendedOnPowerNote))
        {
            HandleTouchStart(isLeft ? leftNotes : rightNotes, hand, sectionProgress);
        }
    }
}

// Starts a demonstration once a note is close enough for the hand to come down on it, and limits
// the release so that the hand can be back for the note that follows.
void TutorialController::HandleTouchStart(const std::vector<TouchableNoteInfo>& notes,
                                          TutorialHandController& hand, float sectionProgress) const
{
    float timeToNote = 0.0F;
    const int index =
        FindNoteToTouch(notes, sectionProgress, hand.MaxTouchingDownDuration(), true, timeToNote);
    if (index < 0)
    {
        return;
    }
    const TouchableNoteInfo& info = notes[static_cast<std::size_t>(index)];
    float gap = 0.0F;
    // The search starts at the end of this note. Only notes strictly ahead count, so a short note,
    // with duration 0, does not find itself.
    const int following = FindNoteToTouch(notes, info.sectionTime + info.duration,
                                          2.0F * hand.MaxTouchingDownDuration(), true, gap);
    // Half the gap is for going up and half for coming down again. If the hand needs at most 0.4 s
    // to touch down, a note 0.6 s later is within the 0.8 s searched and sets a limit of 0.3 s.
    const float releaseLimit = following >= 0 ? gap / 2.0F : FREE_RELEASE_DURATION;
    if (info.note.IsLong())
    {
        hand.StartLongTouch(timeToNote, releaseLimit, info.duration, true, false);
    }
    else
    {
        hand.StartShortTouch(timeToNote, releaseLimit, true);
    }
}

// Looks for the first note ahead in this cycle, then in a repeat of the section. That note alone
// decides: if it is beyond maxTime the answer is -1, as later ones are farther still. The time may
// be written even then, so callers must test the index first.
int TutorialController::FindNoteToTouch(const std::vector<TouchableNoteInfo>& notes, float progress,
                                        float maxTime, bool searchNextCycle, float& time) const
{
    const General::GameRuleSet* rules = wiring.planetController->PlayedGame().RuleSet();
    for (const bool nextCycle : {false, true})
    {
        // Without the section's initialised times its duration is still -1, and no distance into
        // the next cycle can be worked out.
        if (nextCycle && (!searchNextCycle || !sectionTimesInitialized))
        {
            return -1;
        }
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            const TouchableNoteInfo& info = notes[i];
            // A time that is not final counts from its verse, not from the section, and cannot be
            // compared with the progress.
            if (!info.sectionTimeFinal)
            {
                return -1;
            }
            if (rules != nullptr && rules->PowerRulesResolver().HasPower(info.noteDynamic))
            {
                continue;
            }
            // A repeat is reckoned without the pre part. With a pre part of 2 s, a section of 18 s
            // and progress at 17.5 s, a note at 2.5 s is 0.5 + 2.5 - 2 = 1 s away.
            const float toNote = nextCycle ? info.sectionTime + (sectionDuration - progress) - prePartDuration
                                           : info.sectionTime - progress;
            if (toNote > 0.0F)
            {
                time = toNote;
                return toNote <= maxTime ? static_cast<int>(i) : -1;
            }
        }
    }
    return -1;
}

// Compares the part as well as the index, because the same index occurs in other verses too. A
// negative index in the record means there is no note to compare.
bool TutorialController::IsStillOnPausedNote(StaffType side, const NotePauseInfo& info) const
{
    if (info.noteIndex < 0)
    {
        return false;
    }
    Planet::CircularStaffController* staff = nullptr;
    const int next = wiring.planetController->GetNextNoteIndex(side, staff);
    return next == info.noteIndex && staff->LevelPart() != nullptr &&
           staff->LevelPart()->characteristic == info.partCharacteristic;
}

bool TutorialController::CheckIfStillOnLastPausedLeftNote() const
{
    return IsStillOnPausedNote(StaffType::Left, lastPausedLeftNote);
}

bool TutorialController::CheckIfStillOnLastPausedRightNote() const
{
    return IsStillOnPausedNote(StaffType::Right, lastPausedRightNote);
}

// The hands are told to hide first, since the flags choose which one. The flags are cleared before
// the event, so listeners already see play as running and must have kept for themselves what kind
// of break it was. The last paused note records stay for the checks above.
void TutorialController::Unpause()
{
    if (isPausedOnGem)
    {
        wiring.diamondHand->HideOnIdle();
    }
    if (isPausedOnNote)
    {
        (isPausedOnLeftNote ? wiring.leftHand : wiring.rightHand)->HideOnIdle();
    }
    isPausedOnNote = false;
    isPausedOnPowerNote = false;
    isPausedOnGem = false;
    isPausedOnLongNote = false;
    unpaused.Raise();
}

// Makes room both for a waiting line and in the wrapper, so that lines up to this length need no
// new storage there when they are shown.
void TutorialController::PrepareText(std::size_t length)
{
    textToShow.reserve(length);
    textWrapper.Reserve(*wiring.tutorialText, length);
}

// A blank line counts as a hide. A new line never replaces a visible one directly: the old one
// fades out while the new one waits in textToShow, and if more arrive during that fade only the
// latest is kept.
void TutorialController::ShowText(const std::string& text)
{
    if (text.find_first_not_of(" \t\r\n") == std::string::npos)
    {
        HideText();
        return;
    }
    switch (textState)
    {
    case TextState::Idle:
        textWrapper.Wrap(*wiring.tutorialText, text, wiring.tutorialText->SizeDelta().x);
        textAlphaChanger.StartChange(textOriginalColor.a, settings.textAppearanceDuration);
        textState = TextState::FadeIn;
        break;
    case TextState::FadeIn:
    case TextState::Shown:
        textAlphaChanger.StartChange(0.0F, settings.textDisappearanceDuration);
        textState = TextState::FadeOut;
        textToShow = text;
        break;
    case TextState::FadeOut:
        textToShow = text;
        break;
    default:
        throw InvalidOperationException("Text state invalid.");
    }
}

void TutorialController::HideText()
{
    switch (textState)
    {
    case TextState::Idle:
        break;
    case TextState::FadeIn:
    case TextState::Shown:
        textAlphaChanger.StartChange(0.0F, settings.textDisappearanceDuration);
        textState = TextState::FadeOut;
        break;
    case TextState::FadeOut:
        // The fade already under way goes on; only the line waiting behind it is dropped.
        textToShow.clear();
        break;
    default:
        throw InvalidOperationException("Text state invalid.");
    }
}

// Moves the fade on and changes state when it ends. Switching from one line to another thus runs
// through fade-out, idle and fade-in.
void TutorialController::UpdateText(float deltaTime)
{
    textAlphaChanger.PerformUpdate(deltaTime);
    switch (textState)
    {
    case TextState::Idle:
    case TextState::Shown:
        break;
    case TextState::FadeIn:
        if (!textAlphaChanger.IsChanging())
        {
            textState = TextState::Shown;
        }
        break;
    case TextState::FadeOut:
        if (textAlphaChanger.IsChanging())
        {
            break;
        }
        // Must be set before ShowText below: in the fade-out state that call would only store the
        // line back into textToShow, which is then cleared, and the line would be lost.
        textState = TextState::Idle;
        wiring.tutorialText->SetText("");
        // Shown from where it waited, which keeps its storage for the next line.
        if (!textToShow.empty())
        {
            ShowText(textToShow);
            // Cleared only after the call, because ShowText reads the text by reference from this
            // very string.
            textToShow.clear();
        }
        break;
    default:
        throw InvalidOperationException("Text state invalid.");
    }
    ApplyTextAlpha();
}

void TutorialController::ApplyTextAlpha()
{
    const float alpha = textAlphaChanger.CurrentValue();
    wiring.tutorialText->SetColor({textOriginalColor.r, textOriginalColor.g, textOriginalColor.b, alpha});
    if (wiring.tutorialTextBackground != nullptr)
    {
        // The background fades in proportion to the text. With a full text alpha of 0.8 and 0.4
        // now, the share is 0.5, and a background alpha of 0.6 becomes 0.3. A fully transparent
        // original gives 0 instead of a division by zero.
        const float share = textOriginalColor.a > 0.0F ? alpha / textOriginalColor.a : 0.0F;
        wiring.tutorialTextBackground->SetColor({textBackgroundColor.r, textBackgroundColor.g,
                                                 textBackgroundColor.b, textBackgroundColor.a * share});
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Tutorial

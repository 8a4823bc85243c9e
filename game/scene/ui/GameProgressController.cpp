/*
 * Draws a level's progress as a strip with a moving cursor and segments that light up as notes are
 * matched. Events from the level's progress choose the active section and report matches, while
 * PerformUpdate refits the strip each frame and builds the section's spans once its first verse
 * part is seen. Each hand has its own row of spans, and a table leads from a note to the spans it
 * lights. Matches that arrive before their part is current wait in a list. Initialize must run
 * before anything is shown, and the spans must be built before a match is applied.
 */
#include "game/scene/ui/GameProgressController.h"

#include "engine/core/FrameClock.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Widget.h"
#include "game/general/GameRuleSet.h"
#include "game/general/LoadedGame.h"
#include "game/general/TimingConfig.h"
#include "game/level/ActivePartDescription.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "game/scene/ui/GameUIController.h"
#include "game/scene/ui/ProgressPartitionController.h"
#include "game/scene/ui/ProgressPartitionReservoir.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <climits>
#include <tuple>

namespace Korvale::Tavrine::Game::Scene::UI
{
namespace
{

using Level::ActivePartDescription;
using Level::LevelSection;
using Level::PartCharacteristic;
using Library::Utils::ArgumentException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;
using Library::Utils::MathUtils;
using Library::Utils::SceneUtils;

// These index the two-element arrays kept per hand, so they must stay 0 and 1.
constexpr int LEFT = 0;
constexpr int RIGHT = 1;

int Side(bool isLeft)
{
    return isLeft ? LEFT : RIGHT;
}

const char* SideName(bool isLeft)
{
    return isLeft ? "left" : "right";
}

// The order parts are played in: a section's pre part, then its cycles verse by verse; the
// level's ending part last.
std::tuple<int, int, int> PlayOrder(PartCharacteristic part)
{
    // Tuples compare from left to right, so the cycle outweighs the verse: in section 2, verse 1
    // of cycle 0 comes before verse 0 of cycle 1. A negative section index becomes INT_MAX and so
    // sorts after every real section.
    return {part.sectionIndex < 0 ? INT_MAX : part.sectionIndex, part.cycleIndex, part.verseIndex};
}

bool IsBefore(PartCharacteristic part, PartCharacteristic other)
{
    return PlayOrder(part) < PlayOrder(other);
}

// Counts one hand's notes over all verses of the section but only once per verse, because repeat
// cycles light the same spans again and need no room of their own.
int SideNotesCount(const LevelSection& section, bool isLeft)
{
    int count = 0;
    for (const auto& verse : section.verses)
    {
        count += static_cast<int>(verse->GetStaffData(isLeft).notes.size());
    }
    return count;
}

} // namespace

GameProgressController::NotePartitionInfo::NotePartitionInfo(int start, int end)
    : startPartitionIndex(start)
    , endPartitionIndex(end)
{
    // Equal indices are valid and mean that the note lights a single span; only a reversed range
    // is refused.
    if (end < start)
    {
        throw ArgumentException("startPartitionIndex cannot be > endPartitionIndex");
    }
}

// The checks read the stored member because the parameter has already been moved from. The played
// game is not checked here: Initialize reports it when it is missing.
GameProgressController::GameProgressController(Wiring progressWiring)
    : wiring(std::move(progressWiring))
{
    ExceptionUtils::AssertArgumentNotNull(wiring.background, "background");
    ExceptionUtils::AssertArgumentNotNull(wiring.cursor, "cursor");
}

GameProgressController::~GameProgressController() = default;

// Any anchor other than Bottom is treated as the top.
SceneUtils::Anchor GameProgressController::SceneAnchor() const
{
    return wiring.anchor == ProgressAnchor::Bottom ? SceneUtils::Anchor::Bottom : SceneUtils::Anchor::Top;
}

// Prepares all storage for the whole level up front, then hooks up the level's events and fits the
// bar once. It throws when there is no played game or no level progress, before any buffer,
// component or subscription is set up.
void GameProgressController::Initialize(GameUIController& hud)
{
    gameUIController = &hud;
    levelProgress = wiring.playedGame != nullptr ? wiring.playedGame->LevelProgressDescription() : nullptr;
    if (levelProgress == nullptr)
    {
        throw InvalidOperationException("Unable to initialize the progress bar - no level is loaded.");
    }
    powerBased = wiring.playedGame->RuleSet()->PowerRulesResolver().PowerBased();

    // Sized for the densest section: one span per note of a side, one more where it is split, and a
    // lit segment per span and side.
    const auto& sections = levelProgress->Level().levelSections;
    // Starting at one leaves a slot for each hand even when the level has no notes. With 5 left
    // and 3 right notes in the densest section, the hands get 6 and 4 slots.
    std::array<int, 2> sideCapacity{1, 1};
    int objectsCapacity = std::max(wiring.partitionObjectsCapacity, MIN_PARTITION_OBJECTS);
    int pendingCapacity = INITIAL_PENDING_MATCHES;
    notePartitionInfos.clear();
    notePartitionInfos.resize(sections.size());
    for (std::size_t s = 0; s < sections.size(); ++s)
    {
        const LevelSection& section = *sections[s];
        const int left = SideNotesCount(section, true);
        const int right = SideNotesCount(section, false);
        sideCapacity[LEFT] = std::max(sideCapacity[LEFT], left + 1);
        sideCapacity[RIGHT] = std::max(sideCapacity[RIGHT], right + 1);
        // A span that is whole lights a segment for both hands, so each span counts twice: 5 left
        // and 3 right notes give 2 * (5 + 3 + 2) = 20 objects.
        objectsCapacity = std::max(objectsCapacity, 2 * (left + right + 2));
        pendingCapacity = std::max(pendingCapacity, left + right);
        notePartitionInfos[s].resize(section.verses.size());
        for (std::size_t v = 0; v < section.verses.size(); ++v)
        {
            for (bool isLeft : {true, false})
            {
                // The entries are placeholders until the section becomes active and
                // UpdateSectionNotePartitionInfos fills them in.
                notePartitionInfos[s][v][Side(isLeft)].assign(
                    section.verses[v]->GetStaffData(isLeft).notes.size(), NotePartitionInfo{});
            }
        }
    }
    // Lit segments keep pointers into these two vectors, so they must not be resized while
    // segments are in use. Only the first partitionCounts entries of each hand are in use; the
    // rest are spare slots.
    partitions[LEFT].assign(static_cast<std::size_t>(sideCapacity[LEFT]), ProgressPartition{});
    partitions[RIGHT].assign(static_cast<std::size_t>(sideCapacity[RIGHT]), ProgressPartition{});
    partitionCounts = {0, 0};
    progressPartitionObjects.clear();
    progressPartitionObjects.reserve(static_cast<std::size_t>(objectsCapacity));
    pendingMatches.clear();
    pendingMatches.reserve(static_cast<std::size_t>(pendingCapacity));

    backgroundColorChanger.emplace();
    cursorColorChanger.emplace();
    // Both changers start from the colours already on the sprites, so a first fade has a real
    // colour to start from.
    backgroundColorChanger->ChangeImmediate(wiring.background->GetColor());
    cursorColorChanger->ChangeImmediate(wiring.cursor->GetColor());
    // Left segments over the strip, right ones over them, the cursor over all.
    wiring.background->SetSortingOrder(0);
    // Left segments take the orders 1 to the capacity and right ones the next capacity numbers.
    // With 20 objects that is 1 to 20 and 21 to 40, which puts the cursor at 41.
    wiring.cursor->SetSortingOrder(2 * objectsCapacity + 1);

    partitionReservoir =
        &Owner().AddComponent<ProgressPartitionReservoir>(wiring.partitionTemplate, objectsCapacity, *this);
    partitionReservoir->Initialize();

    // The handlers hold a bare pointer to this controller, so the events must not be raised once
    // it is gone.
    levelProgress->CurrentPartChanged().Subscribe(
        [this](const ActivePartDescription*, const ActivePartDescription* newPart)
        { HandleCurrentPartChanged(newPart); });
    levelProgress->ActiveSectionChanged().Subscribe(
        [this](int oldSectionIndex, int newSectionIndex)
        { HandleActiveSectionChanged(oldSectionIndex, newSectionIndex); });
    levelProgress->NoteMatched().Subscribe(
        [this](const Level::StaffData::Note&, int noteIndex, PartCharacteristic parentPart, bool isLeft)
        { HandleNoteMatched(noteIndex, parentPart, isLeft); });
    Fit();
}

void GameProgressController::SetShown(bool shown)
{
    // Before the level is loaded nothing is fitted to show.
    Owner().SetActive(shown && levelProgress != nullptr);
}

// Runs one frame. Placement is refreshed even while the game is not running, so the bar keeps
// following the screen's layout; waiting matches and colour fades advance only while it runs.
void GameProgressController::PerformUpdate(bool isRunning)
{
    if (levelProgress == nullptr)
    {
        return;
    }
    // Fit must come before the pending matches: it builds the spans when a verse part is current,
    // and UpdateBasedOnMatched throws without them.
    Fit();
    if (isRunning)
    {
        ResolvePendingMatches();
        const auto& clock = Owner().OwningScene().Context().clock;
        if (backgroundColorChanger->PerformUpdate(clock))
        {
            wiring.background->SetColor(backgroundColorChanger->CurrentColor());
        }
        if (cursorColorChanger->PerformUpdate(clock))
        {
            wiring.cursor->SetColor(cursorColorChanger->CurrentColor());
        }
    }
    // This comes last so that segments lit by a pending match above get their first update in the
    // same frame.
    for (ProgressPartitionController* partitionObject : progressPartitionObjects)
    {
        partitionObject->PerformUpdate(isRunning);
    }
}

// --- Placement -----------------------------------------------------------------------------------

void GameProgressController::Fit()
{
    // The order matters: the cursor is placed from both the background's transform and the
    // progress worked out in between.
    FitBackground();
    ResolveRelativeProgress();
    PlaceCursor();
}

// Makes the strip as wide as the view and as high as the pause button scaled by a coefficient. A
// button 100 pixels high with a coefficient of 0.5 on a screen 2000 pixels high gives a ratio of
// 0.025. When either height is not positive, as before a layout exists, the default ratio is used
// instead.
void GameProgressController::FitBackground()
{
    const auto corners = gameUIController->PauseButtonWidget().GetWorldCorners();
    const float buttonHeight = corners[1].y - corners[0].y;
    const Engine::Camera& camera = gameUIController->SceneCamera();
    const float screenHeight = camera.PixelSize().y;
    const float verticalRatio = buttonHeight > 0.0F && screenHeight > 0.0F
                                    ? buttonHeight * wiring.referenceHeightCoef / screenHeight
                                    : DEFAULT_VERTICAL_RATIO;
    Engine::SceneObject& background = wiring.background->Owner();
    SceneUtils::TransformToFill(background, gameUIController->UiPlaneCameraDistance(), camera, SceneAnchor(),
                                1.0F, verticalRatio, 0.0F);
    Engine::Transform& transform = background.GetTransform();
    const Engine::Vector3 scale = transform.LocalScale();
    const Engine::Vector2 size = wiring.background->SpriteSize();
    // Dividing by the sprite's own size makes sprite size times local scale equal the filled
    // extent. PlaceProgressObject and PlaceCursor rely on that product to get the strip's width
    // and height.
    transform.SetLocalScale({scale.x / size.x, scale.y / size.y, 1.0F});
}

void GameProgressController::PlaceProgressObject(Engine::SpriteRenderer& sprite, float relativeStart,
                                                 float relativeEnd) const
{
    const Engine::Transform& background = wiring.background->Owner().GetTransform();
    const Engine::Vector2 backgroundSize = wiring.background->SpriteSize();
    const float width = backgroundSize.x * background.LocalScale().x;
    const float height = backgroundSize.y * background.LocalScale().y;
    // The bottom bar is turned by 180 degrees, so its own x axis runs from right to left.
    const float direction = wiring.anchor == ProgressAnchor::Bottom ? -1.0F : 1.0F;
    const Engine::Vector3 axis = background.LocalRotation() * Engine::Vector3{1, 0, 0};
    const float offset = width * ((relativeStart + relativeEnd) * 0.5F - 0.5F) * direction;
    const Engine::Vector2 size = sprite.SpriteSize();

    Engine::Transform& transform = sprite.Owner().GetTransform();
    transform.SetLocalRotation(background.LocalRotation());
    transform.SetLocalPosition(background.LocalPosition() + axis * offset);
    transform.SetLocalScale(
        {std::max(0.0F, relativeEnd - relativeStart) * width / size.x, height / size.y, 1.0F});
}

// Puts the cursor's centre at the current progress, measured from the middle of the strip. One
// scale taken from the strip's height is used for both axes, so the cursor keeps its proportions
// whatever the screen's width.
void GameProgressController::PlaceCursor()
{
    const Engine::Transform& background = wiring.background->Owner().GetTransform();
    const Engine::Vector2 backgroundSize = wiring.background->SpriteSize();
    const float width = backgroundSize.x * background.LocalScale().x;
    const float direction = wiring.anchor == ProgressAnchor::Bottom ? -1.0F : 1.0F;
    const Engine::Vector3 axis = background.LocalRotation() * Engine::Vector3{1, 0, 0};
    const float scale = backgroundSize.y * background.LocalScale().y / wiring.cursor->SpriteSize().y;

    Engine::Transform& transform = wiring.cursor->Owner().GetTransform();
    transform.SetLocalRotation(background.LocalRotation());
    transform.SetLocalPosition(background.LocalPosition() +
                               axis * (width * (relativeProgress - 0.5F) * direction));
    transform.SetLocalScale({scale, scale, 1.0F});
}

// Turns the current part into the cursor's place on the strip, where 0 is the first note and 1 the
// end of the section. With no active section or no current part, the last value stays.
void GameProgressController::ResolveRelativeProgress()
{
    const ActivePartDescription* part = levelProgress->CurrentPart();
    if (activeLevelSection == nullptr || part == nullptr)
    {
        return;
    }
    switch (part->type)
    {
    case ActivePartDescription::PartType::Post:
        // At 2 the cursor's centre lies a full strip length past the end, which takes it off the
        // bar; -1 does the same before the start.
        relativeProgress = 2.0F;
        break;
    case ActivePartDescription::PartType::Verse:
    {
        // The spans are built here on first need, not when the section changes, so the old
        // section's segments can play out their disappearance during the part in between.
        if (!isActiveSectionProgressSetup)
        {
            SetupPartitions();
        }
        // The cycle is replaced by 0, so every repeat runs over the same stretch of time and the
        // cursor starts again from the beginning.
        const PartCharacteristic nominal{part->characteristic.sectionIndex, part->characteristic.verseIndex,
                                         0};
        // Only the upper end is limited. If the first note comes at 2 s and the strip covers 8 s,
        // then 1 s gives (1 - 2) / 8 = -0.125, and the cursor waits just before the strip.
        relativeProgress =
            std::min(RelativeOf(levelProgress->GetPartStartTime(nominal), part->timeProgress), 1.0F);
        break;
    }
    case ActivePartDescription::PartType::Pre:
        relativeProgress = -1.0F;
        break;
    default:
        throw InvalidOperationException("Unexpected current part type.");
    }
}

float GameProgressController::RelativeOf(float partStartTime, float partProgress) const
{
    // A section with next to no duration counts as finished, which also avoids dividing by zero.
    if (progressDuration <= MathUtils::ZERO_THRESHOLD)
    {
        return 1.0F;
    }
    return (partStartTime + partProgress - progressStartTime) / progressDuration;
}

// Unlike the cursor's progress, span borders are held to 0 to 1 so that no segment reaches beyond
// the strip.
float GameProgressController::RelativeOfTime(float time) const
{
    return std::clamp(RelativeOf(time, 0.0F), 0.0F, 1.0F);
}

// Gives a note's time in the section's first cycle, whatever cycle the part names, as the sum of
// its verse's start and its own offset in the staff. The active section must be set, and the verse
// and note must exist.
float GameProgressController::NoteTime(PartCharacteristic part, bool isLeft, int noteIndex) const
{
    const Level::StaffData& staff =
        activeLevelSection->verses.at(static_cast<std::size_t>(part.verseIndex))->GetStaffData(isLeft);
    return levelProgress->GetPartStartTime({part.sectionIndex, part.verseIndex, 0}) +
           staff.GetTimeFromBeats(staff.notes.at(static_cast<std::size_t>(noteIndex)).position);
}

// --- Building the bar ----------------------------------------------------------------------------

void GameProgressController::SetupPartitions()
{
    // Lit segments point at the partitions, so they are given back before those are cleared and
    // filled with other spans.
    ReturnPartitionObjects();
    for (int side : {LEFT, RIGHT})
    {
        for (int index = 0; index < partitionCounts[side]; ++index)
        {
            partitions[side][static_cast<std::size_t>(index)].Clear();
        }
        partitionCounts[side] = 0;
    }

    // Both hands need a note in the first verse, since the strip starts at the earlier of the two
    // first notes.
    const int section = activeSectionIndex;
    const float firstNoteTime =
        std::min(NoteTime({section, 0, 0}, true, 0), NoteTime({section, 0, 0}, false, 0));
    const float sectionEndTime = levelProgress->GetPartStartTime(PartCharacteristic::Pre(section)) +
                                 levelProgress->GetSectionDuration(section);
    // These two values must be set before the spans are made, as every border is worked out from
    // them. With a first note at 12 s and a section end at 20 s the duration is 8 s, so a note at
    // 14 s sits at 0.25.
    progressStartTime = firstNoteTime;
    progressDuration = sectionEndTime - progressStartTime;

    SetupSidePartitions(true, sectionEndTime);
    SetupSidePartitions(false, sectionEndTime);

    // Whatever lies before the later hand's first note is whole.
    const float leftStart = partitions[LEFT][0].RelativeStartTime();
    const float rightStart = partitions[RIGHT][0].RelativeStartTime();
    // A split index of -1 means that no span was cut in two. It stays so for the hand that starts
    // later, and for both when they start together.
    int leftSplitIndex = -1;
    int rightSplitIndex = -1;
    if (leftStart < rightStart)
    {
        leftSplitIndex = SplitPartitions(true, rightStart);
    }
    else if (rightStart < leftStart)
    {
        rightSplitIndex = SplitPartitions(false, leftStart);
    }
    // The note table is filled only now because a split moves the later spans up by one index.
    UpdateSectionNotePartitionInfos(leftSplitIndex, true);
    UpdateSectionNotePartitionInfos(rightSplitIndex, false);
    isActiveSectionProgressSetup = true;
}

// Makes one span per note, each running from its note to the next note of the same hand, across
// verse borders; the last one runs to the end of the section. Notes at 0 and 0.5 give the spans 0
// to 0.5 and 0.5 to 1.
void GameProgressController::SetupSidePartitions(bool isLeft, float sectionEndTime)
{
    const int section = activeSectionIndex;
    float border = RelativeOfTime(NoteTime({section, 0, 0}, isLeft, 0));
    int noteIndex = 0;
    int verseIndex = 0;
    int nextNoteIndex = 0;
    int nextVerseIndex = 0;
    while (activeLevelSection->GetNextNoteIndex(noteIndex, verseIndex, isLeft, nextNoteIndex, nextVerseIndex))
    {
        const float next = RelativeOfTime(NoteTime({section, nextVerseIndex, 0}, isLeft, nextNoteIndex));
        AddPartition(isLeft, border, next);
        border = next;
        noteIndex = nextNoteIndex;
        verseIndex = nextVerseIndex;
    }
    AddPartition(isLeft, border, RelativeOfTime(sectionEndTime));
}

void GameProgressController::AddPartition(bool isLeft, float relativeStart, float relativeEnd)
{
    const int side = Side(isLeft);
    if (partitionCounts[side] >= static_cast<int>(partitions[side].size()))
    {
        throw InvalidOperationException(std::string("Unable to add ") + SideName(isLeft) +
                                        " partition - no partition left.");
    }
    partitions[side][static_cast<std::size_t>(partitionCounts[side]++)].Setup(relativeStart, relativeEnd,
                                                                              false);
}

// Marks everything before the split time as whole and cuts the span that contains it. Splitting 0
// to 0.5 and 0.5 to 1 at 0.25 gives 0 to 0.25, which is whole, then 0.25 to 0.5 and 0.5 to 1, and
// returns 0. The result is the index of the cut span's first half, or -1 when the time falls on a
// border.
int GameProgressController::SplitPartitions(bool isLeft, float splitTime)
{
    Partitions& list = partitions[Side(isLeft)];
    const int count = partitionCounts[Side(isLeft)];
    if (splitTime < list[0].RelativeStartTime())
    {
        throw InvalidOperationException("Invalid partitions setup - start.");
    }
    if (splitTime > list[static_cast<std::size_t>(count - 1)].RelativeEndTime())
    {
        throw InvalidOperationException("Invalid partitions setup - end.");
    }
    int found = -1;
    for (int index = 0; index < count; ++index)
    {
        const ProgressPartition& partition = list[static_cast<std::size_t>(index)];
        // Both ends count, so a time on a shared border finds the earlier span, whose end it is.
        if (partition.RelativeStartTime() <= splitTime && splitTime <= partition.RelativeEndTime())
        {
            found = index;
            break;
        }
    }
    if (found < 0)
    {
        throw InvalidOperationException("Invalid partitions setup - unable to split.");
    }
    const auto at = static_cast<std::size_t>(found);
    const float start = list[at].RelativeStartTime();
    const float end = list[at].RelativeEndTime();
    // When the split falls on the span's end, the span itself lies wholly before it and is marked
    // too.
    const int wholeCount = splitTime == end ? found + 1 : found;
    for (int index = 0; index < wholeCount; ++index)
    {
        list[static_cast<std::size_t>(index)].MarkWhole();
    }
    if (splitTime == start || splitTime == end)
    {
        return -1;
    }
    // The start and end were copied out beforehand because both slots are overwritten here.
    ShiftPartitions(isLeft, found + 1);
    list[at].Setup(start, splitTime, true);
    list[at + 1].Setup(splitTime, end, false);
    return found;
}

// Opens a slot at the given index by moving the later spans up one place. The slot keeps its old
// content until the caller fills it. An index equal to the count is valid and moves nothing.
void GameProgressController::ShiftPartitions(bool isLeft, int startPartitionIndex)
{
    const int side = Side(isLeft);
    Partitions& list = partitions[side];
    if (startPartitionIndex < 0 || startPartitionIndex > partitionCounts[side])
    {
        throw ArgumentException(std::string("Unable to shift ") + SideName(isLeft) +
                                " partitions - invalid startPartitionIndex.");
    }
    if (partitionCounts[side] >= static_cast<int>(list.size()))
    {
        throw InvalidOperationException(std::string("Unable to add shift ") + SideName(isLeft) +
                                        " partitions - not enough partitions left.");
    }
    ++partitionCounts[side];
    // Copying runs from the back, since going forwards would overwrite spans before they had been
    // moved.
    for (int index = partitionCounts[side] - 1; index > startPartitionIndex; --index)
    {
        list[static_cast<std::size_t>(index)] = list[static_cast<std::size_t>(index - 1)];
    }
}

// Walks the hand's notes in the same order as SetupSidePartitions, so that note and span indices
// stay in step. Each note owns one span, except the one that was split, which owns both halves:
// with a split index of 1, three notes get 0 to 0, 1 to 2 and 3 to 3.
void GameProgressController::UpdateSectionNotePartitionInfos(int splitIndex, bool isLeft)
{
    const int section = activeSectionIndex;
    int partitionIndex = 0;
    int noteIndex = 0;
    int verseIndex = 0;
    bool more = true;
    while (more)
    {
        const NotePartitionInfo info(partitionIndex,
                                     partitionIndex == splitIndex ? partitionIndex + 1 : partitionIndex);
        NoteInfos(section, verseIndex, isLeft)[static_cast<std::size_t>(noteIndex)] = info;
        partitionIndex = info.endPartitionIndex + 1;
        more = activeLevelSection->GetNextNoteIndex(noteIndex, verseIndex, isLeft, noteIndex, verseIndex);
    }
}

// --- Matches -------------------------------------------------------------------------------------

void GameProgressController::HandleNoteMatched(int noteIndex, PartCharacteristic parentPart, bool isLeft)
{
    const ActivePartDescription* current = levelProgress->CurrentPart();
    if (isActiveSectionProgressSetup && current != nullptr && current->characteristic == parentPart)
    {
        UpdateBasedOnMatched(parentPart, noteIndex, isLeft);
        return;
    }
    // Matched early: its part is not current yet.
    pendingMatches.push_back({parentPart, isLeft, noteIndex});
}

void GameProgressController::UpdateBasedOnMatched(PartCharacteristic part, int noteIndex, bool isLeft)
{
    if (!isActiveSectionProgressSetup)
    {
        throw InvalidOperationException(
            "When updating based on matched note, active section progress has to be setup.");
    }
    // The table is looked up by section and verse without the cycle, so all repeats share the same
    // entries. Its indices fit the partitions of the active section only.
    const NotePartitionInfo info =
        NoteInfos(part.sectionIndex, part.verseIndex, isLeft).at(static_cast<std::size_t>(noteIndex));
    if (info.startPartitionIndex < 0)
    {
        return;
    }
    for (int index = info.startPartitionIndex; index <= info.endPartitionIndex; ++index)
    {
        ProgressPartition& partition = partitions[Side(isLeft)][static_cast<std::size_t>(index)];
        // A span still lit from an earlier cycle is skipped, so it never gets a second segment.
        if (partition.IsMatched())
        {
            continue;
        }
        partition.ProcessNoteMatch();
        AddPartitionObject(partition, isLeft);
        // A whole span has no counterpart in the other hand's row, so the match lights that hand's
        // side as well.
        if (partition.IsWhole())
        {
            AddPartitionObject(partition, !isLeft);
        }
    }
}

void GameProgressController::AddPartitionObject(ProgressPartition& partition, bool isLeft)
{
    ProgressPartitionController* partitionObject = partitionReservoir->GetObject();
    const int capacity = partitionReservoir->Capacity();
    // Each new segment is drawn over the earlier ones of its hand until the numbers wrap around.
    // With a capacity of 20, the left hand goes from 1 to 20 and back to 1, and the right hand
    // from 21 to 40, always above the left.
    int orderNumber = 0;
    if (isLeft)
    {
        orderNumber = leftOrderNumber + 1;
        leftOrderNumber = (leftOrderNumber + 1) % capacity;
    }
    else
    {
        orderNumber = capacity + rightOrderNumber + 1;
        rightOrderNumber = (rightOrderNumber + 1) % capacity;
    }
    partitionObject->Activate(
        &partition, isLeft ? progressPartitionLeftMatchColor : progressPartitionRightMatchColor, orderNumber);
    progressPartitionObjects.push_back(partitionObject);
}

// Applies the waiting matches whose part has become current, keeps those still to come and drops
// repeats that will not be played. Any other match whose part has gone by is an error.
void GameProgressController::ResolvePendingMatches()
{
    const ActivePartDescription* current = levelProgress->CurrentPart();
    if (current == nullptr)
    {
        return;
    }
    const PartCharacteristic currentPart = current->characteristic;
    std::size_t index = 0;
    while (index < pendingMatches.size())
    {
        // This is a copy because the entry is erased before it is used. After an erase the index
        // stays put, as the next entry has moved into its place.
        const PendingMatchInfo pending = pendingMatches[index];
        if (pending.targetPart == currentPart)
        {
            pendingMatches.erase(pendingMatches.begin() + static_cast<std::ptrdiff_t>(index));
            UpdateBasedOnMatched(pending.targetPart, pending.noteIndex, pending.isLeft);
            continue;
        }
        // Once section 2 is current, a match waiting for section 1, cycle 1, verse 0 is dropped,
        // but one for section 1, cycle 0, verse 1 throws.
        if (IsBefore(pending.targetPart, currentPart))
        {
            // A repeat cycle scheduled when its section was finished never plays.
            const bool neverPlayed = pending.targetPart.verseIndex == 0 &&
                                     pending.targetPart.cycleIndex != 0 &&
                                     pending.targetPart.sectionIndex != currentPart.sectionIndex;
            if (!neverPlayed)
            {
                throw InvalidOperationException("Invalid pending match passed.");
            }
            pendingMatches.erase(pendingMatches.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        ++index;
    }
}

// --- Parts and sections --------------------------------------------------------------------------

void GameProgressController::HandleCurrentPartChanged(const ActivePartDescription* newPart)
{
    if (newPart == nullptr)
    {
        return;
    }
    const int verseIndex = newPart->characteristic.verseIndex;
    // Only verse indices 0 and -1 matter here; moving on to a later verse leaves the lit segments
    // alone.
    if (verseIndex != 0 && verseIndex != -1)
    {
        return;
    }
    // In power-based play the segments stay lit from one cycle to the next and are only told that
    // their first appearance is over.
    if (powerBased)
    {
        for (ProgressPartitionController* partitionObject : progressPartitionObjects)
        {
            partitionObject->HandleFirstApperanceDone();
        }
        return;
    }
    if (verseIndex == 0)
    {
        // A new cycle starts with an unlit bar.
        for (ProgressPartitionController* partitionObject : progressPartitionObjects)
        {
            partitionObject->Partition()->Reset();
        }
        // The partitions are reset first because they are reached through the segment list, which
        // this call empties.
        ReturnPartitionObjects();
    }
}

void GameProgressController::HandleActiveSectionChanged(int oldSectionIndex, int newSectionIndex)
{
    // A negative index means that no section is active; the last section and its colours then stay
    // in place.
    if (newSectionIndex < 0)
    {
        return;
    }
    activeSectionIndex = newSectionIndex;
    activeLevelSection =
        levelProgress->Level().levelSections.at(static_cast<std::size_t>(newSectionIndex)).get();
    // Clearing this flag makes the next verse part rebuild the spans, and sends matches to the
    // waiting list until then.
    isActiveSectionProgressSetup = false;
    for (ProgressPartitionController* partitionObject : progressPartitionObjects)
    {
        partitionObject->StartDissapearance();
    }
    const LevelSection::UIApearanceConfig& colors = activeLevelSection->uIApearanceConfig;
    // Segments take their colour when activated, so the new colours apply to later matches only.
    progressPartitionLeftMatchColor = colors.progressLeftMatchColor;
    progressPartitionRightMatchColor = colors.progressRightMatchColor;
    const ActivePartDescription* current = levelProgress->CurrentPart();
    // The first section gets its colour at once. Later ones fade over a share of the current
    // part's duration.
    const float fadeDuration = oldSectionIndex < 0 || current == nullptr
                                   ? 0.0F
                                   : General::TimingConfig::PRE_PART_COMPL_RATIO * current->duration;
    backgroundColorChanger->StartChange(colors.progressBaseColor, fadeDuration);
    // The colour is also set here because PerformUpdate sets it only while the game runs.
    wiring.background->SetColor(backgroundColorChanger->CurrentColor());
    cursorColorChanger->ChangeImmediate(colors.progressCursorColor);
    wiring.cursor->SetColor(colors.progressCursorColor);
}

// Hands every segment back to the reservoir and empties the list. The partitions keep their
// matched state, so a caller that wants them lit again must reset or rebuild them.
void GameProgressController::ReturnPartitionObjects()
{
    for (ProgressPartitionController* partitionObject : progressPartitionObjects)
    {
        partitionObject->Deactivate();
        partitionReservoir->ReturnObject(partitionObject);
    }
    progressPartitionObjects.clear();
}

// --- Lookups -------------------------------------------------------------------------------------

std::vector<GameProgressController::NotePartitionInfo>&
GameProgressController::NoteInfos(int section, int verse, bool isLeft)
{
    // Section and verse are range-checked and throw when they do not exist; the side is always 0
    // or 1.
    return notePartitionInfos.at(static_cast<std::size_t>(section))
        .at(static_cast<std::size_t>(verse))[static_cast<std::size_t>(Side(isLeft))];
}

const std::vector<GameProgressController::NotePartitionInfo>&
GameProgressController::NoteInfos(int section, int verse, bool isLeft) const
{
    return notePartitionInfos.at(static_cast<std::size_t>(section))
        .at(static_cast<std::size_t>(verse))[static_cast<std::size_t>(Side(isLeft))];
}

const ProgressPartition& GameProgressController::GetPartition(bool isLeft, int index) const
{
    // The limit is the number of spans in use, not the vector's size, which includes spare slots.
    if (index < 0 || index >= partitionCounts[Side(isLeft)])
    {
        throw Library::Utils::ArgumentOutOfRangeException("index");
    }
    return partitions[Side(isLeft)][static_cast<std::size_t>(index)];
}

GameProgressController::NotePartitionInfo
GameProgressController::GetNotePartitionInfo(PartCharacteristic part, bool isLeft, int noteIndex) const
{
    // For a section that has not been active yet this returns the placeholder entry set in
    // Initialize.
    return NoteInfos(part.sectionIndex, part.verseIndex, isLeft).at(static_cast<std::size_t>(noteIndex));
}

} // namespace Korvale::Tavrine::Game::Scene::UI

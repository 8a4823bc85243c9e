/*
 * Keeps the state of one level in play as a bounded, ordered list of parts with one of them
 * current, beside tables for note data and part timings that are sized from the level definition
 * at construction. Timings are entered in the order of one nominal pass, since a part's start is
 * derived from the part before it. During play AddNextPart appends a part, SetNextAsCurrent moves
 * the current index and with it the active section, and HandleNoteMatched counts notes.
 * FinalizeCurrentSection closes a section, so that the part added next belongs to the following
 * one. A call out of order or an inconsistent list throws.
 */
#include "game/level/LevelProgressDescription.h"

#include "game/general/IPowerRulesResolver.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "library/utils/ExceptionUtils.h"

#include <optional>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

// Marks an empty timing slot. Comparing it with == is exact because it is assigned and copied, not
// calculated, and it cannot collide with real values: durations are above zero and start times
// begin at 0.
constexpr float NOT_SET = -1.0F;
constexpr const char* INVALID_CHARACTERISTIC = "Part characteristic not valid.";

} // namespace

using Library::Utils::ArgumentException;
using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

// Sizes the tables from the definition. With two sections of 3 and 2 verses the duration rows get
// 4, 3 and 1 slots: a pre part plus the verses for each section, then one row for the post part.
LevelProgressDescription::LevelProgressDescription(std::shared_ptr<const LevelDefinition> levelDefinition,
                                                   const General::IPowerRulesResolver& powerRulesResolver)
    : level(std::move(levelDefinition))
{
    // Checks the member, because the parameter is empty after the move, and does so before
    // SectionsCount dereferences it.
    ExceptionUtils::AssertArgumentNotNull(level, "level");
    const int sectionsCount = SectionsCount();
    noteDynamicData.resize(sectionsCount);
    partDurations.resize(sectionsCount + 1);
    for (int s = 0; s < sectionsCount; ++s)
    {
        const auto& verses = level->levelSections[s]->verses;
        noteDynamicData[s].resize(verses.size());
        for (std::size_t v = 0; v < verses.size(); ++v)
        {
            for (int side = 0; side < 2; ++side)
            {
                auto& notes = noteDynamicData[s][v][side];
                // Side 0 asks for the left staff, and GetDynamicNoteData maps left to the same 0,
                // so a note's index in its staff is also its index here.
                notes.resize(verses[v]->GetStaffData(side == 0).notes.size());
                for (auto& note : notes)
                {
                    powerRulesResolver.InitializeNodeDynamicData(&note);
                }
            }
        }
        partDurations[s].assign(verses.size() + 1, NOT_SET);
    }
    partDurations[sectionsCount].assign(1, NOT_SET);
    // Copied once the rows are complete, so both tables have the same shape and one Slot addresses
    // either.
    partStartTimes = partDurations;
    sectionDurations.assign(sectionsCount + 1, NOT_SET);
    for (std::size_t i = 0; i < partRecords.size(); ++i)
    {
        // The list points into this object's own record array, so a memberwise copy would point at
        // the records of its source.
        activeParts[i] = &partRecords[i];
    }
}

// This and the three methods after it just pass the event on to the subscribers. Counting a note
// towards the section is a separate call, HandleNoteMatched.
void LevelProgressDescription::OnNoteMatched(const StaffData::Note& note, int noteIndex,
                                             PartCharacteristic parentPart, bool isLeft)
{
    noteMatched.Raise(note, noteIndex, parentPart, isLeft);
}

void LevelProgressDescription::OnNoteFailed(const StaffData::Note& note, int noteIndex,
                                            PartCharacteristic parentPart, bool isLeft)
{
    noteFailed.Raise(note, noteIndex, parentPart, isLeft);
}

void LevelProgressDescription::OnNoteLongBarMatched(const StaffData::Note& note, int noteIndex,
                                                    PartCharacteristic parentPart, bool isLeft, int barsCount)
{
    noteLongBarMatched.Raise(note, noteIndex, parentPart, isLeft, barsCount);
}

void LevelProgressDescription::OnNoteLongBarFailed(const StaffData::Note& note, int noteIndex,
                                                   PartCharacteristic parentPart, bool isLeft, int barsCount)
{
    noteLongBarFailed.Raise(note, noteIndex, parentPart, isLeft, barsCount);
}

// --- Queries ------------------------------------------------------------------------------------

int LevelProgressDescription::SectionsCount() const
{
    return static_cast<int>(level->levelSections.size());
}

int LevelProgressDescription::VersesCount(int sectionIndex) const
{
    return static_cast<int>(level->levelSections[sectionIndex]->verses.size());
}

ActivePartDescription* LevelProgressDescription::CurrentPart() const
{
    return currentPartIndex < 0 ? nullptr : activeParts[currentPartIndex];
}

ActivePartDescription& LevelProgressDescription::GetPartDescription(int index) const
{
    // The bound is the number of parts in use, not the array's size: the pointers beyond it are
    // valid but lead to spare records.
    if (index < 0 || index >= partsCount)
    {
        throw ArgumentOutOfRangeException("index");
    }
    return *activeParts[index];
}

const LevelVerse* LevelProgressDescription::GetVerse(PartCharacteristic characteristic) const
{
    // Validation leaves -1 as the sole negative index, so after the test for it both lookups below
    // are in range.
    RequireValid(characteristic);
    if (characteristic.sectionIndex < 0 || characteristic.verseIndex < 0)
    {
        return nullptr;
    }
    return level->levelSections[characteristic.sectionIndex]->verses[characteristic.verseIndex].get();
}

const LevelSection* LevelProgressDescription::GetSection(PartCharacteristic characteristic) const
{
    RequireValid(characteristic);
    return characteristic.sectionIndex < 0 ? nullptr
                                           : level->levelSections[characteristic.sectionIndex].get();
}

NoteDynamicData& LevelProgressDescription::GetDynamicNoteData(int sectionIndex, int verseIndex, int noteIndex,
                                                              bool left)
{
    if (sectionIndex < 0 || sectionIndex >= SectionsCount())
    {
        throw ArgumentOutOfRangeException("sectionIndex");
    }
    auto& verses = noteDynamicData[sectionIndex];
    if (verseIndex < 0 || verseIndex >= static_cast<int>(verses.size()))
    {
        throw ArgumentOutOfRangeException("verseIndex");
    }
    // Must match the side order the constructor filled: 0 for left, 1 for right.
    auto& notes = verses[verseIndex][left ? 0 : 1];
    if (noteIndex < 0 || noteIndex >= static_cast<int>(notes.size()))
    {
        throw ArgumentOutOfRangeException("noteIndex");
    }
    return notes[noteIndex];
}

// The cycle index is dropped, so a verse repeated in a later cycle works on the same note data as
// before. A pre part has verse index -1 and is refused with an out-of-range failure.
NoteDynamicData& LevelProgressDescription::GetDynamicNoteData(PartCharacteristic characteristic,
                                                              int noteIndex, bool left)
{
    return GetDynamicNoteData(characteristic.sectionIndex, characteristic.verseIndex, noteIndex, left);
}

// Three shapes are valid: {-1, 0, 0} for the post part, {s, -1, 0} for a pre part and {s, v, c}
// for a verse, with c free to grow from 0. So {1, -1, 0} passes in a level of two sections, while
// {1, -1, 1} fails because a pre part has no later cycles.
bool LevelProgressDescription::IsPartCharacteristicValid(PartCharacteristic characteristic) const
{
    const auto [s, v, c] = characteristic;
    if (c < 0 || s < -1 || s >= SectionsCount())
    {
        return false;
    }
    if (s == -1)
    {
        return v == 0 && c == 0;
    }
    if (v == -1)
    {
        return c == 0;
    }
    return v >= 0 && v < VersesCount(s);
}

void LevelProgressDescription::RequireValid(PartCharacteristic characteristic) const
{
    if (!IsPartCharacteristicValid(characteristic))
    {
        throw ArgumentException(INVALID_CHARACTERISTIC, "partCharacteristic");
    }
}

// Maps a part to its place in the timing tables, ignoring the cycle: {1, 2, 5} becomes row 1,
// column 3. The argument must have been validated, as a stray negative index would turn into a
// huge unsigned one.
LevelProgressDescription::Slot LevelProgressDescription::SlotOf(PartCharacteristic characteristic) const
{
    if (characteristic.sectionIndex == -1)
    {
        return {static_cast<std::size_t>(SectionsCount()), 0};
    }
    return {static_cast<std::size_t>(characteristic.sectionIndex),
            static_cast<std::size_t>(characteristic.verseIndex + 1)};
}

// --- Timing -------------------------------------------------------------------------------------

void LevelProgressDescription::SetPartTimingInfo(PartCharacteristic characteristic, float duration)
{
    // Zero is refused as well, because CalculateSectionDuration takes a value that is not positive
    // as not set.
    if (duration <= 0.0F)
    {
        throw ArgumentOutOfRangeException("duration");
    }
    RequireValid(characteristic);
    const Slot slot = SlotOf(characteristic);
    partDurations[slot.row][slot.column] = duration;

    // The part before it in one nominal pass of the level.
    const int sectionsCount = SectionsCount();
    // The start time is the previous part's start plus its duration, so parts have to be entered
    // in nominal order. A first pre part of 2 seconds starts at 0; a verse of 8 seconds after it
    // starts at 2, and the next verse at 10.
    std::optional<Slot> previous;
    if (characteristic.sectionIndex == -1)
    {
        // The post part follows the last verse of the last section. Verse v sits in column v + 1,
        // so the verse count itself is the last verse's column.
        previous = Slot{static_cast<std::size_t>(sectionsCount - 1),
                        static_cast<std::size_t>(VersesCount(sectionsCount - 1))};
    }
    else if (slot.column > 0)
    {
        previous = Slot{slot.row, slot.column - 1};
    }
    else if (characteristic.sectionIndex > 0)
    {
        previous = Slot{slot.row - 1, static_cast<std::size_t>(VersesCount(characteristic.sectionIndex - 1))};
    }

    // Just the pre part of section 0 has no predecessor; it anchors the timeline at 0.
    if (!previous)
    {
        partStartTimes[slot.row][slot.column] = 0.0F;
        return;
    }
    const float previousStart = partStartTimes[previous->row][previous->column];
    const float previousDuration = partDurations[previous->row][previous->column];
    if (previousStart == NOT_SET || previousDuration == NOT_SET)
    {
        throw InvalidOperationException("Unable to set timing info - previous part timing info not set.");
    }
    // The sum is stored, not worked out on reading. After changing an earlier duration, set the
    // later parts again in order to move their start times.
    partStartTimes[slot.row][slot.column] = previousStart + previousDuration;
}

float LevelProgressDescription::CalculateSectionDuration(int sectionIndex)
{
    if (sectionIndex < -1 || sectionIndex >= SectionsCount())
    {
        throw ArgumentOutOfRangeException("sectionIndex");
    }
    // The post part's row comes after the section rows, so -1 selects the row at index
    // SectionsCount.
    const std::size_t row = sectionIndex == -1 ? static_cast<std::size_t>(SectionsCount()) : sectionIndex;
    float sum = 0.0F;
    for (float duration : partDurations[row])
    {
        // Catches the -1 marker, which would otherwise shorten the sum unnoticed. A row of 2, 8
        // and 8 gives 18.
        if (duration <= 0.0F)
        {
            throw InvalidOperationException("Unable to sum durations - duration not set.");
        }
        sum += duration;
    }
    sectionDurations[row] = sum;
    return sum;
}

float LevelProgressDescription::GetPartDuration(PartCharacteristic characteristic) const
{
    RequireValid(characteristic);
    const Slot slot = SlotOf(characteristic);
    const float duration = partDurations[slot.row][slot.column];
    if (duration == NOT_SET)
    {
        throw InvalidOperationException("Unable to get duration - it was not set yet.");
    }
    return duration;
}

// Throws for an empty slot, so the -1 marker does not leak into a caller's arithmetic.
float LevelProgressDescription::GetPartStartTime(PartCharacteristic characteristic) const
{
    RequireValid(characteristic);
    const Slot slot = SlotOf(characteristic);
    const float start = partStartTimes[slot.row][slot.column];
    if (start == NOT_SET)
    {
        throw InvalidOperationException("Unable to get start time - it was not set yet.");
    }
    return start;
}

float LevelProgressDescription::GetSectionDuration(int sectionIndex) const
{
    if (sectionIndex < -1 || sectionIndex >= SectionsCount())
    {
        throw ArgumentOutOfRangeException("sectionIndex");
    }
    const float duration = sectionDurations[sectionIndex == -1 ? SectionsCount() : sectionIndex];
    if (duration == NOT_SET)
    {
        throw InvalidOperationException("Unable to get duration - it was not set yet.");
    }
    return duration;
}

// Measures from the start of the section's pre part. If that starts at 20 and the verse at 30, a
// time progress of 1.5 gives 11.5. Start times ignore the cycle, so the result falls back when the
// section's verses repeat.
float LevelProgressDescription::GetSectionProgress(const ActivePartDescription* part) const
{
    ExceptionUtils::AssertArgumentNotNull(part, "part");
    RequireValid(part->characteristic);
    if (part->characteristic.sectionIndex == -1)
    {
        return part->timeProgress;
    }
    return GetPartStartTime(part->characteristic) + part->timeProgress -
           GetPartStartTime(PartCharacteristic::Pre(part->characteristic.sectionIndex));
}

// --- The part list ------------------------------------------------------------------------------

ActivePartDescription& LevelProgressDescription::AddPart()
{
    if (partsCount >= MAX_ACTIVE_PARTS)
    {
        throw InvalidOperationException("Unable to add new part - parts max capacity already reached.");
    }
    // The first pointer past the parts in use is a spare record, either not used yet or cleared by
    // RemovePart.
    return *activeParts[partsCount++];
}

void LevelProgressDescription::RemovePart(int index)
{
    if (index < 0 || index >= partsCount)
    {
        throw ArgumentOutOfRangeException("index");
    }
    // Removing the current part would leave the index on its neighbour without the change event or
    // the section update.
    if (index == currentPartIndex)
    {
        throw InvalidOperationException("It is not valid to remove the current part.");
    }
    // Keeps the index on the same part: with the current part at 2, removing part 0 moves it to 1.
    if (index < currentPartIndex)
    {
        --currentPartIndex;
    }
    ActivePartDescription* removed = activeParts[index];
    removed->Clear();
    for (int i = index; i < partsCount - 1; ++i)
    {
        activeParts[i] = activeParts[i + 1];
    }
    // The freed record goes behind the remaining parts so that AddPart can reuse it. Removing the
    // first of A, B, C leaves B, C, A with a count of 2; dropping the pointer would lose a record
    // for good.
    activeParts[partsCount - 1] = removed;
    --partsCount;
}

bool LevelProgressDescription::IsRemovable(const ActivePartDescription& part) const
{
    using PartType = ActivePartDescription::PartType;
    switch (part.type)
    {
    case PartType::Pre:
        return true;
    case PartType::Verse:
    case PartType::VerseCanceled:
        // A missing staff counts as done, so a verse without staves can go at once.
        return (part.staffLeft == nullptr || part.staffLeft->IsDone()) &&
               (part.staffRight == nullptr || part.staffRight->IsDone());
    // RemoveInactive asks just about parts before the current one, and GetNextPartCharacteristic
    // refuses to schedule a part after the post part, so reaching this means the list is broken.
    case PartType::Post:
        throw InvalidOperationException("Post active part should never be considered for removal.");
    }
    throw InvalidOperationException("Invalid active part type.");
}

void LevelProgressDescription::SetCurrentPartIndex(int value)
{
    if (value < 0 || value >= partsCount)
    {
        throw ArgumentOutOfRangeException("value");
    }
    // A canceled verse is stepped over, not played: GetNextPartIndex returns the part behind it.
    if (activeParts[value]->type == ActivePartDescription::PartType::VerseCanceled)
    {
        throw ArgumentOutOfRangeException("value", "Current part cannot be canceled.");
    }
    if (value == currentPartIndex)
    {
        return;
    }
    const int oldIndex = currentPartIndex;
    // The index moves before the event, so handlers already get the new part from CurrentPart,
    // while the active section is still the old one until the update below. Handlers must not
    // remove parts, because the old index is used again after they return.
    currentPartIndex = value;
    currentPartChanged.Raise(oldIndex < 0 ? nullptr : activeParts[oldIndex], activeParts[value]);
    UpdateActiveSectionDescription(oldIndex);
}

// Compares the old and new part to decide whether the section's counters carry on, restart for a
// new cycle or move to another section. A jump that the normal order cannot produce throws.
void LevelProgressDescription::UpdateActiveSectionDescription(int oldPartIndex)
{
    const ActivePartDescription* current = CurrentPart();
    if (current == nullptr)
    {
        throw InvalidOperationException(
            "Unable to update active section description - current part is null.");
    }
    const PartCharacteristic next = current->characteristic;
    if (oldPartIndex == -1)
    {
        ActivateSection(next.sectionIndex, 0);
        return;
    }
    const PartCharacteristic old = activeParts[oldPartIndex]->characteristic;
    if (next.sectionIndex == old.sectionIndex)
    {
        // Moving on to another verse of the same cycle keeps the running count.
        if (next.cycleIndex == old.cycleIndex)
        {
            return;
        }
        if (next.cycleIndex == old.cycleIndex + 1 && next.verseIndex == 0)
        {
            // The notes of this cycle's first verse matched early count from the start.
            ActivateSection(next.sectionIndex, activeSection.nextCycleMatchedNotesCount);
            return;
        }
        throw InvalidOperationException(
            "Unable to update active section description - invalid section cycle switch.");
    }
    if (next.sectionIndex == -1)
    {
        ActivateSection(-1, 0);
        return;
    }
    // A new section is entered through its pre part, in cycle 0; the check after it demands the
    // directly following section.
    if (next.verseIndex != -1 || next.cycleIndex != 0)
    {
        throw InvalidOperationException(
            "Unable to update active section description - invalid section switch.");
    }
    if (next.sectionIndex != old.sectionIndex + 1)
    {
        throw InvalidOperationException("Unable to update active section description - section index error.");
    }
    ActivateSection(next.sectionIndex, 0);
}

void LevelProgressDescription::ActivateSection(int sectionIndex, int initialMatchedNotesCount)
{
    if (initialMatchedNotesCount < 0)
    {
        throw ArgumentOutOfRangeException("initialMatchedNotesCount");
    }
    int notes = 0;
    if (sectionIndex != -1)
    {
        notes = level->levelSections[sectionIndex]->NotesCount();
        // Without notes the matched count would equal the total from the start, and
        // HandleNoteMatched would throw on the first match.
        if (notes == 0)
        {
            throw InvalidOperationException(
                "Unable to update active section description - section does not contain notes.");
        }
        if (initialMatchedNotesCount > notes)
        {
            throw InvalidOperationException("Unable to update active section description - section does not "
                                            "contain enough notes in relation to initial notes count.");
        }
    }
    const int oldSectionIndex = activeSection.sectionIndex;
    activeSection.sectionIndex = sectionIndex;
    activeSection.notesCount = notes;
    activeSection.matchedNotesCount = initialMatchedNotesCount;
    // The early matches have been handed over through the by-value argument, so the counter can
    // restart for the cycle after this one.
    activeSection.nextCycleMatchedNotesCount = 0;
    // The fields are set before the event, so handlers read the new section's state. A new cycle
    // of the same section resets the counters without raising it.
    if (oldSectionIndex != sectionIndex)
    {
        activeSectionChanged.Raise(oldSectionIndex, sectionIndex);
    }
}

// Finds the scheduled part by checking the list against the nextPartAdded and sectionFinalized
// flags. At most two parts may follow the current one: a canceled verse and then the real next
// part.
int LevelProgressDescription::GetNextPartIndex() const
{
    const ActivePartDescription* current = CurrentPart();
    if (current == nullptr)
    {
        throw InvalidOperationException("Unable to get the next part - there is no current part.");
    }
    const int after = partsCount - currentPartIndex - 1;
    if (after >= 3)
    {
        throw InvalidOperationException(
            "Unable to get the next part - too many parts after the current part.");
    }
    if (after == 0)
    {
        if (current->nextPartAdded)
        {
            throw InvalidOperationException("Unable to get the next part - missing added part.");
        }
        return -1;
    }
    if (after == 1)
    {
        if (!current->nextPartAdded)
        {
            throw InvalidOperationException("Unable to get the next part - 1 unexpected parts.");
        }
        // A finalized part after the current one is the canceled verse: nothing is scheduled yet.
        return activeParts[currentPartIndex + 1]->sectionFinalized ? -1 : currentPartIndex + 1;
    }
    if (!current->nextPartAdded)
    {
        throw InvalidOperationException("Unable to get the next part - 2 unexpected parts.");
    }
    // With two parts behind the current one, the first has to be the canceled verse, marked as
    // finalized, and the second the part that replaces it, which is not finalized yet.
    if (!activeParts[currentPartIndex + 1]->sectionFinalized)
    {
        throw InvalidOperationException("Unable to get the next part - 2 after parts, first not finalized.");
    }
    if (activeParts[currentPartIndex + 2]->sectionFinalized)
    {
        throw InvalidOperationException("Unable to get the next part - 2 after parts, second finalized.");
    }
    return currentPartIndex + 2;
}

PartCharacteristic LevelProgressDescription::GetNextPartCharacteristic() const
{
    using PartType = ActivePartDescription::PartType;
    const ActivePartDescription* current = CurrentPart();
    if (current == nullptr)
    {
        throw InvalidOperationException("Unable to get next part characteristic - current level part n/a.");
    }
    if (current->type == PartType::Post)
    {
        throw InvalidOperationException(
            "Unable to get next part characteristic - current level part is post.");
    }
    const auto [s, v, c] = current->characteristic;
    const int lastVerse = VersesCount(s) - 1;
    // A finalized section is left from its last verse, for the next section's pre part or, after
    // the last section, the post part.
    if (current->sectionFinalized)
    {
        if (current->type != PartType::Verse || v != lastVerse)
        {
            throw InvalidOperationException(
                "Unable to check for next part from next section - current part is not "
                "last verse in current section.");
        }
        return s == SectionsCount() - 1 ? PartCharacteristic::Post() : PartCharacteristic::Pre(s + 1);
    }
    if (current->type == PartType::Pre)
    {
        return {s, 0, c};
    }
    if (current->type == PartType::Verse)
    {
        // An unfinished section loops over its verses without its pre part. With three verses, {0,
        // 1, 0} is followed by {0, 2, 0}, and that by {0, 0, 1}.
        return v < lastVerse ? PartCharacteristic{s, v + 1, c} : PartCharacteristic{s, 0, c + 1};
    }
    throw InvalidOperationException("Unable to check for next part - current part type is invalid.");
}

ActivePartDescription* LevelProgressDescription::AddNextPart()
{
    ActivePartDescription* current = CurrentPart();
    if (current == nullptr)
    {
        // An empty list is the normal start. The first part does not become current here;
        // InitializeCurrentPartToFirst does that.
        if (partsCount != 0)
        {
            throw InvalidOperationException(
                "Unable to add the next part - there is no current part, but there are some parts present.");
        }
        ActivePartDescription& first = AddPart();
        first.UpdateTypeAndCharacteristic(PartCharacteristic::Pre(0));
        return &first;
    }
    if (current->timeProgress < current->nextAppearanceTime)
    {
        return nullptr;
    }
    // Once a section is finalized, a canceled verse behind the current part still yields -1, so
    // its replacement can be added.
    if (GetNextPartIndex() != -1)
    {
        throw InvalidOperationException("Unable to add the next part - next part is already present.");
    }
    const PartCharacteristic characteristic = GetNextPartCharacteristic();
    // Records the addition for GetNextPartIndex, which throws when this flag and the list
    // disagree. The pointer stays good after AddPart because records do not move.
    current->nextPartAdded = true;
    ActivePartDescription& part = AddPart();
    part.UpdateTypeAndCharacteristic(characteristic);
    return &part;
}

void LevelProgressDescription::InitializeCurrentPartToFirst()
{
    if (currentPartIndex != -1)
    {
        throw InvalidOperationException(
            "Unable to initialize current part to first when there is already current part.");
    }
    // Needs a part from AddNextPart first, as index 0 is refused while the list is empty.
    SetCurrentPartIndex(0);
}

void LevelProgressDescription::SetNextAsCurrent()
{
    const int next = GetNextPartIndex();
    if (next == -1)
    {
        throw InvalidOperationException("Unable to set next part as current - there is no next part.");
    }
    // May advance by two, which leaves a canceled verse before the current part, where
    // RemoveInactive can drop it once its staves are done.
    SetCurrentPartIndex(next);
}

ActivePartDescription* LevelProgressDescription::GetNextPart() const
{
    const int next = GetNextPartIndex();
    return next == -1 ? nullptr : activeParts[next];
}

ActivePartDescription* LevelProgressDescription::FinalizeCurrentSection()
{
    ActivePartDescription* current = CurrentPart();
    if (current == nullptr)
    {
        throw InvalidOperationException("Unable to finalize section - there is no current part.");
    }
    const int section = current->characteristic.sectionIndex;
    for (int i = 0; i < partsCount; ++i)
    {
        if (activeParts[i]->characteristic.sectionIndex == section && activeParts[i]->sectionFinalized)
        {
            throw InvalidOperationException(
                "Unable to finalize section - current section part/s already finalized.");
        }
    }
    const int after = partsCount - currentPartIndex - 1;
    if (after > 1)
    {
        throw InvalidOperationException(
            "Unable to finalize section - there are too many active parts after current.");
    }
    ActivePartDescription* next = nullptr;
    if (after == 0)
    {
        if (current->nextPartAdded)
        {
            throw InvalidOperationException(
                "Unable to finalize section - part after the current part not found.");
        }
    }
    else
    {
        if (!current->nextPartAdded)
        {
            throw InvalidOperationException(
                "Unable to finalize section - part after the current part not expected.");
        }
        next = activeParts[currentPartIndex + 1];
        // If a part is already scheduled, it has to be the first verse of the next cycle, so the
        // current part is then the section's last verse. For a current part {2, 3, 0} the expected
        // one is {2, 0, 1}.
        const PartCharacteristic expected{section, 0, current->characteristic.cycleIndex + 1};
        if (next->type != ActivePartDescription::PartType::Verse || next->characteristic != expected)
        {
            throw InvalidOperationException(
                "Unable to finalize section - there is invalid part after the current part.");
        }
    }
    // Checked first and marked after, so that a refused finalization leaves the timeline as it was.
    for (int i = 0; i < partsCount; ++i)
    {
        // Covers earlier verses of the section still in the list as well as the scheduled one.
        // That mark is how GetNextPartIndex tells the canceled verse from a real next part.
        if (activeParts[i]->characteristic.sectionIndex == section)
        {
            activeParts[i]->sectionFinalized = true;
        }
    }
    if (next == nullptr)
    {
        return nullptr;
    }
    for (IPartStaffController* staff : {next->staffLeft, next->staffRight})
    {
        if (staff != nullptr)
        {
            staff->StartCollapsing();
        }
    }
    next->Cancel(*this);
    return next;
}

bool LevelProgressDescription::HandleNoteMatched(PartCharacteristic noteParentCharacteristic)
{
    const ActivePartDescription* current = CurrentPart();
    if (current != nullptr)
    {
        const auto [s, v, c] = current->characteristic;
        const auto [noteSection, noteVerse, noteCycle] = noteParentCharacteristic;
        // Notes of the following verse may be matched before it becomes current and count at once.
        // During a pre part the verse index is -1, so v + 1 is the first verse.
        if (noteSection == s && noteCycle == c && (noteVerse == v || noteVerse == v + 1))
        {
            if (activeSection.matchedNotesCount == activeSection.notesCount)
            {
                throw InvalidOperationException(
                    "Unable to increment section matched notes counter - all notes already matched.");
            }
            ++activeSection.matchedNotesCount;
            return activeSection.Finished();
        }
        // Early matches for the next cycle are kept apart, since they must not help to finish this
        // one. With 11 of 12 notes matched and 2 early ones, the section stays unfinished, and the
        // next cycle starts at 2.
        if (noteSection == s && noteVerse == 0 && noteCycle == c + 1)
        {
            ++activeSection.nextCycleMatchedNotesCount;
            return false;
        }
    }
    throw InvalidOperationException("Mathed note can come only from current part or next part.");
}

} // namespace Korvale::Tavrine::Game::Level

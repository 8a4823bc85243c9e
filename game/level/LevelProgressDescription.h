#pragma once

// The running state of one level being played: the parts of its music that are scheduled, playing
// or finishing, their timings, the active section's matched notes and the result's counters, and
// the events that every part of the game scene follows. All of it is created with the level; adding,
// advancing and removing parts reuses ten part records and allocates nothing.

#include "game/level/ActivePartDescription.h"
#include "game/level/ActiveSectionDescription.h"
#include "game/level/IPartStaffController.h"
#include "game/level/NoteDynamicData.h"
#include "game/level/PartCharacteristic.h"
#include "game/level/StaffData.h"
#include "library/utils/Event.h"

#include <array>
#include <memory>
#include <vector>

namespace Korvale::Tavrine::Game::General
{
class IPowerRulesResolver;
}

namespace Korvale::Tavrine::Game::Level
{

struct LevelDefinition;
struct LevelSection;
struct LevelVerse;

class LevelProgressDescription
{
public:
    static constexpr int MAX_ACTIVE_PARTS = 10;

    // (oldSectionIndex, newSectionIndex); -1 is no section.
    using SectionChangedEvent = Library::Utils::Event<int, int>;
    // (oldCurrentPart or none, newCurrentPart).
    using PartChangedEvent =
        Library::Utils::Event<const ActivePartDescription*, const ActivePartDescription*>;
    // (note, noteIndex in its staff, the part whose staff holds it, isLeft).
    using NoteEvent = Library::Utils::Event<const StaffData::Note&, int, PartCharacteristic, bool>;
    // The same for one long note's bars, with the number of bars concerned.
    using NoteBarEvent = Library::Utils::Event<const StaffData::Note&, int, PartCharacteristic, bool, int>;

    // Every note's data is set up by the power rules of the game being played.
    LevelProgressDescription(std::shared_ptr<const LevelDefinition> level,
                             const General::IPowerRulesResolver& powerRulesResolver);
    LevelProgressDescription(const LevelProgressDescription&) = delete;
    LevelProgressDescription& operator=(const LevelProgressDescription&) = delete;

    SectionChangedEvent& ActiveSectionChanged() { return activeSectionChanged; }
    PartChangedEvent& CurrentPartChanged() { return currentPartChanged; }
    NoteEvent& NoteMatched() { return noteMatched; }
    NoteEvent& NoteFailed() { return noteFailed; }
    NoteBarEvent& NoteLongBarMatched() { return noteLongBarMatched; }
    NoteBarEvent& NoteLongBarFailed() { return noteLongBarFailed; }

    void OnNoteMatched(const StaffData::Note& note, int noteIndex, PartCharacteristic parentPart,
                       bool isLeft);
    void OnNoteFailed(const StaffData::Note& note, int noteIndex, PartCharacteristic parentPart, bool isLeft);
    void OnNoteLongBarMatched(const StaffData::Note& note, int noteIndex, PartCharacteristic parentPart,
                              bool isLeft, int barsCount);
    void OnNoteLongBarFailed(const StaffData::Note& note, int noteIndex, PartCharacteristic parentPart,
                             bool isLeft, int barsCount);

    const LevelDefinition& Level() const { return *level; }
    int CurrentPartIndex() const { return currentPartIndex; }
    // Makes the part at the index current (raising CurrentPartChanged and moving the active section
    // on); the timeline does this itself through InitializeCurrentPartToFirst and SetNextAsCurrent.
    void SetCurrentPartIndex(int value);
    int ActivePartsCount() const { return partsCount; }
    // None before the first part.
    ActivePartDescription* CurrentPart() const;
    const ActiveSectionDescription& ActiveSection() const { return activeSection; }
    // Index within 0..ActivePartsCount() - 1; argument-out-of-range otherwise.
    ActivePartDescription& GetPartDescription(int index) const;
    // None for pre and post parts.
    const LevelVerse* GetVerse(PartCharacteristic characteristic) const;
    // None for the post part.
    const LevelSection* GetSection(PartCharacteristic characteristic) const;
    NoteDynamicData& GetDynamicNoteData(int sectionIndex, int verseIndex, int noteIndex, bool left);
    NoteDynamicData& GetDynamicNoteData(PartCharacteristic characteristic, int noteIndex, bool left);
    bool IsPartCharacteristicValid(PartCharacteristic characteristic) const;

    // The nominal timeline: one pass of each section, whatever the cycle.
    void SetPartTimingInfo(PartCharacteristic characteristic, float duration);
    // Sums and stores the durations of the section's parts (-1 = the post part).
    float CalculateSectionDuration(int sectionIndex);
    float GetPartDuration(PartCharacteristic characteristic) const;
    float GetPartStartTime(PartCharacteristic characteristic) const;
    float GetSectionDuration(int sectionIndex) const;
    // Seconds since the start of the part's section in the nominal pass.
    float GetSectionProgress(const ActivePartDescription* part) const;

    // The part that follows the current one once the current part has reached its next appearance
    // time (the first pre part when there is none); none when it is too early.
    ActivePartDescription* AddNextPart();
    void InitializeCurrentPartToFirst();
    void SetNextAsCurrent();
    // The part scheduled after the current one; none when nothing is scheduled yet.
    ActivePartDescription* GetNextPart() const;
    // Ends the current part's section; the verse of the next cycle already scheduled, if any, is
    // canceled, its staves start collapsing, and it is returned.
    ActivePartDescription* FinalizeCurrentSection();
    // Counts a matched note towards the active section; true when it finishes the section.
    bool HandleNoteMatched(PartCharacteristic noteParentCharacteristic);

    // Drops the parts before the current one that are over: pre parts at once, verse parts once both
    // staves are done. Each part is handed to removedPartHandler (ActivePartDescription&) first.
    template <class Handler> void RemoveInactive(Handler&& removedPartHandler)
    {
        int index = 0;
        while (index < currentPartIndex)
        {
            ActivePartDescription& part = *activeParts[index];
            if (!IsRemovable(part))
            {
                ++index;
                continue;
            }
            removedPartHandler(part);
            RemovePart(index);
        }
    }

    // Calls action (IPartStaffController&) for the staves of every part in timeline order, left
    // before right.
    template <class Action> void PerformStaffControllersAction(Action&& action)
    {
        for (int index = 0; index < partsCount; ++index)
        {
            for (IPartStaffController* staff :
                 {activeParts[index]->staffLeft, activeParts[index]->staffRight})
            {
                if (staff != nullptr)
                {
                    action(*staff);
                }
            }
        }
    }

    int ShortNotesFailedCount() const { return shortNotesFailedCount; }
    void SetShortNotesFailedCount(int count) { shortNotesFailedCount = count; }
    int LongNoteBarsFailedCount() const { return longNoteBarsFailedCount; }
    void SetLongNoteBarsFailedCount(int count) { longNoteBarsFailedCount = count; }
    int StarsCount() const { return starsCount; }
    void SetStarsCount(int count) { starsCount = count; }
    int CollectedDiamondsCount() const { return collectedDiamondsCount; }
    void AddDiamond() { ++collectedDiamondsCount; }

private:
    struct Slot
    {
        std::size_t row;
        std::size_t column;
    };

    ActivePartDescription& AddPart();
    void RemovePart(int index);
    bool IsRemovable(const ActivePartDescription& part) const;
    int GetNextPartIndex() const;
    PartCharacteristic GetNextPartCharacteristic() const;
    void UpdateActiveSectionDescription(int oldPartIndex);
    void ActivateSection(int sectionIndex, int initialMatchedNotesCount);
    Slot SlotOf(PartCharacteristic characteristic) const;
    void RequireValid(PartCharacteristic characteristic) const;
    int SectionsCount() const;
    int VersesCount(int sectionIndex) const;

    std::shared_ptr<const LevelDefinition> level;
    // [section][verse][side][note], side 0 left and 1 right.
    std::vector<std::vector<std::array<std::vector<NoteDynamicData>, 2>>> noteDynamicData;
    // Row s < S: slot 0 the pre part, slot v + 1 verse v; row S: the post part. -1 is not set.
    std::vector<std::vector<float>> partDurations;
    std::vector<std::vector<float>> partStartTimes;
    std::vector<float> sectionDurations;
    // The records never move; the list of them is reordered, so a part keeps its record.
    std::array<ActivePartDescription, MAX_ACTIVE_PARTS> partRecords;
    std::array<ActivePartDescription*, MAX_ACTIVE_PARTS> activeParts{};
    int currentPartIndex = -1;
    int partsCount = 0;
    ActiveSectionDescription activeSection;
    int shortNotesFailedCount = 0;
    int longNoteBarsFailedCount = 0;
    int starsCount = 0;
    int collectedDiamondsCount = 0;

    SectionChangedEvent activeSectionChanged;
    PartChangedEvent currentPartChanged;
    NoteEvent noteMatched;
    NoteEvent noteFailed;
    NoteBarEvent noteLongBarMatched;
    NoteBarEvent noteLongBarFailed;
};

} // namespace Korvale::Tavrine::Game::Level

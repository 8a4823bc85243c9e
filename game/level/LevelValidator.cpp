/*
 * Measures one section of a level against the lengths of its clips and throws at the first thing
 * that does not fit. Initialize has to succeed first, as Validate reads the clip lengths, level
 * and staff timing it stores. Validate tests the section's pre track, then the part that follows
 * the section, and then walks the verses. A verse is timed at each place it stands, while its
 * notes go through ValidateStaff once per run.
 */
#include "game/level/LevelValidator.h"

#include "engine/scene/SceneObject.h"
#include "game/level/AudioTrackType.h"
#include "game/level/IAudioClipLengths.h"
#include "game/level/IStaffTimingProvider.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"
#include "library/logging/MessageFormat.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using Library::Logging::MessageFormat;

// In beats, not seconds: it is taken off a limit already multiplied by the tempo, so a note that
// ends on that limit up to rounding counts as too late.
constexpr double ZERO_THRESHOLD = 0.001;

std::string Seconds(double seconds)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", seconds);
    return text;
}

// The clip a check measured, with the asset that names it, so that a missing or cut clip can be found.
std::string ClipInAsset(const char* role, const std::string& clip, const std::string& assetFile,
                        double length)
{
    std::string text = std::string(role) + " '" + clip + "'";
    if (!assetFile.empty())
    {
        text += " of '" + assetFile + "'";
    }
    // A clip that did not load has no length, and its logical length is less than none.
    text += length <= 0.0 ? " is missing or empty" : " lasts " + Seconds(length);
    return text;
}

// A verse index of -1 stands for the section's pre track.
[[noreturn]] void FailTrackLength(int sectionIndex, int verseIndex, const std::string& clip)
{
    throw LevelValidationException(
        MessageFormat::Fill("Insufficient track length (section: {0}, verse: {1}): {2}.",
                            {std::to_string(sectionIndex), std::to_string(verseIndex), clip}));
}

// The note a staff check stopped at: its index, its verse's place, and the verse's file when it has one.
std::string NoteInVerse(std::size_t noteIndex, int sectionIndex, int verseIndex, const LevelVerse& verse)
{
    std::string text = "note " + std::to_string(noteIndex) + " of section " + std::to_string(sectionIndex) +
                       ", verse " + std::to_string(verseIndex);
    if (!verse.assetFile.empty())
    {
        text += " '" + verse.assetFile + "'";
    }
    return text;
}

// Only the format goes through Fill; `where` is joined on afterwards, so braces in a file or clip
// name are not read as placeholders.
[[noreturn]] void FailStaff(const char* format, AudioTrackType type, const std::string& where)
{
    throw LevelValidationException(MessageFormat::Fill(format, {ToString(type)}) + " (" + where + ").");
}

} // namespace

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

LevelValidator::LevelValidator()
{
    // clear() keeps the capacity, so later runs reuse this block; a section with more distinct
    // verses still works but allocates.
    validatedVerses.reserve(VALIDATED_VERSES_CAPACITY);
}

// The level is shared, but the clip lengths and the timing are kept as plain pointers and have to
// outlive their use here.
void LevelValidator::Initialize(const IAudioClipLengths* gameAudioManager,
                                std::shared_ptr<const LevelDefinition> levelDefinition)
{
    ExceptionUtils::AssertArgumentNotNull(gameAudioManager, "audioManager");
    ExceptionUtils::AssertArgumentNotNull(levelDefinition, "level");
    const auto* timing = Owner().GetComponent<IStaffTimingProvider>();
    if (timing == nullptr)
    {
        throw InvalidOperationException(
            "The level validator needs the planet's staff timing on its scene object.");
    }
    // Set only after the last check, so a failed call leaves the earlier set in place, and a
    // non-null level means the other two are set as well.
    audioManager = gameAudioManager;
    level = std::move(levelDefinition);
    planetController = timing;
}

void LevelValidator::Validate(int levelSectionIndex)
{
    if (level == nullptr)
    {
        throw InvalidOperationException("The level validator is not initialized.");
    }
    const int sectionsCount = static_cast<int>(level->levelSections.size());
    if (levelSectionIndex < 0 || levelSectionIndex >= sectionsCount)
    {
        throw ArgumentOutOfRangeException("levelSectionIndex");
    }
    // The entries are addresses left from the last run; the same verse may now have other clip
    // lengths to answer to.
    validatedVerses.clear();
    const float appearanceRatio = planetController->AppearanceRatio();
    const float disappearanceRatio = planetController->DisappearanceRatio();
    const double focusTimeSpan = planetController->NoteFocusTimeSpan();

    ValidatePreTrack(levelSectionIndex, appearanceRatio);
    // With three sections, index 1 tests the pre tracks of 1 and 2, and index 2 tests its own pre
    // track and the post track.
    if (levelSectionIndex < sectionsCount - 1)
    {
        ValidatePreTrack(levelSectionIndex + 1, appearanceRatio);
    }
    else
    {
        const float postLength =
            audioManager->GetAudioClipLogicalLength(level->postTrackResource, AudioTrackType::Back);
        // Section -1, verse 0 is the post part's place, so this is the time the last staves need
        // to be gone; a post track of exactly that length fails too.
        if (postLength <= level->GetPreviousDisappearanceTime(-1, 0, disappearanceRatio))
        {
            throw LevelValidationException(
                "Insufficient post track length: " +
                ClipInAsset("the post track", level->postTrackResource, level->assetFile, postLength) + ".");
        }
    }

    const LevelSection& section = *level->levelSections[static_cast<std::size_t>(levelSectionIndex)];
    for (std::size_t v = 0; v < section.verses.size(); ++v)
    {
        const LevelVerse& verse = *section.verses[v];
        const int verseIndex = static_cast<int>(v);
        const float backLength =
            audioManager->GetAudioClipLogicalLength(verse.backTrackResource, AudioTrackType::Back);
        // Which staves come before and after a verse depends on where it stands, so a verse listed
        // twice is timed at each place; its notes are the same wherever it stands.
        const float appearance =
            level->GetNextAppearanceTime(levelSectionIndex, verseIndex, backLength, appearanceRatio);
        const float disappearance =
            level->GetPreviousDisappearanceTime(levelSectionIndex, verseIndex, disappearanceRatio);
        // Equal times fail: when the earlier staves go at 3.0 s, the next ones must appear later
        // than 3.0 s.
        if (appearance <= disappearance)
        {
            FailTrackLength(
                levelSectionIndex, verseIndex,
                ClipInAsset("the back track", verse.backTrackResource, verse.assetFile, backLength));
        }
        if (std::find(validatedVerses.begin(), validatedVerses.end(), &verse) != validatedVerses.end())
        {
            continue;
        }
        // Left goes first, so a verse that fails in both hands is reported for its left one.
        ValidateStaff(levelSectionIndex, verseIndex, verse, verse.GetStaffData(true), AudioTrackType::Left,
                      backLength, focusTimeSpan);
        ValidateStaff(levelSectionIndex, verseIndex, verse, verse.GetStaffData(false), AudioTrackType::Right,
                      backLength, focusTimeSpan);
        validatedVerses.push_back(&verse);
    }
}

// The staves that follow must appear after the start of the pre track, so 0.4 s passes while 0 and
// -0.2 s fail. The index must already be within the level's sections.
void LevelValidator::ValidatePreTrack(int sectionIndex, float appearanceRatio) const
{
    const LevelSection& section = *level->levelSections[static_cast<std::size_t>(sectionIndex)];
    const float preLength =
        audioManager->GetAudioClipLogicalLength(section.preTrackResource, AudioTrackType::Back);
    if (level->GetNextAppearanceTime(sectionIndex, -1, preLength, appearanceRatio) <= 0.0F)
    {
        FailTrackLength(sectionIndex, -1,
                        ClipInAsset("the pre track", section.preTrackResource, section.assetFile, preLength));
    }
}

// Compares in beats, turning the track lengths into beats at the staff's tempo. At 120 bpm a
// second holds 2 beats, so with an 8 s back track and a focus span of 0.2 s backEnd is 16 and
// safeEnd is 2 * 7.9 - 0.001 = 15.799.
void LevelValidator::ValidateStaff(int sectionIndex, int verseIndex, const LevelVerse& verse,
                                   const StaffData& staff, AudioTrackType type, double backTrackLength,
                                   double focusTimeSpan) const
{
    const double bps = static_cast<double>(staff.bpm) / 60.0;
    const double staffTrackLength = audioManager->GetAudioClipLogicalLength(staff.audioTrackResource, type);
    // A staff without notes asks nothing of its track's length, but the track still has to play.
    if (staffTrackLength <= 0.0)
    {
        FailStaff(
            "Missing audio clip, staff: {0}", type,
            "section " + std::to_string(sectionIndex) + ", verse " + std::to_string(verseIndex) + "; " +
                ClipInAsset("the hand's track", staff.audioTrackResource, verse.assetFile, staffTrackLength));
    }
    const double backEnd = bps * backTrackLength;
    const double staffEnd = bps * staffTrackLength;
    const double safeEnd = bps * (backTrackLength - 0.5 * focusTimeSpan) - ZERO_THRESHOLD;
    // Lower than any allowed position, so that a first note at beat 0 passes the order test.
    double previousEnd = -1.0;
    for (std::size_t i = 0; i < staff.notes.size(); ++i)
    {
        const StaffData::Note& note = staff.notes[i];
        const double end = note.PositionEnd();
        if (note.position < 0.0 || note.position <= previousEnd)
        {
            FailStaff("Invalid note position, staff: {0}", type,
                      NoteInVerse(i, sectionIndex, verseIndex, verse));
        }
        if (note.duration != 0.0F && !note.IsLong())
        {
            FailStaff("Invalid short note duration, staff: {0}", type,
                      NoteInVerse(i, sectionIndex, verseIndex, verse));
        }
        // Past here the note fits its verse; what it does not fit is the clip that ends first.
        const auto clip = [&]
        {
            // Built only when a note fails. Equal lengths name the back track, and no asset is
            // passed because the note's text already names the verse's file.
            return NoteInVerse(i, sectionIndex, verseIndex, verse) + "; " +
                   (staffTrackLength < backTrackLength
                        ? ClipInAsset("the hand's track", staff.audioTrackResource, "", staffTrackLength)
                        : ClipInAsset("the back track", verse.backTrackResource, "", backTrackLength));
        };
        // The end has to lie before both track ends. A back track without length puts backEnd at 0
        // or below, so the first note stops here.
        if (end >= backEnd || end >= staffEnd)
        {
            FailStaff("Invalid note track position, staff: {0}", type, clip());
        }
        previousEnd = end;
        // Measured on the back track alone, and after the hard ends. In the 120 bpm example an end
        // at beat 15.8 fails here, while one at 16 has already failed above.
        if (end >= safeEnd)
        {
            FailStaff("Note exceeds track safe end, staff: {0}", type, clip());
        }
    }
}

} // namespace Korvale::Tavrine::Game::Level

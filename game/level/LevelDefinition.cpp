/*
 * Checks a level's structure and works out, in seconds, when the staves of neighbouring parts
 * appear and disappear. The timing methods index straight into the sections and their verses, so
 * they rely on Validate having refused an empty list or a null section. All of them address a part
 * by section and verse index, with section -1 and verse 0 standing for the post part. Where the
 * two staves of a verse differ, the result is the cautious one: the earlier appearance, the later
 * disappearance.
 */
#include "game/level/LevelDefinition.h"

#include "game/level/AudioVisualBaseConfig.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"

#include <algorithm>
#include <limits>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

void RequireClip(const std::string& clip, const char* message)
{
    if (clip.empty())
    {
        throw LevelValidationException(message);
    }
}

} // namespace

using Library::Utils::ArgumentOutOfRangeException;

void LevelDefinition::Validate() const
{
    LevelValidationException::InAsset(
        assetFile, "",
        [this]
        {
            // A null entry is refused here because the loop at the end of Validate, like the
            // timing methods, dereferences every section without a test.
            if (levelSections.empty() ||
                std::find(levelSections.begin(), levelSections.end(), nullptr) != levelSections.end())
            {
                throw LevelValidationException("Level sections cannot be null or empty.");
            }
            if (postTrackResource.empty())
            {
                throw LevelValidationException("Level post track cannot be null or empty.");
            }
            // Each config is tested for presence before its fields are read, so the order of these
            // pairs of checks matters.
            if (!audioVisConfig)
            {
                throw LevelValidationException("Audio visualizer config cannot be null.");
            }
            if (audioVisConfig->audioVisualTemplate.empty())
            {
                throw LevelValidationException("Audio visualizer template cannot be null.");
            }
            if (!prizesConfig)
            {
                throw LevelValidationException("Prizes config cannot be null.");
            }
            // Both bounds are inclusive: 0 turns emission off and still passes, as does exactly
            // 0.5.
            if (prizesConfig->diamondEmissionProb < 0.0F || prizesConfig->diamondEmissionProb > 0.5F)
            {
                throw LevelValidationException("Invalid prizes diamond emission probability config.");
            }
            if (prizesConfig->maxDiamondsEmitted < 0 || prizesConfig->maxDiamondsEmitted > 999)
            {
                throw LevelValidationException("Invalid prizes diamond max emitted count.");
            }
            if (!audioConfig)
            {
                throw LevelValidationException("Audio config cannot be null.");
            }
            RequireClip(audioConfig->diamondAppearanceAudioClip,
                        "Audio config diamond appearance audio clip not set.");
            RequireClip(audioConfig->diamondCollectAudioClip,
                        "Audio config diamond collect audio clip not set.");
            RequireClip(audioConfig->noteLeftFailClip, "Audio config note left fail audio clip not set.");
            RequireClip(audioConfig->noteRightFailClip, "Audio config note right fail audio clip not set.");
            RequireClip(audioConfig->winBackClip, "Audio config win back audio clip not set.");
            RequireClip(audioConfig->lossBackClip, "Audio config loss back audio clip not set.");
            RequireClip(audioConfig->rewardGainClip, "Audio config reward gain audio clip not set.");
            if (!evaluationConfig)
            {
                throw LevelValidationException("Evaluation config cannot be null.");
            }
        });
    // Runs only once the level's own checks have passed, so a section that looks at the level it
    // is given finds every config present. It stays outside the InAsset call, which is given this
    // level's file and not the section's.
    for (const auto& section : levelSections)
    {
        section->Validate(*this);
    }
}

// Takes the lead time of the following verse off the duration of the current part. With a duration
// of 10 s, 120 bpm, 4 beats per cycle and a ratio of 0.5, bps is 2 and the result is (2 * 10 - 4 *
// 0.5) / 2 = 9 s. The result is negative when the part is shorter than the lead time.
float LevelDefinition::GetNextAppearanceTime(int sectionIndex, int verseIndex, float trackDuration,
                                             float appearanceRatio) const
{
    const int sectionsCount = static_cast<int>(levelSections.size());
    if (sectionIndex < -1 || sectionIndex >= sectionsCount)
    {
        throw ArgumentOutOfRangeException("sectionIndex");
    }
    if (sectionIndex == -1)
    {
        if (verseIndex != 0)
        {
            throw ArgumentOutOfRangeException("sectionIndex");
        }
        // Nothing follows the post part, and a playback time compared with this value does not
        // reach it.
        return std::numeric_limits<float>::max();
    }
    const auto& verses = levelSections[sectionIndex]->verses;
    const int versesCount = static_cast<int>(verses.size());
    // Here -1 is the pre part, which the two disappearance methods do not accept.
    if (verseIndex < -1 || verseIndex >= versesCount)
    {
        throw ArgumentOutOfRangeException("verseIndex");
    }
    // After the pre part and after the last verse comes verse 0: the section repeats.
    const int followingIndex = verseIndex == -1 || verseIndex == versesCount - 1 ? 0 : verseIndex + 1;
    const LevelVerse& following = *verses[followingIndex];
    const auto appearanceTime = [trackDuration, appearanceRatio](const StaffData& staff)
    {
        const float bps = staff.bpm / 60.0F;
        return (bps * trackDuration - static_cast<float>(staff.beatsPerCycle) * appearanceRatio) / bps;
    };
    // The staves may differ in tempo and cycle length, so the one needing the longer lead decides.
    // In the example above, a second staff at 60 bpm gives 8 s, and 8 is returned.
    return std::min(appearanceTime(following.GetStaffData(true)),
                    appearanceTime(following.GetStaffData(false)));
}

float LevelDefinition::GetVerseDisapearanceTime(float bpm, int beatsPerCycle, float disappearanceRatio)
{
    // Converts the given share of a cycle from beats to seconds: 4 beats at a ratio of 0.5 and 120
    // bpm are 2 beats at 2 beats per second, so 1 s.
    return static_cast<float>(beatsPerCycle) * disappearanceRatio / (bpm / 60.0F);
}

float LevelDefinition::GetVerseDisapearanceTime(int sectionIndex, int verseIndex,
                                                float disappearanceRatio) const
{
    if (sectionIndex < 0 || sectionIndex >= static_cast<int>(levelSections.size()))
    {
        throw ArgumentOutOfRangeException("sectionIndex");
    }
    const auto& verses = levelSections[sectionIndex]->verses;
    if (verseIndex < 0 || verseIndex >= static_cast<int>(verses.size()))
    {
        throw ArgumentOutOfRangeException("verseIndex");
    }
    const LevelVerse& verse = *verses[verseIndex];
    const auto time = [disappearanceRatio](const StaffData& staff)
    {
        return GetVerseDisapearanceTime(staff.bpm, staff.beatsPerCycle, disappearanceRatio);
    };
    return std::max(time(verse.GetStaffData(true)), time(verse.GetStaffData(false)));
}

// Finds which verses can come right before the given part and returns the longest of their
// disappearance times. The candidates depend on the part: the post part and verse 0 have two,
// except verse 0 of the first section, and a later verse has one.
float LevelDefinition::GetPreviousDisappearanceTime(int sectionIndex, int verseIndex,
                                                    float disappearanceRatio) const
{
    const int sectionsCount = static_cast<int>(levelSections.size());
    if (sectionIndex < -1 || sectionIndex >= sectionsCount)
    {
        throw ArgumentOutOfRangeException("sectionIndex");
    }
    // Gives an index, not a count: -1 for a section without verses, which GetVerseDisapearanceTime
    // then refuses. The section index itself is not checked here.
    const auto lastVerseOf = [this](int section)
    {
        return static_cast<int>(levelSections[section]->verses.size()) - 1;
    };
    if (sectionIndex == -1)
    {
        if (verseIndex != 0)
        {
            throw ArgumentOutOfRangeException("verseIndex");
        }
        const int last = sectionsCount - 1;
        // Verse 0 counts as well as the last verse, because the section repeats and
        // GetNextAppearanceTime may already have had verse 0 scheduled as the next part.
        return std::max(GetVerseDisapearanceTime(last, lastVerseOf(last), disappearanceRatio),
                        GetVerseDisapearanceTime(last, 0, disappearanceRatio));
    }
    const int versesCount = lastVerseOf(sectionIndex) + 1;
    if (verseIndex == 0)
    {
        // Verse 0 follows the section's last verse in a later cycle, and the previous section's last
        // verse in the first.
        float time = GetVerseDisapearanceTime(sectionIndex, lastVerseOf(sectionIndex), disappearanceRatio);
        // The first section has no section before it, so only its own last verse counts.
        if (sectionIndex > 0)
        {
            time = std::max(time, GetVerseDisapearanceTime(sectionIndex - 1, lastVerseOf(sectionIndex - 1),
                                                           disappearanceRatio));
        }
        return std::max(time, 0.0F);
    }
    if (verseIndex > 0 && verseIndex < versesCount)
    {
        // A later verse is reached only from the verse before it, in every cycle.
        return GetVerseDisapearanceTime(sectionIndex, verseIndex - 1, disappearanceRatio);
    }
    // Verse -1 ends up here too: the pre part has no previous disappearance time.
    throw ArgumentOutOfRangeException("verseIndex");
}

} // namespace Korvale::Tavrine::Game::Level

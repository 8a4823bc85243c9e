/*
 * Works on one section of a level: counts its notes, checks its settings against the level,
 * gathers its track names and steps from one note to the next across verses. The other methods
 * follow the verse pointers without testing them for null, so they rely on what Validate checks. A
 * note is addressed by a verse index and its index on one side of that verse.
 */
#include "game/level/LevelSection.h"

#include "game/level/LevelDefinition.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

// A section's per-entry settings must pair up with the level's entries one by one.
template <class SectionEntry, class LevelEntry>
void CheckParallel(const std::vector<SectionEntry>& section, const std::vector<LevelEntry>& level,
                   const char* mismatch, const char* missing)
{
    // Against a level with three entries, two in the section are a mismatch and none are missing;
    // entries for a level that has none are a mismatch too. Both lists empty is fine.
    if (!section.empty())
    {
        if (section.size() != level.size())
        {
            throw LevelValidationException(mismatch);
        }
    }
    else if (!level.empty())
    {
        throw LevelValidationException(missing);
    }
}

} // namespace

using Library::Utils::IndexOutOfRangeException;

int LevelSection::NotesCount() const
{
    int count = 0;
    for (const auto& verse : verses)
    {
        count += verse->NotesCount();
    }
    return count;
}

void LevelSection::Validate(const LevelDefinition& parent) const
{
    LevelValidationException::InAsset(
        assetFile, "",
        [&]
        {
            if (preTrackResource.empty())
            {
                throw LevelValidationException("Level section pre track cannot be null or empty.");
            }
            // Looks for null entries as well as an empty list, because the loop after these checks
            // dereferences each verse.
            if (verses.empty() || std::find(verses.begin(), verses.end(), nullptr) != verses.end())
            {
                throw LevelValidationException("Level verses cannot be null or empty.");
            }
            CheckParallel(effectsConfig.movingLayersConfig, parent.movingLayersConfig,
                          "Section moving layers config does not match level definition config.",
                          "Section moving layers config not present.");
            CheckParallel(effectsConfig.particleEffectsConfig, parent.particleEffects,
                          "Section particle effects config does not match level definition config.",
                          "Section particle effects config not present.");
            for (const auto& decoration : effectsConfig.backDecorationsConfig)
            {
                if (decoration.colors.empty())
                {
                    throw LevelValidationException(
                        "Section background decoration config needs to have at least one color..");
                }
            }
            if (!prizesConfig)
            {
                throw LevelValidationException("Section prizes config not present.");
            }
            // Exactly 0.1 is refused, and so is the default of 0, so the period has to be set.
            if (prizesConfig->diamondsPulsePeriod <= 0.1F)
            {
                throw LevelValidationException("Section prizes config - invalid diamonds pulse period.");
            }
        });
    // Outside the wrapper above, so it does not put this section's file name on a verse's failure.
    // A verse that appears twice is checked twice.
    for (const auto& verse : verses)
    {
        verse->Validate();
    }
}

// The list may already hold tracks of other sections: the search covers those too, and a repeated
// track keeps its first place.
void LevelSection::CollectTracks(std::vector<std::string_view>& tracks) const
{
    if (std::find(tracks.begin(), tracks.end(), preTrackResource) == tracks.end())
    {
        tracks.push_back(preTrackResource);
    }
    for (const auto& verse : verses)
    {
        verse->CollectTracks(tracks);
    }
}

// With four notes on this side in the first verse and three in the second, note 3 of verse 0 leads
// to note 0 of verse 1, and note 2 of verse 1 gives false. The verse index is checked first
// because it is used to fetch the note count.
bool LevelSection::GetNextNoteIndex(int noteIndex, int verseIndex, bool isLeft, int& nextNoteIndex,
                                    int& nextNoteVerseIndex) const
{
    const int versesCount = static_cast<int>(verses.size());
    if (verseIndex < 0 || verseIndex >= versesCount)
    {
        throw IndexOutOfRangeException("verseIndex");
    }
    const int notesCount = static_cast<int>(verses[verseIndex]->GetStaffData(isLeft).notes.size());
    if (noteIndex < 0 || noteIndex >= notesCount)
    {
        throw IndexOutOfRangeException("noteIndex");
    }
    if (noteIndex < notesCount - 1)
    {
        nextNoteIndex = noteIndex + 1;
        nextNoteVerseIndex = verseIndex;
        return true;
    }
    if (verseIndex < versesCount - 1)
    {
        nextNoteIndex = 0;
        nextNoteVerseIndex = verseIndex + 1;
        return true;
    }
    return false;
}

} // namespace Korvale::Tavrine::Game::Level

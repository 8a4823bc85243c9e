/*
 * Adds up notes and seconds separately and divides once at the end, so a level's rate weighs its
 * sections by their length. The search for the densest level loads every catalogue level through a
 * temporary headless engine and rates each with the same functions. Its result sits in a
 * function-local static, so later calls return it without loading anything.
 */
#include "bench/game/LevelDensity.h"

#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelVerse.h"
#include "support/HeadlessEngine.h"

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace Korvale::Bench
{
namespace
{

using namespace Korvale::Tavrine::Game::Level;

struct Count
{
    double notes = 0.0;
    double seconds = 0.0;
};

Count CountSection(const LevelSection& section)
{
    Count count;
    for (const auto& verse : section.verses)
    {
        double verseSeconds = 0.0;
        for (const auto* staff : {&verse->leftStaffData, &verse->rightStaffData})
        {
            // A staff without a positive tempo adds neither notes nor time, which also keeps the
            // division below away from zero.
            if (staff->has_value() && (*staff)->bpm > 0.0F)
            {
                count.notes += static_cast<double>((*staff)->notes.size());
                // Both staves' notes count, but the verse lasts only as long as its longer staff:
                // 16 and 8 beats at 120 bpm give max(8, 4) = 8 seconds.
                verseSeconds = std::max(verseSeconds, (*staff)->beatsPerCycle * 60.0 / (*staff)->bpm);
            }
        }
        count.seconds += verseSeconds;
    }
    return count;
}

double Rate(const Count& count)
{
    return count.seconds > 0.0 ? count.notes / count.seconds : 0.0;
}

} // namespace

double LevelDensity::NotesPerSecond(const LevelSection& section)
{
    return Rate(CountSection(section));
}

double LevelDensity::NotesPerSecond(const LevelDefinition& level)
{
    Count total;
    for (const auto& section : level.levelSections)
    {
        const Count count = CountSection(*section);
        total.notes += count.notes;
        total.seconds += count.seconds;
    }
    // Ten notes in 5 seconds and ten in 20 give 20 / 25 = 0.8, not 1.25, the mean of the two
    // rates.
    return Rate(total);
}

const LevelDensity::Densest& LevelDensity::DensestShippedLevel()
{
    static const Densest densest = []
    {
        Testing::HeadlessEngine engine(TAVRINE_CONTENT_DIR);
        LevelAssetLoader::RegisterAssetTypes(engine.Context().resources);
        std::optional<Densest> found;
        for (const LevelInfo& level : LevelCatalogue::CreateLevels())
        {
            const auto definition = LevelLoader::LoadLevel(engine.Context().resources, &level,
                                                           Tavrine::Game::General::GameDifficulty::Easy);
            const double rate = NotesPerSecond(*definition);
            // The first level is taken even at a rate of 0; on a tie the earlier level stays.
            if (found && rate <= found->notesPerSecond)
            {
                continue;
            }
            found = Densest{level, rate, 0, 0.0};
            for (std::size_t index = 0; index < definition->levelSections.size(); ++index)
            {
                const double sectionRate = NotesPerSecond(*definition->levelSections[index]);
                // Starting from 0.0, the strict comparison leaves index 0 when no section has a
                // positive rate.
                if (sectionRate > found->sectionNotesPerSecond)
                {
                    found->sectionIndex = static_cast<int>(index);
                    found->sectionNotesPerSecond = sectionRate;
                }
            }
        }
        if (!found)
        {
            throw std::logic_error("The catalogue has no level.");
        }
        return *found;
    }();
    return densest;
}

} // namespace Korvale::Bench

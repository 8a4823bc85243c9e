#pragma once

// Makes one level's content: reads its catalogue entry and score, arranges it, renders every clip that
// the clip cache does not already hold, brings the level's music to the loudness of every level (one
// gain for all its music clips, so the instruments keep their balance) and each sound effect to it too,
// and lays the level's folder out under the content root (Levels/{pack}/{resource}/...), removing
// whatever an earlier run left there that is no longer part of the level.

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/LoudnessGain.h"
#include "tools/levelgen/Score.h"

#include <filesystem>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct GeneratorOptions
{
    std::filesystem::path catalogue;
    std::filesystem::path sources; // the folder of the level sources, "{resource}.score"
    std::string resource;
    std::filesystem::path contentRoot;
    std::filesystem::path cache; // the clip cache of this level
    std::filesystem::path soundFont;
    std::string toolIdentity;
};

struct GeneratorResult
{
    CatalogueEntry entry;
    Score score;
    LevelPlan plan;
    int clipsRendered = 0;
    int clipsReused = 0;
    // The level's music as a player who matches every note hears it (every part in play order, the
    // hands' tracks over the back tracks), as rendered; the peak is the highest of that mix and of
    // each music clip on its own.
    Loudness renderedMix;
    LoudnessGain::Turn musicTurn; // of every music clip
};

class LevelGenerator
{
public:
    static constexpr const char* AUDIO_FOLDER = "audio";

    static GeneratorResult Generate(const GeneratorOptions& options);
    // Where a level's content lies under the content root.
    static std::filesystem::path LevelFolder(const std::filesystem::path& contentRoot,
                                             const CatalogueEntry& entry);
    // One paragraph for the build log and the level notes: tempo, length, notes, instruments, loudness.
    static std::string Describe(const GeneratorResult& result);
};

} // namespace Korvale::Tavrine::Tools::LevelGen

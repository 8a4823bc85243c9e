#pragma once

// Writes a level's assets in the level asset format (docs/level-format.md): the definition at
// Levels/{pack}/{resource}/easy/{resource}, its sections and verses beside it, and the level's
// specification at Levels/{pack}/{resource}/{resource}_spec. Every colour of a section is derived from
// its palette; a palette whose notes would not stand out from its background is refused.

#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/LevelPlan.h"
#include "tools/levelgen/Score.h"

#include <filesystem>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

class LevelAssetWriter
{
public:
    // Notes and diamonds against the section's background, as a WCAG contrast ratio.
    static constexpr double MIN_CONTRAST = 3.0;

    // Returns the files written.
    static std::vector<std::filesystem::path> Write(const std::filesystem::path& contentRoot,
                                                    const CatalogueEntry& entry, const Score& score,
                                                    const LevelPlan& plan);
    static double Contrast(const Rgb& a, const Rgb& b);
};

} // namespace Korvale::Tavrine::Tools::LevelGen

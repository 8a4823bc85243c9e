#pragma once

// Gives each clip its encoded file: the clip cache's when the cache holds one with the clip's content
// hash, otherwise rendered with the synthesizer and encoded into the cache first. The sound font is
// only loaded when a clip has to be rendered, so a build with nothing to render stays fast.

#include "tools/levelgen/ClipCache.h"
#include "tools/levelgen/ClipRecipe.h"
#include "tools/levelgen/SynthRenderer.h"

#include <filesystem>
#include <optional>
#include <set>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

class ClipProducer
{
public:
    // toolIdentity names the tool's own build; the synthesizer, the font and the encoder are added.
    ClipProducer(std::filesystem::path cacheFolder, std::filesystem::path soundFont,
                 const std::string& toolIdentity);

    // Writes the clip's file to target, replacing what is there.
    void Produce(const ClipRecipe& clip, const std::filesystem::path& target);
    // Removes from the cache every clip that Produce was not asked for.
    void PruneCache() const;

    int Rendered() const { return rendered; }
    int Reused() const { return reused; }
    // The loudest sample of the clips rendered.
    float LoudestPeak() const { return loudestPeak; }

private:
    std::filesystem::path soundFont;
    ClipCache cache;
    std::optional<SynthRenderer> renderer;
    std::set<std::string> used;
    int rendered = 0;
    int reused = 0;
    float loudestPeak = 0;
};

} // namespace Korvale::Tavrine::Tools::LevelGen

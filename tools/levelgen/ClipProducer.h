#pragma once

// Gives each clip its file: renders it with the synthesizer into the clip cache unless the cache holds
// a render with the clip's content hash, and encodes the cached render, once the caller turned it up or
// down as it worked out from all of its clips (LoudnessGain), into the game's file. The gain is applied after
// the cache, so a new gain encodes again but renders nothing. The sound font is only loaded when a
// clip has to be rendered, so a build with nothing to render stays fast.

#include "tools/levelgen/ClipCache.h"
#include "tools/levelgen/ClipRecipe.h"
#include "tools/levelgen/SoundFile.h"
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
    // toolIdentity names the tool's own build; the synthesizer, the font and the cache's encoding are
    // added.
    ClipProducer(std::filesystem::path cacheFolder, std::filesystem::path soundFont,
                 const std::string& toolIdentity);

    // Makes sure the cache holds the clip's render.
    void Produce(const ClipRecipe& clip);
    // The render of a clip that was produced.
    SoundFile::Sound Load(const ClipRecipe& clip) const;
    // Writes a clip's sound to target as Ogg Vorbis, replacing what is there.
    static void Deliver(const SoundFile::Sound& sound, const std::filesystem::path& target);
    // Removes from the cache every clip that Produce was not asked for.
    void PruneCache() const;

    int Rendered() const { return rendered; }
    int Reused() const { return reused; }

private:
    std::filesystem::path soundFont;
    ClipCache cache;
    std::optional<SynthRenderer> renderer;
    std::set<std::string> used;
    int rendered = 0;
    int reused = 0;
};

} // namespace Korvale::Tavrine::Tools::LevelGen

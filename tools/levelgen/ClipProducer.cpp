/*
 * Renders clips into the cache on demand and hands them out again. Produce must come before Load
 * for the same clip, because both rely on the set of used keys, and PruneCache belongs after the
 * last Produce, since it removes whatever that set lacks.
 */
#include "tools/levelgen/ClipProducer.h"

#include <sstream>
#include <stdexcept>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

std::string CacheIdentity(const std::filesystem::path& soundFont, const std::string& toolIdentity)
{
    std::ostringstream identity;
    identity << toolIdentity << " | " << SynthRenderer::Identity(soundFont.string()) << " | flac 24";
    return identity.str();
}

} // namespace

// The member soundFont is declared before cache, so it is already set when CacheIdentity reads it;
// swapping the two declarations would hash an unset path.
ClipProducer::ClipProducer(std::filesystem::path cacheFolder, std::filesystem::path soundFontPath,
                           const std::string& toolIdentity)
    : soundFont(std::move(soundFontPath))
    , cache(std::move(cacheFolder), CacheIdentity(soundFont, toolIdentity))
{
}

void ClipProducer::Produce(const ClipRecipe& clip)
{
    const std::string key = cache.KeyOf(clip);
    // Noted before the cache is asked, so that a reused clip can also be loaded and outlives the
    // pruning.
    used.insert(key);
    if (cache.Has(key))
    {
        ++reused;
        return;
    }
    if (!renderer)
    {
        renderer.emplace(soundFont.string());
    }
    SoundFile::Write(cache.PathOf(key).string(), renderer->Render(clip), SynthRenderer::SAMPLE_RATE,
                     SynthRenderer::CHANNELS, SoundFile::Encoding::Flac);
    ++rendered;
}

SoundFile::Sound ClipProducer::Load(const ClipRecipe& clip) const
{
    const std::string key = cache.KeyOf(clip);
    // The key is worked out afresh, so a clip changed since Produce counts as not produced.
    if (!used.contains(key))
    {
        throw std::logic_error("the clip " + clip.name + " was loaded before it was produced");
    }
    return SoundFile::Read(cache.PathOf(key).string());
}

void ClipProducer::Deliver(const SoundFile::Sound& sound, const std::filesystem::path& target)
{
    SoundFile::Write(target.string(), sound.samples, sound.sampleRate, sound.channels,
                     SoundFile::Encoding::OggVorbis);
}

void ClipProducer::PruneCache() const
{
    cache.Prune(used);
}

} // namespace Korvale::Tavrine::Tools::LevelGen

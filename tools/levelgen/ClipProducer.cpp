#include "tools/levelgen/ClipProducer.h"

#include "tools/levelgen/OggVorbisFile.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

std::string CacheIdentity(const std::filesystem::path& soundFont, const std::string& toolIdentity)
{
    std::ostringstream identity;
    identity << toolIdentity << " | " << SynthRenderer::Identity(soundFont.string()) << " | vorbis "
             << OggVorbisFile::QUALITY;
    return identity.str();
}

} // namespace

ClipProducer::ClipProducer(std::filesystem::path cacheFolder, std::filesystem::path soundFontPath,
                           const std::string& toolIdentity)
    : soundFont(std::move(soundFontPath))
    , cache(std::move(cacheFolder), CacheIdentity(soundFont, toolIdentity))
{
}

void ClipProducer::Produce(const ClipRecipe& clip, const std::filesystem::path& target)
{
    const std::string key = cache.KeyOf(clip);
    used.insert(key);
    if (cache.Has(key))
    {
        ++reused;
    }
    else
    {
        if (!renderer)
        {
            renderer.emplace(soundFont.string());
        }
        const std::vector<float> samples = renderer->Render(clip);
        OggVorbisFile::Write(cache.PathOf(key).string(), samples, SynthRenderer::SAMPLE_RATE,
                             SynthRenderer::CHANNELS);
        for (float s : samples)
        {
            loudestPeak = std::max(loudestPeak, std::abs(s));
        }
        ++rendered;
    }
    std::filesystem::copy_file(cache.PathOf(key), target, std::filesystem::copy_options::overwrite_existing);
}

void ClipProducer::PruneCache() const
{
    cache.Prune(used);
}

} // namespace Korvale::Tavrine::Tools::LevelGen

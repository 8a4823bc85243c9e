/*
 * Finds a rendered clip by a key hashed from the tool identity and the clip's description, with
 * the folder itself as the only index. A caller takes the key from KeyOf, asks Has, writes a
 * missing render to PathOf and finally hands the keys it used to Prune.
 */
#include "tools/levelgen/ClipCache.h"

#include "tools/levelgen/ClipRecipe.h"
#include "tools/levelgen/ContentHash.h"

namespace Korvale::Tavrine::Tools::LevelGen
{

ClipCache::ClipCache(std::filesystem::path directory, std::string toolIdentity)
    : directory(std::move(directory))
    , toolIdentity(std::move(toolIdentity))
{
    // The parameter of the same name has been moved from by now, so this-> is needed.
    std::filesystem::create_directories(this->directory);
}

std::string ClipCache::KeyOf(const ClipRecipe& clip) const
{
    ContentHash hash;
    hash.Add(toolIdentity);
    hash.Add(clip.Describe());
    return hash.Hex();
}

std::filesystem::path ClipCache::PathOf(const std::string& key) const
{
    return directory / (key + ".flac");
}

bool ClipCache::Has(const std::string& key) const
{
    return std::filesystem::is_regular_file(PathOf(key));
}

void ClipCache::Prune(const std::set<std::string>& used) const
{
    for (const auto& entry : std::filesystem::directory_iterator(directory))
    {
        // The stem is the key PathOf built the name from; other regular files here are removed
        // too.
        if (entry.is_regular_file() && !used.contains(entry.path().stem().string()))
        {
            std::filesystem::remove(entry.path());
        }
    }
}

} // namespace Korvale::Tavrine::Tools::LevelGen

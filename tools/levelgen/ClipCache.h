#pragma once

// Rendered clips kept by content hash in a folder of their own, so that a build renders again only the
// clips whose music, instruments or tools changed. Each level has its own folder; what a run did not
// use is pruned at its end.

#include <filesystem>
#include <set>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct ClipRecipe;

class ClipCache
{
public:
    // toolIdentity names everything besides the clip that decides its samples: the tool's build, the
    // synthesizer and the encoder.
    ClipCache(std::filesystem::path directory, std::string toolIdentity);

    std::string KeyOf(const ClipRecipe& clip) const;
    std::filesystem::path PathOf(const std::string& key) const;
    bool Has(const std::string& key) const;
    // Removes every cached clip whose key is not in used.
    void Prune(const std::set<std::string>& used) const;

private:
    std::filesystem::path directory;
    std::string toolIdentity;
};

} // namespace Korvale::Tavrine::Tools::LevelGen

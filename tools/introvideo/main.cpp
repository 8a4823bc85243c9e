// introvideo makes the tutorial's intro video from the built content, once: the video is kept in a
// cache under the hash of what it shows (the tutorial level, the game scene's tuning values, the
// texts, and the recipe below), and a later build with the same sources copies it from there.
//   introvideo --content CONTENT_DIR --resource Intro/intro --cache CACHE_DIR

#include "tools/introvideo/IntroVideoRecorder.h"
#include "tools/levelgen/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using Korvale::Tavrine::Tools::IntroVideo::IntroVideoRecorder;

// Changed whenever the recorder keeps other moments, or the game draws them otherwise.
constexpr const char* RECIPE = "intro-video 1: opening, right, left, diamond, long note; 540x960 at 30";

std::string SourcesHash(const fs::path& content)
{
    // The game scene's and its screens' tuning values, not the other scenes'.
    std::vector<fs::path> files{content / "scenes/GameScene.json", content / "scenes/GameHud.json"};
    for (const char* folder : {"Levels/basic/tutorial", "Localization"})
    {
        std::error_code error;
        for (const auto& entry : fs::recursive_directory_iterator(content / folder, error))
        {
            if (entry.is_regular_file())
            {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    Korvale::Tavrine::Tools::LevelGen::ContentHash hash;
    hash.Add(RECIPE);
    for (const fs::path& file : files)
    {
        hash.Add(fs::relative(file, content).generic_string());
        if (file.extension() == ".ogg")
        {
            hash.AddOggFile(file.string());
        }
        else
        {
            hash.AddFile(file.string());
        }
    }
    return hash.Hex();
}

int Fail(const std::string& message)
{
    std::fprintf(stderr, "introvideo: %s\n", message.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    fs::path content;
    std::string resource;
    fs::path cache;
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string option = argv[i];
        if (option == "--content")
        {
            content = argv[i + 1];
        }
        else if (option == "--resource")
        {
            resource = argv[i + 1];
        }
        else if (option == "--cache")
        {
            cache = argv[i + 1];
        }
        else
        {
            return Fail("unknown option " + option);
        }
    }
    if (content.empty() || resource.empty() || cache.empty() || argc % 2 == 0)
    {
        return Fail("usage: introvideo --content CONTENT_DIR --resource Intro/intro --cache CACHE_DIR");
    }
    const fs::path cached = cache / (SourcesHash(content) + ".webm");
    const fs::path target = content / (resource + ".webm");
    std::error_code error;
    fs::create_directories(cache, error);
    fs::create_directories(target.parent_path(), error);
    if (!fs::exists(cached))
    {
        const fs::path work = fs::temp_directory_path() / ("tavrine-introvideo-" + std::to_string(getpid()));
        const fs::path partial = cached.string() + ".part";
        std::string reason;
        const bool made = IntroVideoRecorder(content, work).Record(partial, reason);
        fs::remove_all(work, error);
        if (!made)
        {
            fs::remove(partial, error);
            return Fail("the intro video cannot be made: " + reason);
        }
        fs::rename(partial, cached);
    }
    fs::copy_file(cached, target, fs::copy_options::overwrite_existing, error);
    if (error)
    {
        return Fail("cannot copy the intro video to " + target.string() + ": " + error.message());
    }
    return 0;
}

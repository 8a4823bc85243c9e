// Feeds arbitrary level assets to the level asset loader, through a resource manager over a content
// folder of its own, as the game loads a level. An input is up to eight files, one after the other,
// each ending at a line that holds only "%%"; they take fixed places (the level "F/level" with its
// base "F/base", the sections "F/a" and "F/b", the verses "F/a" and "F/b", the level specification
// "F/look" with its base "F/base"), and a missing one is no file at all. The fuzzer's dictionary
// names these paths, so references between the files, bases and cycles come up. A seed nests a verse
// far past the loader's depth limit, so inputs may be that long (.ci/run passes -max_len for this
// target; without it, the largest seed sets the limit).
//
// A malformed asset must fail the load with a level-validation failure; a level that loads is then
// checked, and one that passes its checks has its timings computed as the planet does. Besides crashes
// and sanitizer reports, any failure outside the game's own exceptions is a fault.

#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"
#include "library/utils/Exceptions.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace
{

using namespace Korvale;
using namespace Korvale::Tavrine::Game::Level;

constexpr std::string_view SEPARATOR = "\n%%\n";

// Where each file of an input goes, in the input's order.
constexpr std::array<const char*, 8> FILES{
    "F/level.level.json", "F/a.section.json",          "F/b.section.json",  "F/a.verse.json",
    "F/b.verse.json",     "F/look.specification.json", "F/base.level.json", "F/base.specification.json"};
constexpr std::array<const char*, 5> PATHS{"F/level", "F/a", "F/b", "F/look", "F/base"};

class SilentLog final : public Engine::ILogSink
{
public:
    void Write(Engine::LogLevel, std::string_view) override {}
};

struct Content
{
    Content()
        : root(std::filesystem::temp_directory_path() / ("tavrine-level-fuzz-" + std::to_string(getpid())))
        , resources(root, mainThread, log)
    {
        std::filesystem::create_directories(root / "F");
        LevelAssetLoader::RegisterAssetTypes(resources);
    }
    ~Content() { std::filesystem::remove_all(root); }

    std::filesystem::path root;
    Engine::MainThreadQueue mainThread;
    SilentLog log;
    Engine::ResourceManager resources;
};

Content& SharedContent()
{
    static Content content;
    return content;
}

void WriteFiles(const Content& content, std::string_view input)
{
    std::size_t file = 0;
    while (file < FILES.size())
    {
        const std::filesystem::path path = content.root / FILES[file];
        const std::size_t end = input.find(SEPARATOR);
        const bool present = !input.empty() || end != std::string_view::npos;
        if (present)
        {
            std::ofstream(path, std::ios::binary | std::ios::trunc)
                .write(input.data(), static_cast<std::streamsize>(std::min(end, input.size())));
        }
        else
        {
            std::filesystem::remove(path);
        }
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + SEPARATOR.size());
        ++file;
    }
}

// Keeps the computed timings from being optimised away.
volatile double timingsSink = 0.0;

// What the planet computes from a level that passed its checks, section by section.
void ComputeTimings(const LevelDefinition& level)
{
    constexpr float APPEARANCE_RATIO = 0.25F;
    constexpr float DISAPPEARANCE_RATIO = 0.5F;
    std::vector<std::string_view> tracks;
    double total = 0.0;
    for (int sectionIndex = 0; sectionIndex < static_cast<int>(level.levelSections.size()); ++sectionIndex)
    {
        const LevelSection& section = *level.levelSections[static_cast<std::size_t>(sectionIndex)];
        section.CollectTracks(tracks);
        total += section.NotesCount();
        total += level.GetNextAppearanceTime(sectionIndex, -1, 4.0F, APPEARANCE_RATIO);
        for (int verseIndex = 0; verseIndex < static_cast<int>(section.verses.size()); ++verseIndex)
        {
            total += level.GetNextAppearanceTime(sectionIndex, verseIndex, 4.0F, APPEARANCE_RATIO);
            total += level.GetVerseDisapearanceTime(sectionIndex, verseIndex, DISAPPEARANCE_RATIO);
            total += level.GetPreviousDisappearanceTime(sectionIndex, verseIndex, DISAPPEARANCE_RATIO);
            for (const bool isLeft : {true, false})
            {
                const StaffData& staff =
                    section.verses[static_cast<std::size_t>(verseIndex)]->GetStaffData(isLeft);
                total += staff.GetTimeFromBeats(staff.beatsPerCycle);
                int noteIndex = 0;
                int noteVerseIndex = verseIndex;
                int steps = 0;
                while (steps++ < 64 &&
                       section.GetNextNoteIndex(noteIndex, noteVerseIndex, isLeft, noteIndex, noteVerseIndex))
                {
                }
            }
        }
    }
    timingsSink = total;
}

void Load(Engine::ResourceManager& resources)
{
    const LevelAssetLoader loader(resources);
    try
    {
        if (const auto level = loader.LoadDefinition("F/level"))
        {
            level->Validate();
            ComputeTimings(*level);
        }
    }
    catch (const Library::Utils::Exception&)
    {
        // The level's own failures: a malformed asset, a failed check or a value out of range.
    }
    try
    {
        if (const auto specification = loader.LoadSpecification("F/look"))
        {
            specification->Validate();
        }
    }
    catch (const Library::Utils::Exception&)
    {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Content& content = SharedContent();
    WriteFiles(content, std::string_view(reinterpret_cast<const char*>(data), size));
    for (const char* path : PATHS)
    {
        content.resources.Release(path);
    }
    try
    {
        Load(content.resources);
    }
    catch (const std::exception& failure)
    {
        std::fprintf(stderr, "A level load failed outside the game's exceptions: %s\n", failure.what());
        std::abort();
    }
    return 0;
}

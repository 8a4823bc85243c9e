// Every shipped level's generated assets load through the game's level loader, pass its structural
// checks, and carry the notes that the score's hands play; every generated clip is stored at the
// mixer's rate, so none is resampled when it loads.

#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioClipInfo.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/audio/SdlAudioDevice.h"
#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/ScoreParser.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

// Compares the level assets under the content folder with the sources they come from. For each
// catalogue entry a fixture builds its own resource manager, and the level test loads the easy
// definition through it, arranges the entry's score afresh and expects the same number of sections
// and notes from both. The clip test takes no fixture: it walks the whole content folder and reads
// the header details of each audio file it meets. Both read files from disk, so the content must
// be built before they run.
class ShippedLevelAssets : public testing::TestWithParam<CatalogueEntry>
{
protected:
    ShippedLevelAssets()
        : resources(TAVRINE_CONTENT_DIR, mainThread, log)
    {
        Game::Level::LevelAssetLoader::RegisterAssetTypes(resources);
    }

    // Members are built in declaration order, and the constructor hands this queue and the log to
    // the manager, so both must stay declared above it.
    Engine::MainThreadQueue mainThread;
    Engine::StderrLogSink log;
    Engine::ResourceManager resources;
};

} // namespace

TEST_P(ShippedLevelAssets, LoadAndPassTheStructuralChecks)
{
    const CatalogueEntry& entry = GetParam();
    const Game::Level::LevelAssetLoader loader(resources);
    const auto level =
        loader.LoadDefinition("Levels/" + entry.pack + "/" + entry.resource + "/easy/" + entry.resource);
    // Asserted, not expected, because the lines below dereference the level.
    ASSERT_TRUE(level);
    EXPECT_NO_THROW(level->Validate());

    const Score score =
        ScoreParser::ParseFile(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/" + entry.resource + ".score");
    const LevelPlan plan = Arranger::Arrange(score, "Levels/" + entry.pack + "/" + entry.resource + "/audio");
    ASSERT_EQ(level->levelSections.size(), plan.sections.size());
    int notes = 0;
    for (const auto& section : level->levelSections)
    {
        notes += section->NotesCount();
    }
    EXPECT_EQ(notes, plan.NotesCount());
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::path(TAVRINE_CONTENT_DIR) / "Levels" /
                                                 entry.pack / entry.resource /
                                                 (entry.resource + "_spec.specification.json")));
}

TEST(ShippedClips, AreStoredAtTheMixersRate)
{
    // With both devices at one rate, the single comparison in the loop below covers live and
    // offline playback alike.
    static_assert(Engine::SdlAudioDevice::SAMPLE_RATE == Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE);
    Engine::MainThreadQueue mainThread;
    Engine::StderrLogSink log;
    const Engine::ResourceManager resources(TAVRINE_CONTENT_DIR, mainThread, log);
    const auto& extensions = Engine::AudioClipDecoder::Extensions();
    // These two flags keep the test from passing on an empty or half-built content folder, where
    // the loop would find nothing to fail.
    bool menuThemeSeen = false;
    bool levelClipSeen = false;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(TAVRINE_CONTENT_DIR))
    {
        const std::filesystem::path& file = entry.path();
        if (!entry.is_regular_file() ||
            std::find(extensions.begin(), extensions.end(), file.extension().string()) == extensions.end())
        {
            continue;
        }
        // The path is relative, without extension and with forward slashes on every platform:
        // Menu/audio/root.ogg becomes Menu/audio/root, the form that the flags below compare with.
        const std::string path =
            std::filesystem::relative(file, TAVRINE_CONTENT_DIR).replace_extension().generic_string();
        SCOPED_TRACE(path);
        std::string reason;
        const auto info = Engine::AudioClipInfo::Read(resources, path, reason);
        ASSERT_TRUE(info) << reason;
        EXPECT_EQ(info->SampleRate(), Engine::SdlAudioDevice::SAMPLE_RATE);
        menuThemeSeen = menuThemeSeen || path == "Menu/audio/root";
        levelClipSeen = levelClipSeen || path.starts_with("Levels/");
    }
    EXPECT_TRUE(menuThemeSeen);
    EXPECT_TRUE(levelClipSeen);
}

// The resource name becomes the test's suffix, so it must be unique in the catalogue and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Catalogue, ShippedLevelAssets,
    testing::ValuesIn(Catalogue::Load(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/catalogue.txt").Entries()),
    [](const testing::TestParamInfo<CatalogueEntry>& info) { return info.param.resource; });

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests

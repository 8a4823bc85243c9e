// Every shipped level's generated assets load through the game's level loader, pass its structural
// checks, and carry the notes that the score's hands play.

#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/Catalogue.h"
#include "tools/levelgen/ScoreParser.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::Tools::LevelGen::Tests
{

namespace
{

class ShippedLevelAssets : public testing::TestWithParam<CatalogueEntry>
{
protected:
    ShippedLevelAssets()
        : resources(TAVRINE_CONTENT_DIR, mainThread, log)
    {
        Game::Level::LevelAssetLoader::RegisterAssetTypes(resources);
    }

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

INSTANTIATE_TEST_SUITE_P(
    Catalogue, ShippedLevelAssets,
    testing::ValuesIn(Catalogue::Load(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/catalogue.txt").Entries()),
    [](const testing::TestParamInfo<CatalogueEntry>& info) { return info.param.resource; });

} // namespace Korvale::Tavrine::Tools::LevelGen::Tests

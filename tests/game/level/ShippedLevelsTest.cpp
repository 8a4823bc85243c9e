// The levels the build generated, read the way the game reads them: the registry initialises over
// every level's specification, and every level loads through the level loader, passes its structural
// checks and, with its real clips, the audio checks of every section.

#include "engine/core/TaskScheduler.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelRegistry.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelValidationException.h"
#include "tests/game/level/LevelAudioScene.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Korvale::Tavrine::Game::Level
{

// Names a level in the tests' names; found by argument-dependent lookup, so it lives beside LevelInfo.
static void PrintTo(const LevelInfo& level, std::ostream* os)
{
    *os << level.ResourceName();
}

namespace
{

using General::GameDifficulty;

// The requirements columns of the catalogue the content pipeline wrote the specifications from.
std::vector<LevelSpecification::Requirements> CatalogueRequirements()
{
    std::ifstream file(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/catalogue.txt");
    std::vector<LevelSpecification::Requirements> requirements;
    std::string line;
    while (std::getline(file, line))
    {
        std::istringstream words(line.substr(0, line.find('#')));
        std::string number, type, id, pack, resource;
        LevelSpecification::Requirements entry;
        if (words >> number >> type >> id >> pack >> resource >> entry.starsCount >> entry.badgesCount >>
            entry.diamondsCount)
        {
            requirements.push_back(entry);
        }
    }
    return requirements;
}

Engine::Task AwaitInitialization(ILevelRegistry& registry, std::exception_ptr& failure, bool& finished)
{
    try
    {
        co_await registry.Initialize();
    }
    catch (...)
    {
        failure = std::current_exception();
    }
    finished = true;
}

TEST(ShippedLevelsTest, RegistryInitializesOverEveryLevelsSpecification)
{
    Korvale::Testing::HeadlessEngine engine(TAVRINE_CONTENT_DIR);
    LevelAssetLoader::RegisterAssetTypes(engine.Context().resources);
    LevelRegistry registry(engine.Context().resources);
    std::exception_ptr failure;
    bool finished = false;
    engine.Context().tasks.Start(AwaitInitialization(registry, failure, finished), &registry);
    int frames = 0;
    while (!finished && frames < 100)
    {
        engine.RunFrame();
        ++frames;
    }
    ASSERT_TRUE(finished);
    if (failure)
    {
        try
        {
            std::rethrow_exception(failure);
        }
        catch (const std::exception& thrown)
        {
            FAIL() << thrown.what();
        }
    }
    ASSERT_TRUE(registry.Initialized());
    EXPECT_EQ(frames, registry.LevelsCount());

    const auto requirements = CatalogueRequirements();
    ASSERT_EQ(static_cast<std::size_t>(registry.LevelsCount()), requirements.size());
    for (int i = 0; i < registry.LevelsCount(); ++i)
    {
        SCOPED_TRACE(registry.GetLevelInfo(i).ResourceName());
        const LevelSpecification::Requirements& required = *registry.GetLevelSpecification(i).requirements;
        EXPECT_EQ(required.starsCount, requirements[static_cast<std::size_t>(i)].starsCount);
        EXPECT_EQ(required.badgesCount, requirements[static_cast<std::size_t>(i)].badgesCount);
        EXPECT_EQ(required.diamondsCount, requirements[static_cast<std::size_t>(i)].diamondsCount);
        EXPECT_EQ(registry.GetLevelIndex(registry.GetLevelInfo(i).Id()), i);
    }
}

class ShippedLevelTest : public testing::TestWithParam<LevelInfo>
{
};

// The planet's tuning may range up to these values, and each makes the checks stricter: staves appear
// up to a whole turn ahead and take up to half a turn to go, and the matching window is at most what
// the content pipeline leaves room for.
constexpr float STRICTEST_APPEARANCE_RATIO = 1.0F;
constexpr float STRICTEST_DISAPPEARANCE_RATIO = 0.5F;
constexpr float WIDEST_NOTE_FOCUS_TIME_SPAN = 0.5F;

TEST_P(ShippedLevelTest, PassesTheStructuralAndAudioChecksOfEverySection)
{
    Testing::LevelAudioScene scene(TAVRINE_CONTENT_DIR);
    Engine::ResourceManager& resources = scene.Headless().Context().resources;
    LevelAssetLoader::RegisterAssetTypes(resources);
    const std::shared_ptr<const LevelDefinition> level =
        LevelLoader::LoadLevel(resources, &GetParam(), GameDifficulty::Easy);
    ASSERT_NE(level, nullptr);
    ASSERT_NO_THROW(level->Validate());

    std::vector<std::string> tracks;
    for (const auto& section : level->levelSections)
    {
        section->CollectTracks(tracks);
    }
    tracks.push_back(level->postTrackResource);
    for (const std::string& track : tracks)
    {
        scene.LoadClip(track);
    }
    scene.Timing().appearanceRatio = STRICTEST_APPEARANCE_RATIO;
    scene.Timing().disappearanceRatio = STRICTEST_DISAPPEARANCE_RATIO;
    scene.Timing().noteFocusTimeSpan = WIDEST_NOTE_FOCUS_TIME_SPAN;
    scene.Validator().Initialize(&scene.AudioManager(), level);
    for (int s = 0; s < static_cast<int>(level->levelSections.size()); ++s)
    {
        try
        {
            scene.Validator().Validate(s);
        }
        catch (const LevelValidationException& failure)
        {
            ADD_FAILURE() << "section " << s << ": " << failure.what();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedLevelTest, testing::ValuesIn(LevelCatalogue::CreateLevels()),
                         [](const testing::TestParamInfo<LevelInfo>& info)
                         { return info.param.ResourceName(); });

} // namespace
} // namespace Korvale::Tavrine::Game::Level

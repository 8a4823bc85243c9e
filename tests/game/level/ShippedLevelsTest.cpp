// The levels the build generated, read the way the game reads them: the registry initialises over
// every level's specification, with the requirements of the catalogue they were written from.

#include "engine/core/TaskScheduler.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelRegistry.h"
#include "game/level/LevelSpecification.h"
#include "support/HeadlessEngine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace Korvale::Tavrine::Game::Level
{

namespace
{

using General::GameDifficulty;

// The requirements columns of the catalogue the content pipeline wrote the specifications from.
std::vector<LevelSpecification::Requirements> CatalogueRequirements()
{
    // A file that can't be opened gives an empty list, which the test then notices when it
    // compares the list's size with the registry's count.
    std::ifstream file(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/catalogue.txt");
    std::vector<LevelSpecification::Requirements> requirements;
    std::string line;
    while (std::getline(file, line))
    {
        // Cuts off a trailing comment. Without a '#', find returns npos and substr keeps the whole
        // line.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string number, type, id, pack, resource;
        LevelSpecification::Requirements entry;
        // An entry counts only when five words and three numbers can be read, so blank and comment
        // lines drop out.
        if (words >> number >> type >> id >> pack >> resource >> entry.starsCount >> entry.badgesCount >>
            entry.diamondsCount)
        {
            requirements.push_back(entry);
        }
    }
    return requirements;
}

// The coroutine works on the caller's variables by reference, so they must outlive it. A failure
// is stored for the test to report.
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
    // Set after success and failure alike; otherwise a failed load would only show up as a
    // timeout.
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
    // The cap turns a load that never ends into a failed assertion instead of a hang.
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
    // Loading takes exactly one frame per level, so a catalogue of more than 100 levels would also
    // need a higher cap above.
    EXPECT_EQ(frames, registry.LevelsCount());

    const auto requirements = CatalogueRequirements();
    // Asserted because the loop indexes both lists with the same i, which also demands that the
    // registry keeps the catalogue's order.
    ASSERT_EQ(static_cast<std::size_t>(registry.LevelsCount()), requirements.size());
    for (int i = 0; i < registry.LevelsCount(); ++i)
    {
        SCOPED_TRACE(registry.GetLevelInfo(i).ResourceName());
        const LevelSpecification::Requirements& required = *registry.GetLevelSpecification(i).requirements;
        EXPECT_EQ(required.starsCount, requirements[static_cast<std::size_t>(i)].starsCount);
        EXPECT_EQ(required.badgesCount, requirements[static_cast<std::size_t>(i)].badgesCount);
        EXPECT_EQ(required.diamondsCount, requirements[static_cast<std::size_t>(i)].diamondsCount);
        // Looking a level up by its identifier has to lead back to its own index, which a
        // duplicate identifier would break.
        EXPECT_EQ(registry.GetLevelIndex(registry.GetLevelInfo(i).Id()), i);
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level

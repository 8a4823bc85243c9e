#include "game/level/LevelLoader.h"

#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"
#include "library/utils/Exceptions.h"
#include "support/CapturingLogSink.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using General::GameDifficulty;
using Library::Utils::ArgumentNullException;
using Library::Utils::InvalidOperationException;

constexpr const char* TUTORIAL_ID = "68269EFC-B8C5-4095-8D4B-1F76B9508078";

class LevelLoaderTest : public testing::Test
{
protected:
    LevelLoaderTest()
        : resources(std::string(TAVRINE_TEST_FIXTURES_DIR) + "/catalogue", mainThread, log)
    {
        LevelAssetLoader::RegisterAssetTypes(resources);
    }

    template <class Failure, class Action> std::string FailureOf(Action action)
    {
        try
        {
            action();
        }
        catch (const Failure& failure)
        {
            return failure.what();
        }
        return "(no failure)";
    }

    const LevelInfo tutorial{0, TUTORIAL_ID, "tutorial", "basic", LevelInfo::LevelType::Tutorial};
    Korvale::Testing::CapturingLogSink log;
    Engine::MainThreadQueue mainThread;
    Engine::ResourceManager resources;
};

TEST_F(LevelLoaderTest, BuildsThePathsOfALevelsDefinitionsAndSpecification)
{
    EXPECT_EQ(LevelLoader::GetLevelPath(tutorial, GameDifficulty::Easy),
              "Levels/basic/tutorial/easy/tutorial");
    EXPECT_EQ(LevelLoader::GetLevelPath(tutorial, GameDifficulty::Normal),
              "Levels/basic/tutorial/normal/tutorial");
    EXPECT_EQ(LevelLoader::GetLevelPath(tutorial, GameDifficulty::Hard),
              "Levels/basic/tutorial/hard/tutorial");
    EXPECT_EQ(LevelLoader::GetLevelSpecificationPath(tutorial), "Levels/basic/tutorial/tutorial_spec");
    const LevelInfo other{12, "0D3A6A5E-3E7B-4C1F-9A34-5B2D1C0E9F87", "dunes", "desert"};
    EXPECT_EQ(LevelLoader::GetLevelPath(other, GameDifficulty::Normal), "Levels/desert/dunes/normal/dunes");
    EXPECT_EQ(LevelLoader::GetLevelSpecificationPath(other), "Levels/desert/dunes/dunes_spec");
}

TEST_F(LevelLoaderTest, LoadsTheDefinitionOfTheDifficultyAsked)
{
    const auto level = LevelLoader::LoadLevel(resources, &tutorial, GameDifficulty::Hard);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->postTrackResource, "Levels/basic/tutorial/hard/post");
}

TEST_F(LevelLoaderTest, LoadsTheSpecification)
{
    const auto specification = LevelLoader::LoadLevelSpecification(resources, &tutorial);
    ASSERT_NE(specification, nullptr);
    ASSERT_TRUE(specification->audioConfig.has_value());
    EXPECT_EQ(specification->audioConfig->demoTrackLoopRes, "Levels/basic/demo");
}

TEST_F(LevelLoaderTest, NamesTheLevelsIdWhenItsAssetIsMissing)
{
    EXPECT_EQ(FailureOf<InvalidOperationException>(
                  [this] { (void)LevelLoader::LoadLevel(resources, &tutorial, GameDifficulty::Easy); }),
              std::string("Unable to load the level ") + TUTORIAL_ID + ".");
    const LevelInfo missing{3, "A1B2C3D4-0000-4000-8000-000000000003", "missing", "basic"};
    EXPECT_EQ(FailureOf<InvalidOperationException>(
                  [&] { (void)LevelLoader::LoadLevelSpecification(resources, &missing); }),
              "Unable to load the level specification for A1B2C3D4-0000-4000-8000-000000000003.");
}

TEST_F(LevelLoaderTest, RefusesAMissingLevelInfo)
{
    try
    {
        (void)LevelLoader::LoadLevel(resources, nullptr, GameDifficulty::Easy);
        ADD_FAILURE() << "loaded without a level";
    }
    catch (const ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "levelInfo");
    }
    try
    {
        (void)LevelLoader::LoadLevelSpecification(resources, nullptr);
        ADD_FAILURE() << "loaded without a level";
    }
    catch (const ArgumentNullException& failure)
    {
        EXPECT_EQ(failure.ParamName(), "levelInfo");
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level

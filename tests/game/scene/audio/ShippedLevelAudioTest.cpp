// Every level the build generated, with its real clips loaded by the game's audio manager: it loads
// through the level loader, passes its structural checks and the audio checks of every section.

#include "common/stats/StatsCollector.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelValidator.h"
#include "game/scene/audio/EngineGameAudioManager.h"
#include "library/analytics/DisabledAnalyticsTracker.h"
#include "library/logging/DisabledLogger.h"
#include "support/HeadlessEngine.h"
#include "tests/game/level/LevelAudioScene.h"

#include <gtest/gtest.h>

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

// The game audio manager over the shipped content, beside the planet's staff timing and the level
// validator.
class ShippedLevelAudioScene
{
public:
    ShippedLevelAudioScene()
        : engine(TAVRINE_CONTENT_DIR)
        , scene(engine.OpenScene("ShippedLevelAudioScene", [](Engine::Scene&) {}))
    {
        audioManager = &scene.CreateObject("Audio").AddComponent<Scene::Audio::EngineGameAudioManager>(
            engine.Host().Audio(), engine.Context().resources,
            Scene::Audio::EngineGameAudioManager::Settings{}, logger, analytics, stats);
        Engine::SceneObject& planet = scene.CreateObject("Planet");
        timing = &planet.AddComponent<Testing::StaffTiming>();
        validator = &planet.AddComponent<LevelValidator>();
    }

    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    const Scene::Audio::EngineGameAudioManager& AudioManager() const { return *audioManager; }
    Testing::StaffTiming& Timing() { return *timing; }
    LevelValidator& Validator() { return *validator; }

    void LoadClip(const std::string& path)
    {
        if (!audioManager->IsLoaded(path))
        {
            audioManager->LoadAudioClip(path);
        }
    }

private:
    Library::Logging::DisabledLogger logger;
    Library::Analytics::DisabledAnalyticsTracker analytics;
    Common::Stats::StatsCollector stats;
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    Scene::Audio::EngineGameAudioManager* audioManager = nullptr;
    Testing::StaffTiming* timing = nullptr;
    LevelValidator* validator = nullptr;
};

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
    ShippedLevelAudioScene scene;
    Engine::ResourceManager& resources = scene.Headless().Context().resources;
    LevelAssetLoader::RegisterAssetTypes(resources);
    const std::shared_ptr<const LevelDefinition> level =
        LevelLoader::LoadLevel(resources, &GetParam(), GameDifficulty::Easy);
    ASSERT_NE(level, nullptr);
    ASSERT_NO_THROW(level->Validate());

    std::vector<std::string_view> tracks;
    for (const auto& section : level->levelSections)
    {
        section->CollectTracks(tracks);
    }
    tracks.push_back(level->postTrackResource);
    for (const std::string_view track : tracks)
    {
        scene.LoadClip(std::string(track));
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

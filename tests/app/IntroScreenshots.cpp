// Screenshots of the screens before a game, drawn by the real renderer in a hidden window: the
// tutorial's intro while its video plays, and the help panel of each harder mode on the first level.
// Each picture is read back and probed: the video's middle shows the game, each help screen the
// level's backdrop.
//   intro_screenshots WIDTH HEIGHT CONTENT_DIR OUT_DIR
// Prints one line per shot and exits with 0 when all of them pass.

#include "app/GameScenes.h"
#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/host/HiddenWindowEngine.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/videomodule/VideoModuleLoader.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/level/LevelSpecification.h"

#include <SDL.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

using namespace Korvale;
using Tavrine::Game::General::GameMode;

// The intro screen's own background, around the video.
constexpr Engine::Color INTRO_BACKDROP{0.05F, 0.06F, 0.12F, 1};

float Distance(Engine::Color a, Engine::Color b)
{
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

class IntroShots
{
public:
    IntroShots(int width, int height, const std::filesystem::path& contentRoot, std::filesystem::path out)
        : content(contentRoot)
        , outDirectory(std::move(out))
    {
        std::string reason;
        engine =
            Engine::HiddenWindowEngine::Open({width, height, 96.0F, content, outDirectory / "data"}, reason);
        if (!engine)
        {
            throw std::runtime_error(reason);
        }
        Tavrine::Common::Services::Options serviceOptions;
        serviceOptions.developmentMode = true;
        services = std::make_unique<Tavrine::Common::Services>(Host().Context(), std::move(serviceOptions));
        services->VerifyInitialization();
        videoModule = std::make_unique<Engine::VideoModuleLoader>(
            TAVRINE_VIDEO_MODULE_PATH, Host().Context().resources, Host().Context().audio.SampleRate());
        Tavrine::App::RegisterGameScenes(Host().Scenes(), *services, {}, {videoModule.get(), true});
    }
    ~IntroShots()
    {
        Host().Scenes().CloseActiveScene();
        services.reset();
    }
    IntroShots(const IntroShots&) = delete;
    IntroShots& operator=(const IntroShots&) = delete;

    // The video at 2.5 s (the hand touching the right half), 7.2 s (the diamond) and 9.6 s (a long
    // note held).
    bool Intro()
    {
        Open("TutorialIntroScene", 0);
        bool passed = true;
        int frame = 0;
        for (const auto& [at, name] :
             {std::pair{150, "intro.png"}, {432, "intro-diamond.png"}, {576, "intro-long-note.png"}})
        {
            Run(at - frame);
            frame = at + 1;
            passed = Take(name,
                          [](const Engine::Texture& shot)
                          {
                              // The video's middle shows the game, not the screen's backdrop.
                              const Engine::Color middle = shot.GetPixel(shot.Width() / 2, shot.Height() / 2);
                              return Distance(middle, INTRO_BACKDROP) > 0.05F;
                          }) &&
                     passed;
        }
        Host().Scenes().CloseActiveScene();
        return passed;
    }

    bool Help(GameMode mode, const char* file)
    {
        const auto& registry = services->LevelRegistry();
        const Tavrine::Game::Level::LevelInfo* level = nullptr;
        for (int i = 0; i < registry.LevelsCount(); ++i)
        {
            if (registry.GetLevelInfo(i).ResourceName() == "dawnfield")
            {
                level = &registry.GetLevelInfo(i);
            }
        }
        services->GameCharacteristic().SetupGame(level, Tavrine::Game::General::GameDifficulty::Easy, mode);
        Open("HelpScene", 5);
        const Engine::Color backdrop =
            registry.GetLevelSpecificationById(level->Id())->appearanceConfig.panelColor;
        return Take(file,
                    [backdrop](const Engine::Texture& shot) { // The backdrop is shaded from top to bottom;
                                                              // its middle is near the level's panel colour.
                        return Distance(shot.GetPixel(2, shot.Height() / 2), backdrop) < 0.25F;
                    });
    }

private:
    Engine::EngineHost& Host() const { return engine->Host(); }

    void Open(const char* scene, int frames)
    {
        Host().Scenes().LoadSceneAsync(scene);
        Host().Scenes().ApplyPendingChanges();
        Run(frames);
    }

    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i)
        {
            engine->RunFrame(1.0 / 60.0);
        }
    }

    template <class Check> bool Take(const char* name, Check check)
    {
        const std::filesystem::path file = outDirectory / name;
        Host().Renderer().RequestScreenshot(file);
        engine->RunFrame(1.0 / 60.0);
        const auto result = Host().Renderer().TakeScreenshotResult();
        if (!result || !result->succeeded)
        {
            std::printf("FAIL %s: no screenshot\n", name);
            return false;
        }
        std::string bytes;
        {
            std::FILE* png = std::fopen(file.c_str(), "rb");
            char buffer[65536];
            for (std::size_t read = 0;
                 png != nullptr && (read = std::fread(buffer, 1, sizeof buffer, png)) > 0;)
            {
                bytes.append(buffer, read);
            }
            if (png != nullptr)
            {
                std::fclose(png);
            }
        }
        const bool passed = check(*Engine::Texture::Decode(bytes));
        std::printf("%s %s\n", passed ? "ok" : "FAIL", name);
        return passed;
    }

    std::filesystem::path content;
    std::filesystem::path outDirectory;
    std::unique_ptr<Engine::HiddenWindowEngine> engine;
    std::unique_ptr<Tavrine::Common::Services> services;
    std::unique_ptr<Engine::VideoModuleLoader> videoModule;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
    {
        std::fprintf(stderr, "usage: intro_screenshots WIDTH HEIGHT CONTENT_DIR OUT_DIR\n");
        return 2;
    }
    IntroShots shots(std::atoi(argv[1]), std::atoi(argv[2]), argv[3], argv[4]);
    bool passed = shots.Intro();
    passed = shots.Help(GameMode::NotSustained, "help-strict.png") && passed;
    passed = shots.Help(GameMode::BlindNotSustained, "help-blind.png") && passed;
    passed = shots.Help(GameMode::Perfect, "help-perfect.png") && passed;
    return passed ? 0 : 1;
}

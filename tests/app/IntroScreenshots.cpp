// Screenshots of the screens before a game, drawn by the real renderer in a hidden window: the
// tutorial's intro while a video plays (a clip the probe writes in the intro's place for the run,
// colour bars that move), and the help panel of each harder mode on the first level. Each picture is
// read back and probed: the video's middle shows the clip, each help screen the level's backdrop.
//   intro_screenshots WIDTH HEIGHT CONTENT_DIR OUT_DIR
// Prints one line per shot and exits with 0 when all of them pass.

#include "app/GameScenes.h"
#include "common/Services.h"
#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/FrameClock.h"
#include "engine/core/HeadlessEngineSettings.h"
#include "engine/core/LogSink.h"
#include "engine/host/EngineHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/SdlGlWindow.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/VideoFileWriter.h"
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

constexpr int CLIP_WIDTH = 540;
constexpr int CLIP_HEIGHT = 960;
// Red over the middle of every picture.
constexpr Engine::Color CLIP_MIDDLE{0.9F, 0.2F, 0.2F, 1};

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
        Engine::WindowOptions windowOptions;
        windowOptions.width = width;
        windowOptions.height = height;
        windowOptions.hidden = true;
        windowOptions.verticalSync = false;
        std::string reason;
        window = Engine::SdlGlWindow::Open(windowOptions, reason);
        if (!window)
        {
            throw std::runtime_error(reason);
        }
        Engine::EngineBackends backends;
        auto manualTime = std::make_unique<Engine::ManualTimeSource>();
        time = manualTime.get();
        backends.time = std::move(manualTime);
        backends.settings = std::make_unique<Engine::HeadlessEngineSettings>(outDirectory / "data");
        auto scripted = std::make_unique<Engine::ScriptedInput>();
        scripted->SetScreen({static_cast<float>(width), static_cast<float>(height)}, 96.0F);
        backends.input = std::move(scripted);
        backends.renderer = std::make_unique<Engine::GlRenderer>(*window);
        backends.audio = std::make_unique<Engine::OfflineAudioDevice>(
            Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE, time);
        host = std::make_unique<Engine::EngineHost>(std::move(backends), content, log);
        Tavrine::Common::Services::Options serviceOptions;
        serviceOptions.developmentMode = true;
        services = std::make_unique<Tavrine::Common::Services>(host->Context(), std::move(serviceOptions));
        services->VerifyInitialization();
        videoModule = std::make_unique<Engine::VideoModuleLoader>(
            TAVRINE_VIDEO_MODULE_PATH, host->Context().resources, host->Context().audio.SampleRate());
        Tavrine::App::RegisterGameScenes(host->Scenes(), *services, {}, {videoModule.get(), true});
    }
    ~IntroShots()
    {
        host->Scenes().CloseActiveScene();
        services.reset();
    }
    IntroShots(const IntroShots&) = delete;
    IntroShots& operator=(const IntroShots&) = delete;

    bool Intro()
    {
        const std::filesystem::path clip = content / "Intro" / "intro.webm";
        const bool ownClip = !std::filesystem::exists(clip);
        if (ownClip && !WriteClip(clip))
        {
            return false;
        }
        Open("TutorialIntroScene", 45);
        const bool passed =
            Take("intro.png",
                 [this](const Engine::Texture& shot)
                 {
                     return Distance(shot.GetPixel(shot.Width() / 2, shot.Height() / 2 + shot.Height() / 20),
                                     CLIP_MIDDLE) < 0.2F;
                 });
        host->Scenes().CloseActiveScene();
        if (ownClip)
        {
            std::filesystem::remove(clip);
        }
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
    static bool WriteClip(const std::filesystem::path& file)
    {
        std::filesystem::create_directories(file.parent_path());
        Engine::VideoFileSettings settings;
        settings.width = CLIP_WIDTH;
        settings.height = CLIP_HEIGHT;
        std::string reason;
        auto writer = Engine::VideoFileWriter::Create(file, settings, reason);
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(CLIP_WIDTH * CLIP_HEIGHT * 4));
        for (int frame = 0; writer && frame < 90; ++frame)
        {
            for (int y = 0; y < CLIP_HEIGHT; ++y)
            {
                for (int x = 0; x < CLIP_WIDTH; ++x)
                {
                    const bool middle = std::abs(y - CLIP_HEIGHT / 2) < CLIP_HEIGHT / 6;
                    const int band = ((x + frame * 6) / 60) % 3;
                    const Engine::Color color =
                        middle ? CLIP_MIDDLE
                               : Engine::Color{band == 0 ? 0.2F : 0.1F, band == 1 ? 0.6F : 0.2F,
                                               band == 2 ? 0.8F : 0.3F, 1};
                    std::uint8_t* pixel = &pixels[static_cast<std::size_t>((y * CLIP_WIDTH + x) * 4)];
                    pixel[0] = static_cast<std::uint8_t>(color.r * 255);
                    pixel[1] = static_cast<std::uint8_t>(color.g * 255);
                    pixel[2] = static_cast<std::uint8_t>(color.b * 255);
                    pixel[3] = 255;
                }
            }
            if (!writer->AddPicture(pixels, reason))
            {
                writer.reset();
            }
        }
        if (!writer || !writer->Finish(reason))
        {
            std::printf("FAIL intro clip: %s\n", reason.c_str());
            return false;
        }
        return true;
    }

    void Open(const char* scene, int frames)
    {
        host->Scenes().LoadSceneAsync(scene);
        host->Scenes().ApplyPendingChanges();
        for (int i = 0; i < frames; ++i)
        {
            time->Step(1.0 / 60.0);
            host->RunFrame();
        }
    }

    template <class Check> bool Take(const char* name, Check check)
    {
        const std::filesystem::path file = outDirectory / name;
        host->Renderer().RequestScreenshot(file);
        time->Step(1.0 / 60.0);
        host->RunFrame();
        const auto result = host->Renderer().TakeScreenshotResult();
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
    Engine::StderrLogSink log;
    std::unique_ptr<Engine::SdlGlWindow> window;
    Engine::ManualTimeSource* time = nullptr;
    std::unique_ptr<Engine::EngineHost> host;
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

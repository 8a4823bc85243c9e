/*
 * Gives a test one object to build, open and inspect a screen. Construction starts the services
 * and registers the game scene's builder, WriteVideo and WriteJunk put files where the engine's
 * resources find them, and Open makes a screen active. A test then runs frames on the public
 * engine and reads the outcome from Find, ActiveSceneName, the counters and the tracker. Members
 * are declared in the order in which they depend on one another.
 */
#pragma once

// The two screens before a game on the headless engine over the shipped content, with the
// application's services, a recording analytics tracker and a stand-in for the game scene that counts
// how often it was opened. Small videos for the intro are written by the rig into a folder of the
// content of its own, removed with it.

#include "common/Services.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/VideoFileWriter.h"
#include "engine/videomodule/VideoModuleLoader.h"
#include "support/HeadlessEngine.h"
#include "support/RecordingAnalytics.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace Korvale::Tavrine::TutorialIntro::Testing
{

class IntroRig
{
public:
    static constexpr const char* GAME_SCENE_NAME = "GameScene";

    // Must run inside a test, because the folder name takes the current test's name. The process
    // id in it keeps test processes running side by side out of each other's files.
    IntroRig()
        : engine(TAVRINE_CONTENT_DIR)
        , services(engine.Context(), ServiceOptions(analytics))
        , videoModule(TAVRINE_VIDEO_MODULE_PATH, engine.Context().resources,
                      engine.Context().audio.SampleRate())
        , videoFolder("IntroTests-" + std::to_string(getpid()) + "-" +
                      ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        services.VerifyInitialization();
        engine.Scenes().RegisterScene(GAME_SCENE_NAME,
                                      [this](Engine::Scene& scene)
                                      {
                                          ++gameScenesOpened;
                                          scene.CreateObject("Game");
                                      });
        engine.Scenes().SetBuildFailureHandler([this](const std::string&, const std::string& message)
                                               { buildFailures.push_back(message); });
    }
    ~IntroRig()
    {
        // The scene's components point at the services and the video module, which are destroyed
        // before the engine, so the scene has to go first.
        engine.Scenes().CloseActiveScene();
        // Removing a folder that was never made does nothing, so tests that write no video need no
        // check.
        std::filesystem::remove_all(std::filesystem::path(TAVRINE_CONTENT_DIR) / videoFolder);
    }
    // The registered builder and the failure handler hold this object's address, so it may not be
    // copied.
    IntroRig(const IntroRig&) = delete;
    IntroRig& operator=(const IntroRig&) = delete;

    // Writes a video of `frames` pictures at 30 a second under the rig's folder and gives its
    // resource path.
    std::string WriteVideo(const std::string& name, int frames)
    {
        const std::filesystem::path folder = std::filesystem::path(TAVRINE_CONTENT_DIR) / videoFolder;
        std::filesystem::create_directories(folder);
        Engine::VideoFileSettings settings;
        settings.width = 32;
        settings.height = 64;
        std::string reason;
        auto writer = Engine::VideoFileWriter::Create(folder / (name + ".webm"), settings, reason);
        EXPECT_TRUE(writer) << reason;
        // Four bytes a pixel: 32 x 64 x 4 = 8192 bytes for one picture.
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(settings.width * settings.height * 4));
        for (int frame = 0; frame < frames && writer; ++frame)
        {
            // Each picture is one flat value, 8 above the one before. A clip of 30 runs from 0 to
            // 232; from picture 32 on the value wraps round to 0.
            std::fill(pixels.begin(), pixels.end(), static_cast<std::uint8_t>(frame * 8));
            EXPECT_TRUE(writer->AddPicture(pixels, reason)) << reason;
        }
        EXPECT_TRUE(writer && writer->Finish(reason)) << reason;
        // The path leaves out ".webm", as resource paths such as "Intro/intro" do.
        return videoFolder + "/" + name;
    }
    // Writes a file that is no video.
    std::string WriteJunk(const std::string& name)
    {
        const std::filesystem::path folder = std::filesystem::path(TAVRINE_CONTENT_DIR) / videoFolder;
        std::filesystem::create_directories(folder);
        std::ofstream(folder / (name + ".webm")) << "not a video at all";
        return videoFolder + "/" + name;
    }

    // Applying the change here makes the scene active before any frame has run, so a caller can
    // use Find straight away.
    void Open(const std::string& name, Engine::SceneManager::SceneBuilder builder)
    {
        engine.Scenes().RegisterScene(name, std::move(builder));
        engine.Scenes().LoadSceneAsync(name);
        engine.Scenes().ApplyPendingChanges();
    }
    std::string ActiveSceneName() const
    {
        const Engine::Scene* scene = engine.Scenes().ActiveScene();
        return scene != nullptr ? scene->Name() : std::string();
    }
    // Null when no scene is active. The component belongs to its scene, so look it up again after
    // another scene opens.
    template <class T> T* Find() const
    {
        Engine::Scene* scene = engine.Scenes().ActiveScene();
        return scene != nullptr ? scene->FindComponent<T>() : nullptr;
    }

    // Mutable because the const lookups reach the scene through it.
    mutable Korvale::Testing::HeadlessEngine engine;
    // Stands ahead of services: its null initialiser runs first and ServiceOptions then fills it
    // in. Declared after services, it would be reset to null.
    Korvale::Testing::RecordingAnalytics* analytics = nullptr;
    Common::Services services;
    Engine::VideoModuleLoader videoModule;
    std::string videoFolder;
    int gameScenesOpened = 0;
    std::vector<std::string> buildFailures;

private:
    static Common::Services::Options ServiceOptions(Korvale::Testing::RecordingAnalytics*& recorder)
    {
        Common::Services::Options options;
        auto tracker = std::make_unique<Korvale::Testing::RecordingAnalytics>();
        // The plain pointer is taken before ownership moves into the options; afterwards the
        // unique_ptr is empty.
        recorder = tracker.get();
        options.analyticsTracker = std::move(tracker);
        options.developmentMode = true;
        return options;
    }
};

} // namespace Korvale::Tavrine::TutorialIntro::Testing

/*
 * Runs the intro screen frame by frame, with a video that plays and with setups in which it
 * cannot. OpenIntro wires the screen by hand from an IntroSetup and starts the controller; the
 * tests then advance time with RunSeconds and read the controller's state, the errors sent to the
 * tracker and the scene that ends up active. The last test goes through the real scene builder and
 * the shipped video instead. Time is counted in frames of 1/60 s, two for each picture of a clip.
 */
#include "engine/audio/AudioSource.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/videomodule/IVideoPlayer.h"
#include "intro/TutorialIntroCanvasController.h"
#include "intro/TutorialIntroSceneBuilder.h"
#include "library/scene/AppStateManager.h"
#include "library/scene/ui/CustomButton.h"
#include "library/scene/ui/ImageButtonController.h"
#include "tests/intro/IntroRig.h"

#include <gtest/gtest.h>
#include <optional>

namespace Korvale::Tavrine::TutorialIntro::Testing
{
namespace
{

using Controller = TutorialIntroCanvasController;

// A texture factory that has no RGBA textures, or cannot make any.
class RefusingTextures final : public IVideoRenderTextureFactory
{
public:
    explicit RefusingTextures(bool rgba)
        : rgbaSupported(rgba)
    {
    }
    bool RgbaSupported() const override { return rgbaSupported; }
    // Reached only when RGBA is said to be supported. The null then leads to the render texture
    // error rather than the RGBA one, so one class serves both failure cases.
    std::shared_ptr<Engine::Texture> Create(int, int) override { return nullptr; }

private:
    bool rgbaSupported;
};

// What varies between the intro screens under test. The pointers are borrowed and must stay valid
// while the screen is open.
struct IntroSetup
{
    std::string videoPath;
    // None: the rig's module.
    std::optional<Engine::VideoModuleLoader*> module;
    IVideoRenderTextureFactory* textures;
    int width;
    int height;
};

// The default size is that of the pictures WriteVideo makes, so a plain setup matches its clip.
IntroSetup MakeSetup(std::string videoPath, std::optional<Engine::VideoModuleLoader*> module = std::nullopt,
                     IVideoRenderTextureFactory* textures = nullptr, int width = 32, int height = 64)
{
    return {std::move(videoPath), module, textures, width, height};
}

class TutorialIntroTest : public ::testing::Test
{
protected:
    // The intro screen wired as its builder does, on the given video.
    void OpenIntro(const IntroSetup& setup)
    {
        // The setup is captured by value because the scene manager keeps the builder, while
        // callers mostly pass a temporary.
        rig.Open(TutorialIntroSceneBuilder::SCENE_NAME,
                 [this, setup](Engine::Scene& scene)
                 {
                     Engine::SceneObject& root = scene.CreateObject("Intro");
                     root.AddComponent<Engine::Canvas>();
                     Controller::Wiring wiring;
                     wiring.services = &rig.services;
                     wiring.panel = &root.CreateChild("Panel").AddComponent<Engine::Image>();
                     Engine::SceneObject& video = root.CreateChild("Video");
                     wiring.introVideoRawImage = &video.AddComponent<Engine::Image>();
                     // Ahead of the controller on the same object, as the shipped screen has it.
                     wiring.videoAudioSource = &root.AddComponent<Engine::AudioSource>(scene.Context().audio);
                     Engine::SceneObject& button = root.CreateChild("Continue");
                     button.AddComponent<Engine::Image>();
                     button.AddComponent<Library::Scene::UI::CustomButton>();
                     wiring.resumeButton = &button.AddComponent<Library::Scene::UI::ImageButtonController>();
                     // Three cases meet here: no value picks the rig's module, a loader is used as
                     // given, and a value that is itself null stays null, which stands for a build
                     // without videos.
                     wiring.videoModule = setup.module.value_or(&rig.videoModule);
                     wiring.renderTextures = setup.textures;
                     wiring.videoRenderTextureWidth = setup.width;
                     wiring.videoRenderTextureHeight = setup.height;
                     wiring.introVideoResPath = setup.videoPath;
                     wiring.waitForDecoder = true;
                     auto& made = root.AddComponent<Controller>(scene.Context(), wiring);
                     scene.SetFrameUpdater(&made);
                     // Started inside the builder, so the video is already loaded, or its failure
                     // reported, when OpenIntro returns.
                     made.Start();
                 });
        // Looked up after each opening, since the controller of an earlier screen went with its
        // scene.
        controller = rig.Find<Controller>();
        ASSERT_NE(controller, nullptr);
    }
    // Adding a half rounds to the nearest frame: 0.05 s gives 3.5, cut to 3 frames. Without it a
    // product just under a whole number would lose a frame.
    void RunSeconds(double seconds) { rig.engine.RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }
    // The request is seen by the frame that follows, so one press takes one frame.
    void PressBack()
    {
        rig.engine.Input().RequestBack();
        rig.engine.RunFrame();
    }
    // Asks for activity in the hierarchy, so a button under a hidden parent does not count as
    // offered.
    bool ContinueOffered() const
    {
        const auto* button = rig.Find<Library::Scene::UI::ImageButtonController>();
        return button != nullptr && button->Owner().IsActiveInHierarchy();
    }

    IntroRig rig;
    Controller* controller = nullptr;
};

TEST_F(TutorialIntroTest, TheVideoPlaysHidesItsFirstPicturesLoopsAfterARestAndContinueOpensTheGame)
{
    // One second of video at 30 pictures a second, on frames of 1/60 s.
    OpenIntro(MakeSetup(rig.WriteVideo("clip", 30)));
    ASSERT_TRUE(controller->VideoLoaded());
    // Three frames are about one and a half pictures, still within the hidden ones; the six frames
    // after them bring the clip to about 0.15 s.
    RunSeconds(0.05);
    EXPECT_FALSE(controller->VideoShown()) << "the first pictures stay hidden";
    EXPECT_TRUE(controller->WasAlreadyPlaying());
    RunSeconds(0.1);
    EXPECT_TRUE(controller->VideoShown());
    EXPECT_GT(controller->Player()->Frame(), Controller::HIDDEN_FIRST_FRAMES);

    // At the end it rests on its first picture for the restart delay, then plays again.
    RunSeconds(0.95);
    // By now 66 frames, or 1.1 s, have passed, so the one-second clip ended about 0.1 s ago. Frame
    // gives -1 while it rests.
    EXPECT_FALSE(controller->Player()->IsPlaying());
    EXPECT_EQ(controller->Player()->Frame(), -1);
    // With 0.1 s of the rest already gone, this stops about 0.1 s short of the restart. The 0.25 s
    // after it ends about 0.15 s into the second run, near picture 4 and well under 10.
    RunSeconds(Controller::VID_RESTART_DELAY - 0.2);
    EXPECT_FALSE(controller->Player()->IsPlaying()) << "too early";
    RunSeconds(0.25);
    EXPECT_TRUE(controller->Player()->IsPlaying());
    EXPECT_LT(controller->Player()->Frame(), 10);

    PressBack();
    PressBack();
    rig.engine.RunFrames(3);
    EXPECT_EQ(rig.ActiveSceneName(), IntroRig::GAME_SCENE_NAME);
    EXPECT_EQ(rig.gameScenesOpened, 1) << "a second back key loads nothing more";
    // Continuing from a video that plays reports nothing, unlike the failure cases further down.
    EXPECT_TRUE(rig.analytics->errors.empty());
}

TEST_F(TutorialIntroTest, ASystemPauseHoldsTheVideoAndTheContinueButton)
{
    OpenIntro(MakeSetup(rig.WriteVideo("clip", 30)));
    RunSeconds(0.3);
    rig.engine.Input().SetWindowState(Engine::WindowState::Unfocused);
    rig.engine.RunFrame();
    // Read after the frame that takes in the lost focus, so the number is the one the pause holds.
    const std::int64_t held = controller->Player()->Frame();
    RunSeconds(0.2);
    EXPECT_TRUE(controller->Player()->IsPaused());
    EXPECT_EQ(controller->Player()->Frame(), held);
    // Called directly, so it is the controller itself that has to refuse, whatever the button or
    // the back key would do.
    controller->HandleContinue();
    rig.engine.RunFrames(2);
    EXPECT_EQ(rig.ActiveSceneName(), TutorialIntroSceneBuilder::SCENE_NAME)
        << "continue is ignored while paused";

    rig.engine.Input().SetWindowState(Engine::WindowState::Focused);
    // The clip was held near picture 9 and 0.2 s adds about 6, short of its end at 30. A restart
    // would show only about picture 6, so a number above the held one proves that it resumed.
    RunSeconds(0.2);
    EXPECT_TRUE(controller->Player()->IsPlaying()) << "it goes on where it was, not from the start";
    EXPECT_GT(controller->Player()->Frame(), held);
}

// The reports are those made by opening alone; the one made on continue is checked separately in
// the loop.
struct FailureCase
{
    const char* name;
    // What the intro reports as it opens.
    std::vector<std::string> reported;
};

TEST_F(TutorialIntroTest, EveryWayTheVideoCannotPlayIsReportedAndTheScreenStillContinues)
{
    // These helpers are wired into the screens by address and have to outlive them. Each round
    // ends by moving on to the game scene.
    RefusingTextures noRgba(false);
    RefusingTextures noTexture(true);
    // The path is absolute, so it is not turned down for being relative; it fails because there is
    // no such file.
    Engine::VideoModuleLoader missingModule("/nonexistent/tavrine-video.so", rig.engine.Context().resources,
                                            48000);
    const std::string video = rig.WriteVideo("clip", 30);
    const std::string junk = rig.WriteJunk("junk");
    // A blank path counts as no video wanted and reports nothing on opening, while each of the
    // other cases reports one text.
    const std::vector<std::pair<FailureCase, IntroSetup>> cases{
        {{"no video set", {}}, MakeSetup("  ")},
        {{"a missing file", {Controller::VIDEO_LOADING_ERROR_TEXT}}, MakeSetup("Intro/none")},
        {{"a file that is no video", {Controller::VIDEO_LOADING_ERROR_TEXT}}, MakeSetup(junk)},
        {{"a build without videos", {Controller::VIDEO_LOADING_ERROR_TEXT}}, MakeSetup(video, nullptr)},
        {{"a module that cannot be opened", {Controller::VIDEO_LOADING_ERROR_TEXT}},
         MakeSetup(video, &missingModule)},
        {{"no RGBA textures", {Controller::RGBA_NOT_AVAILABLE_TEXT}},
         MakeSetup(video, std::nullopt, &noRgba)},
        {{"no texture made", {Controller::RENDER_TEXTURE_ERROR_TEXT}},
         MakeSetup(video, std::nullopt, &noTexture)},
        {{"a texture too large", {Controller::RENDER_TEXTURE_ERROR_TEXT}},
         MakeSetup(video, std::nullopt, nullptr, 32, 100000)},
    };
    for (const auto& [expected, setup] : cases)
    {
        SCOPED_TRACE(expected.name);
        // The rig is shared by the rounds, so what the last one recorded must go before the next
        // screen opens, as opening already reports.
        rig.analytics->errors.clear();
        rig.gameScenesOpened = 0;
        OpenIntro(setup);
        RunSeconds(0.3);
        // Compares the whole list, so a second report of the same failure fails the test too.
        EXPECT_EQ(rig.analytics->errors, expected.reported);
        EXPECT_FALSE(controller->VideoLoaded());
        EXPECT_FALSE(controller->VideoShown());
        EXPECT_TRUE(ContinueOffered());

        PressBack();
        rig.engine.RunFrames(2);
        EXPECT_EQ(rig.gameScenesOpened, 1);
        // Stops before back() is called on an empty list, which would be undefined. For the blank
        // path the report on continue is the only one there is.
        ASSERT_FALSE(rig.analytics->errors.empty());
        EXPECT_EQ(rig.analytics->errors.back(), Controller::NOT_PLAYING_ON_CONTINUE_TEXT);
    }
}

TEST(TutorialIntroScene, TheShippedScreenPlaysTheShippedVideoAndItsButtonContinues)
{
    IntroRig rig;
    rig.Open(TutorialIntroSceneBuilder::SCENE_NAME,
             [&rig](Engine::Scene& scene) {
                 TutorialIntroSceneBuilder::Build(scene, {&rig.services, &rig.videoModule, nullptr, true});
             });
    // A failed build is collected by the rig's handler, so it is shown here with its message
    // before the missing controller is noticed.
    ASSERT_TRUE(rig.buildFailures.empty()) << rig.buildFailures.front();
    // Half a second, long enough to get past the pictures that stay hidden at the start.
    rig.engine.RunFrames(30);
    auto* controller = rig.Find<Controller>();
    ASSERT_NE(controller, nullptr);
    // The content pipeline's video, through the module the game opens.
    EXPECT_TRUE(controller->VideoLoaded());
    EXPECT_TRUE(controller->VideoShown());
    EXPECT_TRUE(rig.analytics->errors.empty());
    // Raises the button's event itself, so the test covers the wiring from button to controller
    // and not the pointer handling.
    rig.Find<Library::Scene::UI::ImageButtonController>()->Clicked().Raise();
    rig.engine.RunFrames(3);
    EXPECT_EQ(rig.ActiveSceneName(), IntroRig::GAME_SCENE_NAME);
}

} // namespace
} // namespace Korvale::Tavrine::TutorialIntro::Testing

#pragma once

// The screen before the tutorial level: plays the intro video in a loop, with a short pause at its
// end, until the player continues (the button or the back key), and then opens the game. Whatever
// keeps the video from playing (no video set, a video or a video module that cannot be loaded, no
// texture to draw it into) is reported and leaves the screen with its continue button alone. The
// first pictures are never shown, so the screen does not flash a half-decoded frame.

#include "engine/core/Task.h"
#include "engine/scene/Scene.h"
#include "intro/VideoRenderTextureFactory.h"
#include "library/scene/ui/CanvasController.h"
#include "library/utils/Event.h"

#include <memory>
#include <string>

namespace Korvale::Engine
{
class AudioSource;
class Image;
class IVideoPlayer;
class IVideoSurface;
class Texture;
class Video;
class VideoModuleLoader;
struct EngineContext;
} // namespace Korvale::Engine

namespace Korvale::Library::Scene::UI
{
class ImageButtonController;
}

namespace Korvale::Tavrine::Common
{
class Services;
}

namespace Korvale::Tavrine::TutorialIntro
{

class TutorialIntroCanvasController final : public Library::Scene::UI::CanvasController,
                                            public Engine::IFrameUpdater
{
public:
    // Seconds the video rests on its first picture before it plays again.
    static constexpr float VID_RESTART_DELAY = 0.4F;
    // A paused video this near its end has ended.
    static constexpr std::int64_t END_FRAMES = 10;
    // Pictures that pass before the video is shown.
    static constexpr std::int64_t HIDDEN_FIRST_FRAMES = 2;
    static constexpr const char* NEXT_SCENE_NAME = "GameScene";

    static constexpr const char* VIDEO_BEFORE_LOADING_TEXT =
        "Intro tutorial video before loading unexpected.";
    static constexpr const char* VIDEO_LOADING_ERROR_TEXT = "Tutorial intro video loading error";
    static constexpr const char* RENDER_TEXTURE_BEFORE_TEXT = "Video render texture creted before.";
    static constexpr const char* RGBA_NOT_AVAILABLE_TEXT = "ARGB render texture format not available.";
    static constexpr const char* RENDER_TEXTURE_ERROR_TEXT = "Unable to create render texture.";
    static constexpr const char* NOT_PLAYING_ON_CONTINUE_TEXT =
        "Intro video not playing on tutorial continue.";

    struct Wiring
    {
        Common::Services* services = nullptr;
        Engine::Image* panel = nullptr;
        Engine::Image* introVideoRawImage = nullptr;
        Library::Scene::UI::ImageButtonController* resumeButton = nullptr;
        Engine::AudioSource* videoAudioSource = nullptr;
        // None: this build plays no videos.
        Engine::VideoModuleLoader* videoModule = nullptr;
        // None: the game's own textures.
        IVideoRenderTextureFactory* renderTextures = nullptr;
        int videoRenderTextureWidth = 0;
        int videoRenderTextureHeight = 0;
        // Empty or blank: no video.
        std::string introVideoResPath;
        // For runs whose time does not follow the wall clock: each frame waits for its picture.
        bool waitForDecoder = false;
    };

    // Missing wiring is an argument-null failure naming it (the video module and the texture
    // factory may be missing).
    // Applies the engine settings and completes the services' start-up when the scene is opened
    // directly.
    TutorialIntroCanvasController(Engine::EngineContext& context, const Wiring& wiring);
    ~TutorialIntroCanvasController() override;
    TutorialIntroCanvasController(const TutorialIntroCanvasController&) = delete;
    TutorialIntroCanvasController& operator=(const TutorialIntroCanvasController&) = delete;

    // Before the first frame: hides the video's image, loads the video and starts it.
    void Start();
    void PerformFrameUpdate() override;
    void HandleContinue();

    bool VideoLoaded() const { return introVideo != nullptr; }
    bool VideoShown() const { return videoShown; }
    bool WasAlreadyPlaying() const { return wasAlreadyPlaying; }
    const Engine::IVideoPlayer* Player() const { return videoPlayer.get(); }
    bool NextSceneRequested() const { return nextSceneRequested; }

private:
    void LoadVideo();
    void CreateRenderTexture();
    void StartPlayback();
    void ReleaseVideo();
    void HandleAppPauseChanged(bool paused);
    Engine::Task RestartAfterDelay();
    Engine::Task LoadNextScene();

    Engine::EngineContext& context;
    Wiring wiring;
    VideoRenderTextureFactory ownRenderTextures;
    Library::Utils::Event<> continueClicked;
    Library::Utils::Event<bool>::Token pauseToken;
    std::shared_ptr<Engine::Texture> videoRenderTexture;
    std::shared_ptr<const Engine::Video> introVideo;
    std::unique_ptr<Engine::IVideoSurface> videoSurface;
    // Declared after the surface it shows on, so it goes first.
    std::unique_ptr<Engine::IVideoPlayer> videoPlayer;
    bool wasAlreadyPlaying = false;
    bool videoShown = false;
    bool pausedBySystem = false;
    bool nextSceneRequested = false;
};

} // namespace Korvale::Tavrine::TutorialIntro

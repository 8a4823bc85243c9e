/*
 * Runs the intro as a chain that a failure can cut short: Start loads the video, makes its texture
 * and begins playback, and a later step that fails releases what the earlier ones took. From then
 * on a null videoPlayer means there is nothing to play, and the frame update, the pause handler
 * and the delayed restart check for it. The frame update reveals the picture, notices the end and
 * starts the restart task. Continuing releases the video, hides the screen's parts and loads the
 * next scene.
 */
#include "intro/TutorialIntroCanvasController.h"

#include "common/EngineInitialization.h"
#include "common/Services.h"
#include "common/audio/AudioHandler.h"
#include "common/ui/MenuAppearance.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/LogSink.h"
#include "engine/input/Input.h"
#include "engine/render/Texture.h"
#include "engine/resources/ResourceManager.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/video/IVideoSurface.h"
#include "engine/video/Video.h"
#include "engine/videomodule/IVideoModule.h"
#include "engine/videomodule/IVideoPlayer.h"
#include "engine/videomodule/VideoModuleLoader.h"
#include "intro/IVideoRenderTextureFactory.h"
#include "library/analytics/IAnalyticsTracker.h"
#include "library/scene/AppStateManager.h"
#include "library/scene/ui/ImageButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "library/utils/Exceptions.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace Korvale::Tavrine::TutorialIntro
{

namespace
{

// Empty text counts as blank too. The characters go in as unsigned char because std::isspace is
// undefined for negative values.
bool Blank(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

} // namespace

TutorialIntroCanvasController::TutorialIntroCanvasController(Engine::EngineContext& engineContext,
                                                             const Wiring& sceneWiring)
    : context(engineContext)
    , wiring(sceneWiring)
{
    using Library::Utils::ExceptionUtils;
    ExceptionUtils::AssertArgumentNotNull(wiring.services, "services");
    ExceptionUtils::AssertArgumentNotNull(wiring.panel, "panel");
    ExceptionUtils::AssertArgumentNotNull(wiring.introVideoRawImage, "introVideoRawImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.resumeButton, "resumeButton");
    ExceptionUtils::AssertArgumentNotNull(wiring.videoAudioSource, "videoAudioSource");
    if (wiring.renderTextures == nullptr)
    {
        // The pointer leads into this very object, which is one reason the controller must not be
        // copied.
        wiring.renderTextures = &ownRenderTextures;
    }
    Common::EngineInitialization::Initialize(context);
    wiring.services->VerifyInitialization();
}

TutorialIntroCanvasController::~TutorialIntroCanvasController()
{
    if (pauseToken != 0)
    {
        // The services outlive the scene, so without this a later pause would call into a
        // destroyed screen.
        wiring.services->AppStateManager().AppPauseChanged().Unsubscribe(pauseToken);
    }
    ReleaseVideo();
}

void TutorialIntroCanvasController::Start()
{
    Common::Audio::AudioHandler::ResetGlobalVolume(context.audio);
    Initialize();
    // Fully transparent rather than inactive: HandleContinue takes an inactive image object to
    // mean that the player has already continued.
    wiring.introVideoRawImage->SetColor({0, 0, 0, 0});
    Common::UI::MenuAppearance::InitializeButton(*wiring.resumeButton, continueClicked);
    continueClicked.Subscribe([this] { HandleContinue(); });
    pauseToken = wiring.services->AppStateManager().AppPauseChanged().Subscribe(
        [this](bool paused) { HandleAppPauseChanged(paused); });

    LoadVideo();
    CreateRenderTexture();
    // Both are needed: a failed texture also drops the video, and a missing video means no texture
    // was made.
    if (introVideo && videoRenderTexture)
    {
        StartPlayback();
    }
}

void TutorialIntroCanvasController::LoadVideo()
{
    if (introVideo)
    {
        throw Library::Utils::InvalidOperationException(VIDEO_BEFORE_LOADING_TEXT);
    }
    // A blank path returns before the module is opened, with neither a log line nor an analytics
    // report.
    if (Blank(wiring.introVideoResPath))
    {
        return;
    }
    // This text stands when there is no module loader; otherwise Open receives it by reference and
    // can replace it with its own reason.
    std::string reason = "this build plays no videos";
    Engine::IVideoModule* module = wiring.videoModule != nullptr ? wiring.videoModule->Open(reason) : nullptr;
    if (module != nullptr)
    {
        // The resources say why a file gives no video.
        introVideo = context.resources.Load<Engine::Video>(wiring.introVideoResPath);
    }
    else
    {
        context.log.Write(Engine::LogLevel::Error, "The intro video cannot be played: " + reason);
    }
    if (!introVideo)
    {
        wiring.services->AnalyticsTracker().ReportArbitraryError(VIDEO_LOADING_ERROR_TEXT);
    }
}

void TutorialIntroCanvasController::CreateRenderTexture()
{
    if (!introVideo)
    {
        return;
    }
    if (videoRenderTexture)
    {
        throw Library::Utils::InvalidOperationException(RENDER_TEXTURE_BEFORE_TEXT);
    }
    Library::Analytics::IAnalyticsTracker& analytics = wiring.services->AnalyticsTracker();
    if (!wiring.renderTextures->RgbaSupported())
    {
        analytics.ReportArbitraryError(RGBA_NOT_AVAILABLE_TEXT);
        // Clearing introVideo here is what makes Start skip the playback.
        ReleaseVideo();
        return;
    }
    videoRenderTexture =
        wiring.renderTextures->Create(wiring.videoRenderTextureWidth, wiring.videoRenderTextureHeight);
    if (!videoRenderTexture)
    {
        analytics.ReportArbitraryError(RENDER_TEXTURE_ERROR_TEXT);
        ReleaseVideo();
    }
}

void TutorialIntroCanvasController::StartPlayback()
{
    std::string reason;
    // LoadVideo sets introVideo only after the loader gave a module, so videoModule is not null
    // here.
    Engine::IVideoModule& module = *wiring.videoModule->Open(reason);
    try
    {
        videoSurface = module.CreateTextureSurface(videoRenderTexture);
        videoPlayer = module.CreatePlayer(context.audio);
        videoPlayer->Open(introVideo, *videoSurface);
    }
    catch (const std::exception& failure)
    {
        context.log.Write(Engine::LogLevel::Error, "The intro video '" + wiring.introVideoResPath +
                                                       "' cannot be played: " + failure.what());
        wiring.services->AnalyticsTracker().ReportArbitraryError(VIDEO_LOADING_ERROR_TEXT);
        // The failure may come after the surface or the player was made; ReleaseVideo copes with
        // either being null.
        ReleaseVideo();
        return;
    }
    // The screen restarts it itself, after a rest on its first picture.
    videoPlayer->SetLooping(false);
    videoPlayer->SetAudioOutput(wiring.videoAudioSource);
    wiring.introVideoRawImage->SetTexture(videoRenderTexture);
    videoPlayer->Play();
}

void TutorialIntroCanvasController::PerformFrameUpdate()
{
    // Handled before the player is checked, because the back key must work without a video and
    // continuing resets videoPlayer.
    if (context.input.BackRequested())
    {
        HandleContinue();
    }
    if (!videoPlayer)
    {
        return;
    }
    if (wiring.waitForDecoder)
    {
        videoPlayer->WaitForDecoder();
    }
    videoPlayer->PerformUpdate();
    // With two hidden pictures the image turns opaque once Frame() reaches 3, and it stays so
    // through later restarts.
    if (!videoShown && videoPlayer->Frame() > HIDDEN_FIRST_FRAMES)
    {
        wiring.introVideoRawImage->SetColor({1, 1, 1, 1});
        videoShown = true;
    }
    // Until the player has been seen playing once, the end check below is skipped, so a player
    // still starting up is not taken for one that has finished.
    if (!wasAlreadyPlaying)
    {
        wasAlreadyPlaying = videoPlayer->IsPlaying();
        return;
    }
    const bool appPaused = wiring.services->AppStateManager().IsAppPaused();
    // A finished video shows as paused close to its last frame: with 300 frames, paused at frame
    // 290 or later counts as the end. The app's own pause is excluded, since it can also stop the
    // video there.
    if (!appPaused && videoPlayer->IsPaused() &&
        videoPlayer->Frame() >= videoPlayer->FrameCount() - END_FRAMES)
    {
        videoPlayer->Stop();
        Owner().StartTask(RestartAfterDelay());
    }
}

Engine::Task TutorialIntroCanvasController::RestartAfterDelay()
{
    co_await Engine::WaitForSeconds{VID_RESTART_DELAY};
    // Both are checked again after the wait, during which the player may have continued, which
    // resets videoPlayer, or the app may have been paused.
    if (!wiring.services->AppStateManager().IsAppPaused() && videoPlayer)
    {
        videoPlayer->Play();
    }
}

void TutorialIntroCanvasController::HandleAppPauseChanged(bool paused)
{
    if (!videoPlayer)
    {
        return;
    }
    // The video holds while the game is in the background and goes on where it was.
    if (paused && videoPlayer->IsPlaying())
    {
        videoPlayer->Pause();
        // Set only when a playing video was halted here, so returning to the app does not start
        // one that was resting between two rounds.
        pausedBySystem = true;
    }
    else if (!paused && pausedBySystem)
    {
        pausedBySystem = false;
        videoPlayer->Play();
    }
}

void TutorialIntroCanvasController::HandleContinue()
{
    // The image object's active flag doubles as the mark that the screen was left: it is cleared
    // below, so a second press or back key does nothing and the next scene is requested once.
    if (wiring.services->AppStateManager().IsAppPaused() ||
        !wiring.introVideoRawImage->Owner().IsActiveSelf())
    {
        return;
    }
    if (!wasAlreadyPlaying)
    {
        wiring.services->AnalyticsTracker().ReportArbitraryError(NOT_PLAYING_ON_CONTINUE_TEXT);
    }
    ReleaseVideo();
    wiring.introVideoRawImage->SetTexture(nullptr);
    wiring.introVideoRawImage->Owner().SetActive(false);
    wiring.panel->Owner().SetActive(false);
    wiring.resumeButton->Owner().SetActive(false);
    // The task runs on the controller's own object, which stays active while the parts above are
    // switched off.
    Owner().StartTask(LoadNextScene());
}

// Works from any stage of loading and may be called again, as the destructor does after
// HandleContinue, since each part is checked or simply reset. The player is stopped, closed and
// destroyed before the surface it draws on.
void TutorialIntroCanvasController::ReleaseVideo()
{
    if (videoPlayer)
    {
        videoPlayer->Stop();
        videoPlayer->Close();
    }
    videoPlayer.reset();
    videoSurface.reset();
    if (introVideo)
    {
        // introVideo also records that the load succeeded, so the path is released once for that
        // load, after this reference is dropped.
        introVideo.reset();
        context.resources.Release(wiring.introVideoResPath);
    }
    videoRenderTexture.reset();
}

Engine::Task TutorialIntroCanvasController::LoadNextScene()
{
    nextSceneRequested = true;
    const auto load = context.scenes.LoadSceneAsync(NEXT_SCENE_NAME);
    // Polling once per frame keeps the load handle alive in the task until the scene is ready.
    while (!load->IsDone())
    {
        co_await Engine::NextFrame{};
    }
}

} // namespace Korvale::Tavrine::TutorialIntro

/*
 * Plays the tutorial level in a hidden window, in steps of 1/30 second, and writes a PNG for each
 * frame that may be used. A hook given to the game scene hands back the tutorial controller, whose
 * pause state decides which pictures are kept: the latest frames before the first break, then one
 * stretch for each kind of break. The sound of the unpaused frames is gathered alongside. Once all
 * four kinds are in, the pictures are read back from disk and passed to the video writer with
 * equal slices of that sound.
 */
#include "tools/introvideo/IntroVideoRecorder.h"

#include "app/GameScenes.h"
#include "common/Services.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/host/HiddenWindowEngine.h"
#include "engine/render/Texture.h"
#include "engine/scene/SceneManager.h"
#include "engine/video/VideoFileWriter.h"
#include "game/general/GameCharacteristic.h"
#include "game/level/ILevelRegistry.h"
#include "game/level/LevelInfo.h"
#include "game/scene/autoplay/AutoplayControls.h"
#include "game/scene/game/ITutorialController.h"
#include "tools/introvideo/PresenterControls.h"

#include <array>
#include <deque>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

namespace Korvale::Tavrine::Tools::IntroVideo
{

namespace
{

// The values index `recorded` in Record, so they must run from 0 without gaps, and BREAK_KINDS
// must match their number; it also stands for "no break".
enum class Break
{
    Right,
    Left,
    Diamond,
    LongNote,
};
constexpr std::size_t BREAK_KINDS = 4;

// The diamond and the long note are asked about first, so they win should IsPausedOnNote hold for
// them as well. An empty result means that no recording starts on this pause.
std::optional<Break> KindOf(const Tavrine::Game::Scene::Game::ITutorialController& tutorial)
{
    if (tutorial.IsPausedOnGem())
    {
        return Break::Diamond;
    }
    if (tutorial.IsPausedOnLongNote())
    {
        return Break::LongNote;
    }
    if (tutorial.IsPausedOnNote())
    {
        return tutorial.IsPausedOnLeftNote() ? Break::Left : Break::Right;
    }
    // The power note's break ends by itself and shows no touch.
    return std::nullopt;
}

std::string ReadFile(const std::filesystem::path& file)
{
    // Binary mode keeps the PNG bytes as they are on disk.
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

} // namespace

IntroVideoRecorder::IntroVideoRecorder(std::filesystem::path contentRoot, std::filesystem::path workDirectory)
    : content(std::move(contentRoot))
    , work(std::move(workDirectory))
{
}

bool IntroVideoRecorder::Record(const std::filesystem::path& file, std::string& reason)
{
    std::filesystem::create_directories(work);
    const auto engine =
        Engine::HiddenWindowEngine::Open({WIDTH, HEIGHT, 160.0F, content, work / "data"}, reason);
    if (!engine)
    {
        return false;
    }
    Engine::EngineHost& host = engine->Host();
    Engine::OfflineAudioDevice& audio = engine->Audio();
    // Switched on before the first frame runs, because the frame that starts the game is played
    // ahead of the loop and its sound belongs to the music.
    audio.SetRecording(true);

    Common::Services::Options serviceOptions;
    serviceOptions.developmentMode = true;
    Common::Services services(host.Context(), std::move(serviceOptions));
    services.VerifyInitialization();
    const Tavrine::Game::Scene::Game::ITutorialController* tutorial = nullptr;
    Tavrine::Game::Scene::GameSceneBuilder::Options gameOptions;
    gameOptions.seed = 1;
    // The hook captures the local `tutorial` by reference and fills it when the game asks for its
    // controls. With no tutorial shown, the plain player is returned and `tutorial` stays null,
    // which ends the recording after the first frame.
    gameOptions.additionalControls = [&tutorial](Tavrine::Game::Controls::IGameControlHandler& handler,
                                                 const Tavrine::Game::Scene::Planet::PlanetController& planet,
                                                 const Tavrine::Game::Scene::Game::ITutorialController* shown)
        -> std::unique_ptr<Tavrine::Game::Controls::IGameControls>
    {
        tutorial = shown;
        auto player = std::make_unique<Tavrine::Game::Scene::Autoplay::AutoplayControls>(
            planet, handler, 0.0, Tavrine::Game::Scene::Autoplay::AutoplayControls::MissRule{}, shown);
        if (shown == nullptr)
        {
            return player;
        }
        return std::make_unique<PresenterControls>(std::move(player), *shown, BREAK_WAIT_FRAMES);
    };
    App::RegisterGameScenes(host.Scenes(), services, gameOptions);

    const Tavrine::Game::Level::ILevelRegistry& registry = services.LevelRegistry();
    const Tavrine::Game::Level::LevelInfo* level = nullptr;
    for (int i = 0; i < registry.LevelsCount(); ++i)
    {
        if (registry.GetLevelInfo(i).Type() == Tavrine::Game::Level::LevelInfo::LevelType::Tutorial)
        {
            level = &registry.GetLevelInfo(i);
            break;
        }
    }
    if (level == nullptr)
    {
        reason = "the catalogue has no tutorial level";
        return false;
    }
    // The level found above goes to the services before the scene is loaded.
    services.GameCharacteristic().SetupGame(level, Tavrine::Game::General::GameDifficulty::Easy,
                                            Tavrine::Game::General::GameMode::Sustained);
    host.Scenes().LoadSceneAsync(Tavrine::Game::Scene::GameSceneBuilder::SCENE_NAME);
    host.Scenes().ApplyPendingChanges();
    // The game makes its controls as it starts, in its first frame.
    engine->RunFrame(1.0 / FRAMES_PER_SECOND);
    if (tutorial == nullptr)
    {
        reason = "the tutorial level has no tutorial";
        return false;
    }

    // The pictures kept, in order; the opening's come from a ring of the latest frames.
    std::vector<std::filesystem::path> kept;
    // Holds at most OPENING_FRAMES paths, oldest first; they move into `kept` when the first
    // recordable break starts.
    std::deque<std::filesystem::path> opening;
    std::array<bool, BREAK_KINDS> recorded{};
    std::size_t recordedCount = 0;
    // The break being kept, or none (BREAK_KINDS).
    std::size_t current = BREAK_KINDS;
    int currentFrames = 0;
    // Unpaused frames still to keep after the current break ends.
    int tail = 0;
    bool firstBreakSeen = false;
    // The music as it plays: the game stands still in the breaks, and so does its sound.
    std::vector<float> music;
    // How much of the audio device's recording has been dealt with, whether it was copied or
    // skipped.
    std::size_t heard = 0;
    int ringSlot = 0;

    // Stops as soon as the fourth kind is in, or after 18000 frames, ten minutes of play.
    for (int frame = 0; frame < MAX_PLAYED_FRAMES && recordedCount < BREAK_KINDS; ++frame)
    {
        // Read before the frame runs: this value decides whether the frame's sound is kept, while
        // the end of a break is judged from the state after the frame.
        const bool paused = tutorial->IsPaused();
        const std::optional<Break> kind = paused ? KindOf(*tutorial) : std::nullopt;
        std::optional<std::filesystem::path> shot;
        // A kind is recorded once; later breaks of the same kind pass by without pictures. A break
        // that begins while another is being kept has to wait until that one is finished.
        if (kind && current == BREAK_KINDS && !recorded[static_cast<std::size_t>(*kind)])
        {
            if (!firstBreakSeen)
            {
                kept.insert(kept.end(), opening.begin(), opening.end());
                firstBreakSeen = true;
            }
            current = static_cast<std::size_t>(*kind);
            currentFrames = 0;
            tail = BREAK_TAIL_FRAMES;
        }
        if (current != BREAK_KINDS)
        {
            // `kept` only grows, so its size gives each picture a name of its own. With a full
            // opening of 60 frames, the first break starts at frame-60.png.
            shot = work / ("frame-" + std::to_string(kept.size()) + ".png");
        }
        else if (!firstBreakSeen)
        {
            shot = work / ("opening-" + std::to_string(ringSlot) + ".png");
            // One slot more than the opening holds: with 60 pictures in the ring there are 61
            // names, so the one being written is never still listed in `opening`.
            ringSlot = (ringSlot + 1) % (OPENING_FRAMES + 1);
        }
        if (shot)
        {
            // The request has to come before RunFrame, which draws the picture, and the result is
            // collected after it.
            host.Renderer().RequestScreenshot(*shot);
        }
        engine->RunFrame(1.0 / FRAMES_PER_SECOND);
        if (!paused)
        {
            music.insert(music.end(), audio.Recording().begin() + static_cast<std::ptrdiff_t>(heard),
                         audio.Recording().end());
        }
        // Moves on in paused frames too; otherwise the sound of a break would be copied with the
        // next unpaused frame.
        heard = audio.Recording().size();
        const auto result = host.Renderer().TakeScreenshotResult();
        if (shot && (!result || !result->succeeded))
        {
            reason = result ? result->message : "no picture was drawn";
            return false;
        }
        if (current != BREAK_KINDS)
        {
            kept.push_back(*shot);
            ++currentFrames;
            // The tail counts down only in unpaused frames, so 15 of them are kept after the
            // touch. BREAK_MAX_FRAMES cuts off a longer stretch, which bounds the video at 60 + 4
            // * 80 = 380 pictures, under 13 seconds.
            const bool ended = !tutorial->IsPaused() && --tail <= 0;
            if (ended || currentFrames >= BREAK_MAX_FRAMES)
            {
                recorded[current] = true;
                ++recordedCount;
                current = BREAK_KINDS;
            }
        }
        else if (shot)
        {
            opening.push_back(*shot);
            if (opening.size() > static_cast<std::size_t>(OPENING_FRAMES))
            {
                opening.pop_front();
            }
        }
    }
    // Encoding needs just the picture files and `music`, so the scene is closed before it, also
    // when a kind is missing.
    host.Scenes().CloseActiveScene();
    if (recordedCount < BREAK_KINDS)
    {
        reason =
            "the tutorial did not show every touch within " + std::to_string(MAX_PLAYED_FRAMES) + " frames";
        return false;
    }

    Engine::VideoFileSettings settings;
    settings.width = WIDTH;
    settings.height = HEIGHT;
    settings.framesPerSecond = FRAMES_PER_SECOND;
    settings.soundChannels = 2;
    settings.sampleRate = Engine::OfflineAudioDevice::DEFAULT_SAMPLE_RATE;
    auto writer = Engine::VideoFileWriter::Create(file, settings, reason);
    if (!writer)
    {
        return false;
    }
    // Both channels are counted: at 44100 Hz, for example, a picture lasts 44100 / 30 * 2 = 2940
    // samples.
    const std::size_t samplesPerFrame =
        static_cast<std::size_t>(settings.sampleRate / FRAMES_PER_SECOND * settings.soundChannels);
    // Silence fills up music that is too short, which keeps every subspan below in range. Music
    // beyond the last picture is not written.
    music.resize(std::max(music.size(), samplesPerFrame * kept.size()), 0.0F);
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        const auto picture = Engine::Texture::Decode(ReadFile(kept[i]));
        // The slices follow the picture's place in the video, not the moment it was drawn, so the
        // music runs on without a jump where the pictures cut from one break to the next.
        if (!writer->AddSound(std::span<const float>(music).subspan(i * samplesPerFrame, samplesPerFrame),
                              reason) ||
            !writer->AddPicture(picture->Pixels(), reason))
        {
            return false;
        }
    }
    return writer->Finish(reason);
}

} // namespace Korvale::Tavrine::Tools::IntroVideo

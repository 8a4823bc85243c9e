// What a video costs the game: decoding and scaling one picture of a 30 fps portrait clip (1080 x 1920,
// a band of colour sweeping over a gradient, with a tone under it) into a texture of the same size,
// and the time from opening the video to its first picture. The clip is made here, once, in a
// temporary folder. The same for the tutorial's intro video that the build made (540 x 960, the game
// itself with its music), into the intro screen's texture.

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"
#include "engine/render/Texture.h"
#include "engine/video/TextureVideoSurface.h"
#include "engine/video/Video.h"
#include "engine/video/VideoFileWriter.h"
#include "engine/video/VideoPlayer.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <stdexcept>
#include <unistd.h>

namespace
{

using namespace Korvale::Engine;

constexpr int WIDTH = 1080;
constexpr int HEIGHT = 1920;
constexpr int FRAMES_PER_SECOND = 30;
constexpr int FRAMES = 60;
constexpr int SAMPLE_RATE = 48000;

class QuietLog final : public ILogSink
{
public:
    void Write(LogLevel, std::string_view) override {}
};

std::string MakeClip()
{
    const auto folder =
        std::filesystem::temp_directory_path() / ("tavrine-video-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "portrait.webm";
    std::string reason;
    auto writer = VideoFileWriter::Create(file, {WIDTH, HEIGHT, FRAMES_PER_SECOND, 2, SAMPLE_RATE}, reason);
    if (!writer)
    {
        throw std::runtime_error(reason);
    }
    std::vector<float> tone(static_cast<std::size_t>(SAMPLE_RATE) * FRAMES / FRAMES_PER_SECOND * 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
    {
        tone[i] = 0.3F * static_cast<float>(std::sin(2.0 * std::numbers::pi * 330.0 *
                                                     static_cast<double>(i / 2) / SAMPLE_RATE));
    }
    writer->AddSound(tone, reason);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(WIDTH) * HEIGHT * 4);
    for (int frame = 0; frame < FRAMES; ++frame)
    {
        const int band = frame * HEIGHT / FRAMES;
        for (int y = 0; y < HEIGHT; ++y)
        {
            const bool inBand = std::abs(y - band) < 80;
            for (int x = 0; x < WIDTH; ++x)
            {
                std::uint8_t* pixel = &pixels[(static_cast<std::size_t>(y) * WIDTH + x) * 4];
                pixel[0] = inBand ? 255 : static_cast<std::uint8_t>(x * 255 / WIDTH);
                pixel[1] = inBand ? 200 : static_cast<std::uint8_t>(y * 255 / HEIGHT);
                pixel[2] = static_cast<std::uint8_t>((x + y + frame * 8) & 0xff);
                pixel[3] = 255;
            }
        }
        if (!writer->AddPicture(pixels, reason))
        {
            throw std::runtime_error(reason);
        }
    }
    if (!writer->Finish(reason))
    {
        throw std::runtime_error(reason);
    }
    std::ifstream in(file, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::filesystem::remove_all(folder);
    return bytes;
}

const std::string& Clip()
{
    static const std::string bytes = MakeClip();
    return bytes;
}

const std::string& IntroClip()
{
    static const std::string bytes = []
    {
        std::ifstream in(TAVRINE_INTRO_VIDEO_FILE, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }();
    return bytes;
}

struct Playback
{
    explicit Playback(const std::string& clip = Clip())
        : video(Video::Decode(clip, SAMPLE_RATE))
        , texture(std::make_shared<Texture>(video->Width(), video->Height()))
    {
    }

    ManualTimeSource time;
    QuietLog log;
    AudioSystem audio{std::make_unique<OfflineAudioDevice>(SAMPLE_RATE, &time), time, log};
    std::shared_ptr<const Video> video;
    std::shared_ptr<Texture> texture;
    TextureVideoSurface surface{texture};
    AudioSource sound{audio};
    VideoPlayer player{audio};

    void Frame(double seconds)
    {
        time.Step(seconds);
        audio.Update();
        player.PerformUpdate();
    }
};

// One picture a step: the decoder is waited for, so the time is what decoding and scaling a picture
// costs the machine; the main thread's own share is the update.
void BM_VideoDecodePerPicture(benchmark::State& state, const std::string& (*clip)())
{
    Playback playback(clip());
    playback.player.Open(playback.video, playback.surface);
    playback.player.SetAudioOutput(&playback.sound);
    playback.player.Play();
    std::int64_t shown = 0;
    for (auto _ : state)
    {
        playback.player.WaitForDecoder();
        const std::int64_t before = playback.player.Frame();
        playback.Frame(1.0 / FRAMES_PER_SECOND);
        shown += playback.player.Frame() != before ? 1 : 0;
    }
    state.counters["pictures"] = static_cast<double>(shown);
    state.counters["pictures_per_second"] =
        benchmark::Counter(static_cast<double>(shown), benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_VideoDecodePerPicture, Portrait1080, Clip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_VideoDecodePerPicture, Intro, IntroClip)->Unit(benchmark::kMillisecond)->UseRealTime();

// The main thread's part of a frame with the decoder ahead: taking the due picture into the texture.
// A fixed count of frames, as each one waits untimed for a picture to be decoded.
void BM_VideoUpdateWithPictureReady(benchmark::State& state)
{
    Playback playback;
    playback.player.Open(playback.video, playback.surface);
    playback.player.Play();
    for (auto _ : state)
    {
        state.PauseTiming();
        playback.player.WaitForDecoder();
        playback.time.Step(1.0 / FRAMES_PER_SECOND);
        playback.audio.Update();
        state.ResumeTiming();
        playback.player.PerformUpdate();
    }
}
BENCHMARK(BM_VideoUpdateWithPictureReady)->Unit(benchmark::kMicrosecond)->Iterations(120);

// From opening the video (the decoder thread starting, the demuxer reading the header) to its first
// picture in the texture.
void BM_VideoOpenToFirstPicture(benchmark::State& state, const std::string& (*clip)())
{
    Playback playback(clip());
    for (auto _ : state)
    {
        playback.player.Open(playback.video, playback.surface);
        playback.player.Play();
        while (playback.player.Frame() < 0)
        {
            playback.player.WaitForDecoder();
            playback.Frame(0.0);
        }
        state.PauseTiming();
        playback.player.Close();
        state.ResumeTiming();
    }
}
BENCHMARK_CAPTURE(BM_VideoOpenToFirstPicture, Portrait1080, Clip)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_VideoOpenToFirstPicture, Intro, IntroClip)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

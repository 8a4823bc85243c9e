#include "engine/audio/SdlAudioDevice.h"

#include "engine/audio/AudioMixer.h"
#include "engine/core/LogSink.h"

#include <SDL.h>
#include <cstring>

#ifdef TAVRINE_HAS_ALSA
#include <alsa/asoundlib.h>
#endif

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Korvale::Engine
{
namespace
{

#ifdef TAVRINE_HAS_ALSA
// ALSA prints every step of a failed open to stderr ("ALSA lib confmisc.c: … cannot find card"), a
// screenful on a machine without a sound card; SDL's error already says what failed, and the game
// reports it in one line.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietenDrivers()
{
#ifdef TAVRINE_HAS_ALSA
    snd_lib_error_set_handler(&IgnoreAlsaError);
#endif
}

} // namespace

std::unique_ptr<SdlAudioDevice> SdlAudioDevice::Open(ILogSink& log, int requestedFrames)
{
    QuietenDrivers();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
    {
        log.Write(LogLevel::Warning, std::string("There is no audio output (") + SDL_GetError() +
                                         "); the game goes on without sound.");
        return nullptr;
    }
    std::unique_ptr<SdlAudioDevice> device(new SdlAudioDevice());
    SDL_AudioSpec wanted{};
    wanted.freq = SAMPLE_RATE;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = AudioMixer::CHANNELS;
    wanted.samples = static_cast<Uint16>(requestedFrames);
    wanted.callback = &SdlAudioDevice::Mix;
    wanted.userdata = device.get();
    SDL_AudioSpec obtained{};
    // Only the buffer size may differ: SDL converts rate, format and channels where the card needs.
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, SDL_AUDIO_ALLOW_SAMPLES_CHANGE);
    if (id == 0)
    {
        log.Write(LogLevel::Warning, std::string("The audio device cannot be opened (") + SDL_GetError() +
                                         "); the game goes on without sound.");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    device->deviceId = id;
    device->bufferFrames = obtained.samples;
    const char* driver = SDL_GetCurrentAudioDriver();
    device->name = std::string("SDL ") + (driver != nullptr ? driver : "audio");
    log.Write(LogLevel::Info, "Audio output: " + device->name + ", " + std::to_string(SAMPLE_RATE) +
                                  " Hz stereo, " + std::to_string(device->bufferFrames) + "-frame buffer, " +
                                  std::to_string(device->OutputLatency() * 1000.0) + " ms latency.");
    return device;
}

SdlAudioDevice::~SdlAudioDevice()
{
    Stop();
}

double SdlAudioDevice::OutputLatency() const
{
    // SDL fills one buffer while the card plays the one before.
    const double buffers = 2.0 * bufferFrames / SAMPLE_RATE;
#ifdef __EMSCRIPTEN__
    // In the browser the page's audio graph and the system's output come after SDL's buffers; the
    // context estimates both once it runs (0 where the browser does not tell).
    const double graph = EM_ASM_DOUBLE({
        const context = Module["SDL2"] && Module["SDL2"].audioContext;
        return context ? (context.baseLatency || 0) + (context.outputLatency || 0) : 0;
    });
    return buffers + graph;
#else
    return buffers;
#endif
}

void SdlAudioDevice::Start(AudioMixer& target)
{
    mixer.store(&target, std::memory_order_release);
    SDL_PauseAudioDevice(deviceId, 0);
}

void SdlAudioDevice::Stop()
{
    if (deviceId == 0)
    {
        return;
    }
    // Closing waits for SDL's audio thread, so the mixer is not called after this.
    SDL_CloseAudioDevice(deviceId);
    deviceId = 0;
    mixer.store(nullptr, std::memory_order_relaxed);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::IsLost() const
{
    return deviceId != 0 && SDL_GetAudioDeviceStatus(deviceId) == SDL_AUDIO_STOPPED;
}

void SdlAudioDevice::Mix(void* user, std::uint8_t* stream, int length)
{
    auto* device = static_cast<SdlAudioDevice*>(user);
    AudioMixer* target = device->mixer.load(std::memory_order_acquire);
    const int frames = length / static_cast<int>(sizeof(float) * AudioMixer::CHANNELS);
    if (target == nullptr)
    {
        std::memset(stream, 0, static_cast<std::size_t>(length));
        return;
    }
    target->Render(reinterpret_cast<float*>(stream), frames);
}

} // namespace Korvale::Engine

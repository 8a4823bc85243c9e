#pragma once

// The mixer: sums every playing source and one-shot into a stereo float stream and counts the frames
// it has mixed, which is the audio clock. It runs on the audio thread and there never locks,
// allocates or waits: the main thread's changes arrive as commands through a lock-free queue, and
// positions, the clock and the recent output go back through atomics. A block costs what sounds in it:
// only the voices and one-shots with something to play are walked, and only the sources that changed
// are published again.
//
// A sound the game stops (a stop, a new clip, a source let go of, a pause) fades out over FADE_SECONDS
// rather than dropping to nothing, which would click; after a pause the output fades back in as long.
//
// Each function says which thread may call it. The main thread is the only producer of commands; the
// device that pulls audio (its own thread, or the main thread for offline devices) is the only
// consumer.

#include "engine/audio/AudioCommand.h"
#include "engine/audio/SpscQueue.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>

namespace Korvale::Engine
{

enum class SourceState : std::uint8_t
{
    Stopped = 0,
    // Waiting for its start on the audio clock.
    Scheduled = 1,
    Playing = 2,
};

// A source as the mixer last published it.
struct SourceSnapshot
{
    SourceState state = SourceState::Stopped;
    // Frames into the clip: where it plays, or where it will start.
    std::int64_t position = 0;
};

class AudioMixer
{
public:
    static constexpr int CHANNELS = 2;
    static constexpr int MAX_SOURCES = 128;
    static constexpr int MAX_ONE_SHOTS = 64;
    // Volume and pan changes glide over this many frames, so a step in volume does not click.
    static constexpr int GAIN_RAMP_FRAMES = 128;
    static constexpr double FADE_SECONDS = 0.005;
    static constexpr std::size_t COMMAND_CAPACITY = 4096;
    // How much recent output is kept per channel for the spectrum; a power of two.
    static constexpr std::int64_t RECENT_OUTPUT_FRAMES = 32768;
    // The longest stretch of recent output one copy may ask for.
    static constexpr std::int64_t MAX_RECENT_COPY = RECENT_OUTPUT_FRAMES / 2;

    // Everything the mixer publishes after a block, read as one: positions and the clock always belong
    // to the same block, so a start computed from a position and the clock lands where it should.
    struct State
    {
        std::int64_t clockFrames = 0;
        std::uint64_t processedCommands = 0;
        std::array<SourceSnapshot, MAX_SOURCES> sources{};
    };

    explicit AudioMixer(int sampleRate);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    int SampleRate() const { return sampleRate; }
    // FADE_SECONDS at the mixer's rate.
    int FadeFrames() const { return fadeFrames; }

    // Main thread. False when the queue is full.
    bool Post(const AudioCommand& command) { return commands.TryPush(command); }
    // Any thread: how many posted commands the mixer has applied, now.
    std::uint64_t ProcessedCommands() const { return processedCommands.load(std::memory_order_acquire); }
    // Any thread: the commands after which no fade-out still reads a clip: a clip let go of by one of
    // these is no longer read by the mixer. Never more than ProcessedCommands.
    std::uint64_t SettledCommands() const { return settledCommands.load(std::memory_order_acquire); }
    // Any thread: the latest publication as one consistent whole. Waits only while the mixer is in
    // the middle of publishing, which takes a fraction of a microsecond.
    void ReadState(State& state) const;
    // Any thread: the one-shot voice has finished (or was stopped) the sound of this generation.
    bool OneShotFinished(int voice, std::uint32_t generation) const
    {
        return oneShotDone[static_cast<std::size_t>(voice)].load(std::memory_order_acquire) == generation;
    }
    // Any thread: the latest `out.size()` frames of one output channel (0 left, 1 right), oldest first;
    // silence stands in for frames before the first mix. At most MAX_RECENT_COPY frames. Never makes
    // the mixer wait: a copy that a block overwrote while it was taken is taken again.
    void CopyRecentOutput(int channel, std::span<float> out) const;

    // The consumer: mixes `frames` frames of interleaved stereo into `out`. Never locks, allocates or
    // waits; safe in an audio callback. Silent clips add nothing.
    void Render(float* out, int frames) noexcept;
    // The consumer, where nobody hears the output: the clock, the sources, their scheduled starts,
    // fades and one-shots move on as a Render of `frames` frames moves them, no sample is read, and
    // the recent output is silence.
    void Advance(int frames) noexcept;
    // The consumer: applies the pending commands without mixing, so the clock stays where it is.
    void ApplyPendingCommands() noexcept;

private:
    static constexpr std::size_t VOICE_WORDS = MAX_SOURCES / 64;
    static_assert(MAX_SOURCES % 64 == 0 && MAX_ONE_SHOTS == 64, "The live voices are kept in 64-bit words.");

    // What a stopped voice was playing, sounding on while its gain falls to nothing.
    struct Tail
    {
        const float* samples = nullptr;
        std::int64_t frames = 0;
        int channels = 0;
        bool loop = false;
        std::int64_t position = 0;
        float gainLeft = 0.0F;
        float gainRight = 0.0F;
        int remaining = 0;
        // The command that stopped the voice.
        std::uint64_t command = 0;
    };
    struct Voice
    {
        // None for a silent clip; `frames` tells whether there is a clip.
        const float* samples = nullptr;
        std::int64_t frames = 0;
        int channels = 0;
        SourceState state = SourceState::Stopped;
        bool loop = false;
        std::int64_t position = 0;
        std::int64_t startFrame = 0;
        float gainLeft = 1.0F;
        float gainRight = 1.0F;
        float targetLeft = 1.0F;
        float targetRight = 1.0F;
        int rampFrames = 0;
        Tail tail;
    };
    struct OneShot
    {
        const float* samples = nullptr;
        std::int64_t frames = 0;
        int channels = 0;
        std::int64_t position = 0;
        int source = 0;
        float scale = 1.0F;
        std::uint32_t generation = 0;
        bool active = false;
        // Frames left of the fade-out of a stopped one-shot; 0 while it plays on.
        int fadeRemaining = 0;
    };

    // Render into `out`, or Advance without it.
    void Mix(float* out, int frames) noexcept;
    void Apply(const AudioCommand& command) noexcept;
    void FadeOut(Voice& voice) noexcept;
    void StopOneShotsOf(int source) noexcept;
    void FinishOneShot(OneShot& oneShot) noexcept;
    void MixVoice(Voice& voice, float* out, int frames) noexcept;
    void MixTail(Tail& tail, float* out, int frames) const noexcept;
    void MixOneShot(OneShot& oneShot, float* out, int frames) noexcept;
    // Mixes what plays now into `out` as the pause's fade-out, leaving every voice where it was.
    void MixPauseFade(float* out, int frames) noexcept;
    std::uint64_t Settled() const noexcept;
    void ApplyGlobalVolume(float* out, int frames) noexcept;
    void KeepRecentOutput(const float* out, int frames) noexcept;
    void Publish() noexcept;
    // Marks the voice for the next publication and keeps its bit in `liveVoices` true to it.
    void Touch(std::size_t slot) noexcept;

    const int sampleRate;
    const int fadeFrames;
    SpscQueue<AudioCommand> commands;

    // The consumer's own state.
    std::array<Voice, MAX_SOURCES> voices;
    std::array<OneShot, MAX_ONE_SHOTS> oneShots;
    std::int64_t clock = 0;
    std::uint64_t applied = 0;
    bool paused = false;
    // The pause's fade-out is mixed into the first block after it.
    bool pauseFadePending = false;
    // Frames of the fade-in after a pause is lifted that have been mixed; all of them when none is due.
    int resumeFadeDone = 0;
    std::array<Voice, MAX_SOURCES> fadeVoices;
    // One bit a slot: voices with a clip playing or waiting to start, or a fade-out still sounding.
    std::array<std::uint64_t, VOICE_WORDS> liveVoices{};
    // One bit a slot: voices whose snapshot may differ from the one last published.
    std::array<std::uint64_t, VOICE_WORDS> changedVoices{};
    // One bit a voice: the one-shots that play.
    std::uint64_t liveOneShots = 0;
    float globalGain = 1.0F;
    float globalTarget = 1.0F;
    int globalRampFrames = 0;

    // Published by the consumer. `publication` is odd while a publication is being written.
    std::atomic<std::uint64_t> publication{0};
    std::array<std::atomic<std::uint64_t>, MAX_SOURCES> snapshots;
    std::array<std::atomic<std::uint32_t>, MAX_ONE_SHOTS> oneShotDone;
    std::atomic<std::uint64_t> processedCommands{0};
    std::atomic<std::uint64_t> settledCommands{0};
    std::atomic<std::int64_t> clockFrames{0};
    // Recent output: a ring with one cell a frame holding both channels' samples, filled block by block
    // and read like a sequence lock. The frames up to `recentBegun` may be in the ring (a block being
    // kept counts already), those up to `recentWritten` are; a copy is good when the frames it read
    // are still newer than the ring's length behind `recentBegun` after it.
    std::unique_ptr<std::atomic<std::uint64_t>[]> recent;
    // The consumer's own count of the frames it has kept.
    std::int64_t recentFrames = 0;
    // How many of the latest frames kept were advanced through in silence.
    std::int64_t recentSilentFrames = 0;
    std::atomic<std::int64_t> recentBegun{0};
    std::atomic<std::int64_t> recentWritten{0};
};

} // namespace Korvale::Engine

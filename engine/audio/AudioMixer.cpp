/*
 * Mixes playing clips into interleaved stereo, one block per call, steered by commands popped from
 * a queue. A block first applies the waiting commands, then adds the live voices with their
 * fade-outs and the one-shots, scales the sum, keeps it in a ring of recent output and publishes
 * clock, positions and command counts. Voices, one-shots and clock are plain members without a
 * lock, so applying commands, rendering and advancing must not overlap. Readers on other threads
 * go through atomics: a publication number that is odd during a write, and two counters around
 * each write to the ring.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace Korvale::Engine
{
namespace
{

// Stands for the remainder by the ring's length, which holds only while that length is a power of
// two.
constexpr std::int64_t RECENT_MASK = AudioMixer::RECENT_OUTPUT_FRAMES - 1;

std::uint64_t Pack(SourceState state, std::int64_t position)
{
    // The state has the two low bits, so its values must stay within 0 to 3 and positions must not
    // be negative. Position 5 in state 1 packs to 21; ReadState gets back 21 & 3 = 1 and 21 >> 2 =
    // 5. One word keeps a state and its position together.
    return (static_cast<std::uint64_t>(position) << 2) | static_cast<std::uint64_t>(state);
}

// One frame of recent output: the left sample in the low half, the right one in the high half.
std::uint64_t PackFrame(float left, float right)
{
    return static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(left)) |
           (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(right)) << 32U);
}

// The frame of interleaved stereo at `frame` packed as PackFrame packs it; on a little-endian machine
// that is one load.
std::uint64_t PackedFrameAt(const float* frame)
{
    if constexpr (std::endian::native == std::endian::little)
    {
        std::uint64_t packed = 0;
        // Copied, not read through a cast pointer: a float array need not be aligned for a 64-bit
        // load, and such a cast breaks the aliasing rules.
        std::memcpy(&packed, frame, sizeof packed);
        return packed;
    }
    else
    {
        return PackFrame(frame[0], frame[1]);
    }
}

// Calls `visit` with the index of every bit set in `words`, lowest first, so slots are mixed in their
// order; a word is read before its bits are visited, so `visit` may change the bits it was given.
template <std::size_t COUNT, class Visit>
void ForEachBit(const std::array<std::uint64_t, COUNT>& words, Visit visit)
{
    for (std::size_t word = 0; word < COUNT; ++word)
    {
        std::uint64_t bits = words[word];
        while (bits != 0)
        {
            const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
            // Clears the lowest set bit: 1100 & 1011 leaves 1000 in binary.
            bits &= bits - 1;
            visit(word * 64 + bit);
        }
    }
}

// The one-word form takes its bits by value, so FinishOneShot may clear bits of liveOneShots while
// they are being walked.
template <class Visit> void ForEachBit(std::uint64_t bits, Visit visit)
{
    while (bits != 0)
    {
        const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
        bits &= bits - 1;
        visit(bit);
    }
}

// Adds `frames` frames of `source` (mono or stereo) to the stereo `out`. The gains glide towards their
// targets while `ramp` frames of the glide are left.
template <int CHANNELS>
void AddFrames(const float* source, float* out, int frames, float& left, float& right, float targetLeft,
               float targetRight, int& ramp)
{
    int i = 0;
    if (ramp > 0)
    {
        const int steps = std::min(frames, ramp);
        // What is left of the way over what is left of the time, so block borders do not bend the
        // glide: from 0 to 1 with 4 frames left, a block of 2 steps by 0.25 to 0.5, and the next
        // finds 0.5 / 2 = 0.25 again.
        const float stepLeft = (targetLeft - left) / static_cast<float>(ramp);
        const float stepRight = (targetRight - right) / static_cast<float>(ramp);
        for (; i < steps; ++i)
        {
            // Stepped before use, so the last frame of the glide already sounds at the target.
            left += stepLeft;
            right += stepRight;
            if constexpr (CHANNELS == 2)
            {
                out[2 * i] += source[2 * i] * left;
                out[2 * i + 1] += source[2 * i + 1] * right;
            }
            else
            {
                out[2 * i] += source[i] * left;
                out[2 * i + 1] += source[i] * right;
            }
        }
        ramp -= steps;
        if (ramp == 0)
        {
            // Drops the rounding error of the repeated additions. FadeOut compares gains with
            // exactly 0, which a glide to silence would otherwise miss by a trace.
            left = targetLeft;
            right = targetRight;
        }
    }
    // `left` and `right` are float references that might alias `out`; local copies spare a reload
    // after each store.
    const float gainLeft = left;
    const float gainRight = right;
    for (; i < frames; ++i)
    {
        if constexpr (CHANNELS == 2)
        {
            out[2 * i] += source[2 * i] * gainLeft;
            out[2 * i + 1] += source[2 * i + 1] * gainRight;
        }
        else
        {
            out[2 * i] += source[i] * gainLeft;
            out[2 * i + 1] += source[i] * gainRight;
        }
    }
}

// The gains of `frames` frames of AddFrames with nothing added.
void GlideGains(int frames, float& left, float& right, float targetLeft, float targetRight, int& ramp)
{
    if (ramp <= 0)
    {
        return;
    }
    const int steps = std::min(frames, ramp);
    const float stepLeft = (targetLeft - left) / static_cast<float>(ramp);
    const float stepRight = (targetRight - right) / static_cast<float>(ramp);
    // Added step by step as AddFrames does, not multiplied out, so that rounding builds up in the
    // same way whether or not samples are mixed.
    for (int i = 0; i < steps; ++i)
    {
        left += stepLeft;
        right += stepRight;
    }
    ramp -= steps;
    if (ramp == 0)
    {
        left = targetLeft;
        right = targetRight;
    }
}

// The frame at `position` of a clip's samples; none for a silent clip.
const float* FrameAt(const float* samples, std::int64_t position, int channels)
{
    // The null check comes before the offset, as arithmetic on a null pointer is undefined; the
    // null result sends AddFrames to GlideGains.
    return samples != nullptr ? samples + position * channels : nullptr;
}

// A silent clip, or output that nobody hears (none), adds nothing, but its gains glide all the same.
void AddFrames(int channels, const float* source, float* out, int frames, float& left, float& right,
               float targetLeft, float targetRight, int& ramp)
{
    if (source == nullptr || out == nullptr)
    {
        GlideGains(frames, left, right, targetLeft, targetRight, ramp);
    }
    else if (channels == 2)
    {
        AddFrames<2>(source, out, frames, left, right, targetLeft, targetRight, ramp);
    }
    else
    {
        AddFrames<1>(source, out, frames, left, right, targetLeft, targetRight, ramp);
    }
}

} // namespace

// The fade has at least one frame because MixTail and Mix divide by its length, and a low rate
// could round it to 0. A rate that is not positive throws.
AudioMixer::AudioMixer(int rate)
    : sampleRate(rate)
    , fadeFrames(std::max(1, static_cast<int>(std::lround(rate * FADE_SECONDS))))
    , commands(COMMAND_CAPACITY)
{
    if (sampleRate <= 0)
    {
        throw std::invalid_argument("The mixer's sample rate must be positive.");
    }
    // Counts as already faded in, so the first block starts at full gain.
    resumeFadeDone = fadeFrames;
    for (auto& snapshot : snapshots)
    {
        // Relaxed is enough here, as no other thread can use the mixer before it is constructed.
        snapshot.store(0, std::memory_order_relaxed);
    }
    for (auto& done : oneShotDone)
    {
        done.store(0, std::memory_order_relaxed);
    }
    recent = std::make_unique<std::atomic<std::uint64_t>[]>(RECENT_OUTPUT_FRAMES);
    for (std::int64_t i = 0; i < RECENT_OUTPUT_FRAMES; ++i)
    {
        recent[i].store(PackFrame(0.0F, 0.0F), std::memory_order_relaxed);
    }
}

AudioMixer::~AudioMixer() = default;

// Copies until the publication number is the same even number before and after, so everything in
// `state` comes from one publication. If it reads 6 before the copy and 7 or 8 after it, the copy
// may mix two publications and is made again. The mixer never waits for a reader; the reader does
// the retrying.
void AudioMixer::ReadState(State& state) const
{
    while (true)
    {
        const std::uint64_t before = publication.load(std::memory_order_acquire);
        if ((before & 1U) != 0)
        {
            // The mixer is publishing; should it have been preempted doing so, let it go on.
            std::this_thread::yield();
            continue;
        }
        // Acquire loads keep the second look at the publication number after them; a value from a
        // publication still being written makes that number differ.
        state.clockFrames = clockFrames.load(std::memory_order_acquire);
        state.processedCommands = processedCommands.load(std::memory_order_acquire);
        for (std::size_t slot = 0; slot < snapshots.size(); ++slot)
        {
            const std::uint64_t packed = snapshots[slot].load(std::memory_order_acquire);
            state.sources[slot] = {static_cast<SourceState>(packed & 3U),
                                   static_cast<std::int64_t>(packed >> 2)};
        }
        if (publication.load(std::memory_order_relaxed) == before)
        {
            return;
        }
    }
}

// Gives the newest out.size() frames of one channel, oldest first. Where fewer have been mixed so
// far, the front is filled with zeros: after 100 frames, a request for 128 starts with 28 zeros.
void AudioMixer::CopyRecentOutput(int channel, std::span<float> out) const
{
    if (channel < 0 || channel >= CHANNELS)
    {
        throw std::out_of_range("The mixer has channels 0 and 1 only.");
    }
    const auto count = static_cast<std::int64_t>(out.size());
    // The oldest frame asked for must outlast the copy. The nearer a request comes to the ring's
    // whole length, the less the mixer can write before the check at the end fails.
    if (count > MAX_RECENT_COPY)
    {
        throw std::invalid_argument("Too much recent output asked for.");
    }
    const unsigned shift = channel == 0 ? 0U : 32U;
    // A copy takes microseconds and the ring reaches a third of a second back: at real time a retry is
    // all but never needed, and a second one never.
    while (true)
    {
        // Pairs with the release store that ends KeepRecentOutput: the frames below this number
        // are in the ring by then.
        const std::int64_t written = recentWritten.load(std::memory_order_acquire);
        const std::int64_t first = written - count;
        for (std::int64_t i = 0; i < count; ++i)
        {
            const std::int64_t index = first + i;
            // Acquire: a sample of a block still being kept brings that block's start into view below.
            out[static_cast<std::size_t>(i)] =
                index < 0 ? 0.0F
                          : std::bit_cast<float>(static_cast<std::uint32_t>(
                                recent[index & RECENT_MASK].load(std::memory_order_acquire) >> shift));
        }
        // Writing frame n overwrites frame n minus the ring's length, so a block begun up to
        // `recentBegun` spoils what lies below that difference. Were the ring 16 frames long and
        // 20 begun, frames from 4 on would still be good; a copy starting at 3 would be repeated.
        if (recentBegun.load(std::memory_order_relaxed) - RECENT_OUTPUT_FRAMES <= first)
        {
            return;
        }
    }
}

// Takes in commands without mixing a block, so their counts and states are published though the
// clock stands still. It pops from the same queue as Mix and must not run beside it.
void AudioMixer::ApplyPendingCommands() noexcept
{
    AudioCommand command;
    while (commands.TryPop(command))
    {
        Apply(command);
        ++applied;
    }
    Publish();
}

void AudioMixer::Render(float* out, int frames) noexcept
{
    Mix(out, frames);
}

// Moves voices, glides, fades and the clock on as Render does, with no samples written.
void AudioMixer::Advance(int frames) noexcept
{
    Mix(nullptr, frames);
}

// Commands take effect at the start of a block, whichever moment they were queued at; only a
// scheduled start can fall inside one.
void AudioMixer::Mix(float* out, int frames) noexcept
{
    AudioCommand command;
    while (commands.TryPop(command))
    {
        Apply(command);
        // Counted after Apply, because FadeOut takes `applied + 1` as the number of the command at
        // hand.
        ++applied;
    }
    if (out != nullptr)
    {
        // Voices add to the buffer, so it must start at zero; this is also what makes a paused
        // block silent.
        std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * CHANNELS, 0.0F);
    }
    // An empty block must not use up the fade, hence the test on `frames`.
    if (paused && pauseFadePending && frames > 0)
    {
        pauseFadePending = false;
        // The fade plays on copies of the voices: where nobody hears it there is nothing to move on.
        if (out != nullptr)
        {
            MixPauseFade(out, frames);
        }
    }
    // A pause stops the clock along with the voices, so a scheduled start moves back by the
    // pause's length.
    if (!paused && frames > 0)
    {
        ForEachBit(liveVoices,
                   [this, out, frames](std::size_t slot)
                   {
                       Voice& voice = voices[slot];
                       if (voice.tail.remaining > 0)
                       {
                           // The fade-out of what the voice played before sounds over whatever it
                           // plays now.
                           MixTail(voice.tail, out, frames);
                       }
                       MixVoice(voice, out, frames);
                       // Comes after mixing, which may have ended the voice or its fade-out: the
                       // slot then leaves the live set, and Publish gets its new position.
                       Touch(slot);
                   });
        ForEachBit(liveOneShots,
                   [this, out, frames](std::size_t voice) { MixOneShot(oneShots[voice], out, frames); });
        ApplyGlobalVolume(out, frames);
        if (out == nullptr)
        {
            // As far as the loop below would go: with a fade of 240 frames, 200 of them done, a
            // block of 512 adds 40.
            resumeFadeDone += std::min(frames, fadeFrames - resumeFadeDone);
        }
        for (int i = 0; out != nullptr && i < frames && resumeFadeDone < fadeFrames; ++i, ++resumeFadeDone)
        {
            // Rises from silence: a fade of 4 frames gives 0, 0.25, 0.5 and 0.75, then full gain.
            // The count is a member, so the fade can run over several blocks.
            const float gain = static_cast<float>(resumeFadeDone) / static_cast<float>(fadeFrames);
            out[2 * i] *= gain;
            out[2 * i + 1] *= gain;
        }
        // Last, since MixVoice takes the clock as the block's first frame.
        clock += frames;
    }
    // Paused blocks are kept too, so the ring goes on with silence while the clock stands.
    KeepRecentOutput(out, frames);
    Publish();
}

// Changes state only; the samples follow when a block is mixed. The commands that address no voice
// are dealt with first, as `slot` means nothing or something else for them.
void AudioMixer::Apply(const AudioCommand& command) noexcept
{
    if (command.type == AudioCommand::Type::SetGlobalVolume)
    {
        globalTarget = command.left;
        globalRampFrames = GAIN_RAMP_FRAMES;
        return;
    }
    if (command.type == AudioCommand::Type::SetPaused)
    {
        if (command.flag && !paused)
        {
            // Only the change from running to paused asks for a fade; a repeated pause does not
            // fade again.
            pauseFadePending = true;
        }
        if (!command.flag && paused)
        {
            // A pause lifted before its fade-out was heard had nothing to fade in from either.
            resumeFadeDone = pauseFadePending ? fadeFrames : 0;
            pauseFadePending = false;
        }
        paused = command.flag;
        return;
    }
    if (command.type == AudioCommand::Type::PlayOnce)
    {
        if (command.slot >= MAX_ONE_SHOTS || command.sourceSlot >= MAX_SOURCES)
        {
            return;
        }
        OneShot& oneShot = oneShots[command.slot];
        if (oneShot.active)
        {
            // Must precede the reset below: the earlier one-shot's generation, read from its
            // record, is reported done first.
            FinishOneShot(oneShot);
        }
        oneShot = OneShot{};
        oneShot.generation = command.generation;
        if (command.clip == nullptr || command.clip->Frames() == 0)
        {
            // With nothing to play it never goes live, so no later block would report its end.
            oneShotDone[command.slot].store(command.generation, std::memory_order_release);
            return;
        }
        // A bare pointer with no share in the clip: the samples must stay until `oneShotDone`
        // carries this generation.
        oneShot.samples = command.clip->Samples().data();
        oneShot.frames = command.clip->Frames();
        oneShot.channels = command.clip->Channels();
        oneShot.source = command.sourceSlot;
        oneShot.scale = command.left;
        oneShot.active = true;
        // One word holds the live one-shots, so there can be no more than 64 of them.
        liveOneShots |= std::uint64_t{1} << command.slot;
        return;
    }
    if (command.slot >= MAX_SOURCES)
    {
        return;
    }
    Voice& voice = voices[command.slot];
    switch (command.type)
    {
    case AudioCommand::Type::SetClip:
        // Before the fields change, since the fade-out copies the old clip, position and gains.
        FadeOut(voice);
        voice.samples = command.clip != nullptr ? command.clip->Samples().data() : nullptr;
        voice.frames = command.clip != nullptr ? command.clip->Frames() : 0;
        voice.channels = command.clip != nullptr ? command.clip->Channels() : 0;
        voice.state = SourceState::Stopped;
        voice.position = 0;
        break;
    case AudioCommand::Type::Play:
        // Starts from the position the voice has, and leaves one already playing alone. The gains
        // jump to their targets, as a new start has no earlier sound to glide from.
        if (voice.frames > 0 && voice.state != SourceState::Playing)
        {
            voice.state = SourceState::Playing;
            voice.gainLeft = voice.targetLeft;
            voice.gainRight = voice.targetRight;
            voice.rampFrames = 0;
        }
        break;
    case AudioCommand::Type::PlayScheduled:
        if (voice.frames > 0)
        {
            voice.state = SourceState::Scheduled;
            voice.startFrame = command.frame;
            voice.gainLeft = voice.targetLeft;
            voice.gainRight = voice.targetRight;
            voice.rampFrames = 0;
        }
        break;
    case AudioCommand::Type::Stop:
        FadeOut(voice);
        voice.state = SourceState::Stopped;
        voice.position = 0;
        StopOneShotsOf(command.slot);
        break;
    case AudioCommand::Type::SetPosition:
        // Clamped to the current clip, so this has to follow SetClip, which also sets the position
        // to 0. The clip's length itself is allowed: MixVoice then wraps round or stops.
        voice.position = std::clamp<std::int64_t>(command.frame, 0, voice.frames);
        break;
    case AudioCommand::Type::SetGains:
        voice.targetLeft = command.left;
        voice.targetRight = command.right;
        // Only a playing voice would click at a jump, so the others take the gains at once.
        if (voice.state == SourceState::Playing)
        {
            voice.rampFrames = GAIN_RAMP_FRAMES;
        }
        else
        {
            voice.gainLeft = command.left;
            voice.gainRight = command.right;
            voice.rampFrames = 0;
        }
        break;
    case AudioCommand::Type::SetLoop:
        voice.loop = command.flag;
        break;
    case AudioCommand::Type::Release:
    {
        FadeOut(voice);
        // Kept across the reset so that the sound still fades out, while the slot itself is
        // already blank for its next user.
        const Tail tail = voice.tail;
        voice = Voice{};
        voice.tail = tail;
        StopOneShotsOf(command.slot);
        break;
    }
    default:
        break;
    }
    // Puts the slot in the live set or takes it out; without this Mix would pass over a voice just
    // started.
    Touch(command.slot);
}

// Hands the sound to the voice's tail, which carries all it needs to play on by itself; the caller
// may then change or clear the voice.
void AudioMixer::FadeOut(Voice& voice) noexcept
{
    // Nothing audible needs no fade-out, and a tail would only hold back the count Settled gives.
    if (voice.state != SourceState::Playing || voice.frames == 0 ||
        (voice.gainLeft == 0.0F && voice.gainRight == 0.0F))
    {
        return;
    }
    // The command being applied is the next one counted.
    voice.tail = {voice.samples,  voice.frames,    voice.channels, voice.loop, voice.position,
                  voice.gainLeft, voice.gainRight, fadeFrames,     applied + 1};
}

void AudioMixer::StopOneShotsOf(int source) noexcept
{
    ForEachBit(liveOneShots,
               [this, source](std::size_t voice)
               {
                   OneShot& oneShot = oneShots[voice];
                   // One already fading keeps its course; a second Stop would otherwise start its
                   // fade's length anew.
                   if (oneShot.source == source && oneShot.fadeRemaining == 0)
                   {
                       oneShot.fadeRemaining = fadeFrames;
                   }
               });
}

// The pointer is dropped before the release store, so whoever reads this generation with acquire
// knows the samples are no longer in use.
void AudioMixer::FinishOneShot(OneShot& oneShot) noexcept
{
    oneShot.active = false;
    oneShot.samples = nullptr;
    // The index comes from the address, so the argument must be an element of `oneShots`, never a
    // copy.
    const auto index = static_cast<std::size_t>(&oneShot - oneShots.data());
    liveOneShots &= ~(std::uint64_t{1} << index);
    oneShotDone[index].store(oneShot.generation, std::memory_order_release);
}

// Fills the block in runs that end at the clip's end or the block's. A looping clip of 300 frames
// at position 250 fills 512 frames with runs of 50, 300 and 162, and is left at position 162.
void AudioMixer::MixVoice(Voice& voice, float* out, int frames) noexcept
{
    if (voice.state == SourceState::Stopped || voice.frames == 0)
    {
        return;
    }
    int offset = 0;
    if (voice.state == SourceState::Scheduled)
    {
        // A start already in the past begins with this block.
        const std::int64_t startsIn = voice.startFrame - clock;
        // With the clock at 1000 and a block of 512, a start at 1200 begins 200 frames in; one at
        // 1512 stays scheduled and opens the next block.
        if (startsIn >= frames)
        {
            return;
        }
        offset = startsIn > 0 ? static_cast<int>(startsIn) : 0;
        voice.state = SourceState::Playing;
    }
    while (offset < frames && voice.state == SourceState::Playing)
    {
        // Met when a run has just reached the end, or when SetPosition put the voice there.
        if (voice.position >= voice.frames)
        {
            voice.position = 0;
            if (!voice.loop || voice.frames == 0)
            {
                voice.state = SourceState::Stopped;
                break;
            }
        }
        const int count =
            static_cast<int>(std::min<std::int64_t>(frames - offset, voice.frames - voice.position));
        AddFrames(voice.channels, FrameAt(voice.samples, voice.position, voice.channels),
                  out != nullptr ? out + offset * CHANNELS : nullptr, count, voice.gainLeft, voice.gainRight,
                  voice.targetLeft, voice.targetRight, voice.rampFrames);
        voice.position += count;
        offset += count;
    }
    // The clip's end reached at the block's end is its end now, not at the next block.
    if (voice.state == SourceState::Playing && voice.position >= voice.frames)
    {
        voice.position = 0;
        if (!voice.loop)
        {
            voice.state = SourceState::Stopped;
        }
    }
}

// Plays on from where the voice was, at gains falling in a line: a fade of 4 frames gives 1, 0.75,
// 0.5 and 0.25.
void AudioMixer::MixTail(Tail& tail, float* out, int frames) const noexcept
{
    const float step = 1.0F / static_cast<float>(fadeFrames);
    for (int i = 0; i < frames && tail.remaining > 0; ++i, --tail.remaining)
    {
        if (tail.position >= tail.frames)
        {
            if (!tail.loop || tail.frames == 0)
            {
                // A clip that ends first ends its fade-out too, so that Settled no longer waits
                // for it.
                tail.remaining = 0;
                return;
            }
            tail.position = 0;
        }
        if (out != nullptr && tail.samples != nullptr)
        {
            const float fade = static_cast<float>(tail.remaining) * step;
            const float* frame = tail.samples + tail.position * tail.channels;
            out[2 * i] += frame[0] * tail.gainLeft * fade;
            // The last channel of the frame: the right one in stereo, the only one in mono.
            out[2 * i + 1] += frame[tail.channels - 1] * tail.gainRight * fade;
        }
        // Moves on unheard as well, so fade-outs end and their clips settle without output.
        ++tail.position;
    }
}

void AudioMixer::MixOneShot(OneShot& oneShot, float* out, int frames) noexcept
{
    if (!oneShot.active)
    {
        return;
    }
    const Voice& source = voices[static_cast<std::size_t>(oneShot.source)];
    // Read from the source at each block, so the one-shot follows its volume and pan. These are
    // the targets, not the gliding gains.
    float left = source.targetLeft * oneShot.scale;
    float right = source.targetRight * oneShot.scale;
    int count = static_cast<int>(std::min<std::int64_t>(frames, oneShot.frames - oneShot.position));
    if (oneShot.fadeRemaining > 0)
    {
        // Stopped: the gains glide to nothing, and the one-shot is over when they get there.
        count = std::min(count, oneShot.fadeRemaining);
        // The part of the remaining fade that this block covers. With 400 frames left, a block of
        // 100 takes a quarter and `scale` falls to 0.75; the next takes a third of the rest and
        // leaves 0.5, so the whole fade is one straight line.
        const float share = static_cast<float>(count) / static_cast<float>(oneShot.fadeRemaining);
        int ramp = count;
        AddFrames(oneShot.channels, FrameAt(oneShot.samples, oneShot.position, oneShot.channels), out, count,
                  left, right, left * (1.0F - share), right * (1.0F - share), ramp);
        oneShot.fadeRemaining -= count;
        oneShot.scale *= 1.0F - share;
        oneShot.position += count;
        if (oneShot.fadeRemaining == 0 || oneShot.position >= oneShot.frames)
        {
            FinishOneShot(oneShot);
        }
        return;
    }
    // No glide, so the gains hold for the run; a variable because AddFrames takes the count by
    // reference.
    int noRamp = 0;
    AddFrames(oneShot.channels, FrameAt(oneShot.samples, oneShot.position, oneShot.channels), out, count,
              left, right, left, right, noRamp);
    oneShot.position += count;
    if (oneShot.position >= oneShot.frames)
    {
        FinishOneShot(oneShot);
    }
}

void AudioMixer::MixPauseFade(float* out, int frames) noexcept
{
    // The fade has to fit in this one block, as later paused blocks mix nothing; in a block
    // shorter than `fadeFrames` it is steeper.
    const int count = std::min(frames, fadeFrames);
    // Copies play the fade, so that after the pause every voice goes on from where it stopped.
    ForEachBit(liveVoices,
               [this, out, count](std::size_t slot)
               {
                   Voice& voice = fadeVoices[slot];
                   voice = voices[slot];
                   if (voice.tail.remaining > 0)
                   {
                       MixTail(voice.tail, out, count);
                   }
                   MixVoice(voice, out, count);
               });
    ForEachBit(liveOneShots,
               [this, out, count](std::size_t voice)
               {
                   const OneShot& oneShot = oneShots[voice];
                   const Voice& source = voices[static_cast<std::size_t>(oneShot.source)];
                   float left = source.targetLeft * oneShot.scale;
                   float right = source.targetRight * oneShot.scale;
                   int noRamp = 0;
                   const int length =
                       static_cast<int>(std::min<std::int64_t>(count, oneShot.frames - oneShot.position));
                   AddFrames(oneShot.channels, FrameAt(oneShot.samples, oneShot.position, oneShot.channels),
                             out, length, left, right, left, right, noRamp);
               });
    for (int i = 0; i < count; ++i)
    {
        // The global gain is worked in here because ApplyGlobalVolume does not run while paused.
        const float fade = static_cast<float>(count - i) / static_cast<float>(count) * globalGain;
        out[2 * i] *= fade;
        out[2 * i + 1] *= fade;
    }
}

void AudioMixer::Touch(std::size_t slot) noexcept
{
    const Voice& voice = voices[slot];
    // A scheduled voice is live though silent, and a stopped one stays live until its fade-out is
    // over.
    const bool live = (voice.state != SourceState::Stopped && voice.frames > 0) || voice.tail.remaining > 0;
    const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
    changedVoices[slot / 64] |= bit;
    liveVoices[slot / 64] = live ? liveVoices[slot / 64] | bit : liveVoices[slot / 64] & ~bit;
}

// The number of the last command before which no fade-out is still reading a clip. With 12 applied
// and a tail left by command 9 it is 8, so the clip which that command took away is still needed.
std::uint64_t AudioMixer::Settled() const noexcept
{
    std::uint64_t settled = applied;
    // A fade-out keeps its voice live, so the live voices hold every one still sounding.
    ForEachBit(liveVoices,
               [this, &settled](std::size_t slot)
               {
                   const Tail& tail = voices[slot].tail;
                   if (tail.remaining > 0)
                   {
                       settled = std::min(settled, tail.command - 1);
                   }
               });
    return settled;
}

void AudioMixer::ApplyGlobalVolume(float* out, int frames) noexcept
{
    int i = 0;
    if (globalRampFrames > 0)
    {
        const int steps = std::min(frames, globalRampFrames);
        const float step = (globalTarget - globalGain) / static_cast<float>(globalRampFrames);
        for (; i < steps; ++i)
        {
            // The glide moves on without output too, so the volume is right once there is some.
            globalGain += step;
            if (out != nullptr)
            {
                out[2 * i] *= globalGain;
                out[2 * i + 1] *= globalGain;
            }
        }
        globalRampFrames -= steps;
        if (globalRampFrames == 0)
        {
            globalGain = globalTarget;
        }
    }
    // Full volume would change nothing. The exact comparison works because a finished glide is set
    // to its target.
    if (globalGain == 1.0F || out == nullptr)
    {
        return;
    }
    for (; i < frames; ++i)
    {
        out[2 * i] *= globalGain;
        out[2 * i + 1] *= globalGain;
    }
}

// The order is what CopyRecentOutput relies on: announce the block's end, store its frames, then
// declare them written.
void AudioMixer::KeepRecentOutput(const float* out, int frames) noexcept
{
    const std::int64_t start = recentFrames;
    const std::int64_t end = start + frames;
    recentFrames = end;
    // Of a block longer than the ring only its end is kept.
    std::int64_t frame = std::max(start, end - RECENT_OUTPUT_FRAMES);
    // Output nobody hears is silence; once the whole ring holds silence, more of it changes nothing.
    if (out == nullptr && recentSilentFrames >= RECENT_OUTPUT_FRAMES)
    {
        frame = end;
    }
    // Counts silence in a row; one heard block sets it back, and the ring has to be filled with
    // zeros again.
    recentSilentFrames = out == nullptr ? recentSilentFrames + frames : 0;
    recentBegun.store(end, std::memory_order_relaxed);
    while (frame < end)
    {
        const std::int64_t index = frame & RECENT_MASK;
        // Cut at the ring's end: in a ring of 16, frames 30 to 35 go in as a run of 2 at index 14
        // and a run of 4 at index 0.
        const std::int64_t run = std::min(end - frame, RECENT_OUTPUT_FRAMES - index);
        std::atomic<std::uint64_t>* to = recent.get() + index;
        // Release stores, plain stores on the machines we ship to, keep the block's start before them
        // for a reader that reads any of them.
        for (std::int64_t i = 0; i < run; ++i)
        {
            const std::uint64_t packed =
                out != nullptr ? PackedFrameAt(out + 2 * (frame + i - start)) : PackFrame(0.0F, 0.0F);
            to[i].store(packed, std::memory_order_release);
        }
        frame += run;
    }
    recentWritten.store(end, std::memory_order_release);
}

// Makes the number odd, writes the values, then makes it even again. A plain load and store will
// do for the number since there is a single writer.
void AudioMixer::Publish() noexcept
{
    const std::uint64_t number = publication.load(std::memory_order_relaxed);
    // Release stores keep the odd number before them, so a reader that sees any of them sees it.
    publication.store(number + 1, std::memory_order_relaxed);
    // The other slots hold what they held.
    ForEachBit(changedVoices,
               [this](std::size_t slot) {
                   snapshots[slot].store(Pack(voices[slot].state, voices[slot].position),
                                         std::memory_order_release);
               });
    // Emptied only after the stores, so the next publication writes just the slots touched from
    // here on.
    changedVoices.fill(0);
    clockFrames.store(clock, std::memory_order_release);
    processedCommands.store(applied, std::memory_order_release);
    settledCommands.store(Settled(), std::memory_order_release);
    publication.store(number + 2, std::memory_order_release);
}

} // namespace Korvale::Engine

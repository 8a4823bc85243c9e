// Audio that nobody hears: a mixer advanced without mixing moves the clock, the sources, their
// scheduled starts, fades and one-shots on exactly as mixing does, and silent clips play for their
// length; the unheard device advances the clock and has nothing to record; clips are then measured
// from their headers to the frame the decoder gives, and an engine on an unheard device loads them so.

#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioFileWriter.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/HeadlessEngineSettings.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/host/EngineHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/platform/TextFile.h"
#include "engine/render/NullRenderer.h"
#include "engine/resources/ResourceManager.h"
#include "tests/engine/audio/AudioTestKit.h"
#include "tests/support/TemporaryDirectory.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdexcept>

namespace Korvale::Engine::AudioTests
{
namespace
{

using testing::HasSubstr;

// Keeps the length, channels and rate of the given clip and drops only its sound, so a difference
// in position or end between the two cannot come from the clip's shape.
std::shared_ptr<const AudioClip> SilentLike(const AudioClip& clip)
{
    return std::make_shared<const AudioClip>(
        AudioClip::Silent(clip.Frames(), clip.Channels(), clip.SampleRate()));
}

// One mixer and the clips its commands name.
struct ScriptedMixer
{
    // Rendered mixes into a buffer with Render; Advanced calls Advance, which takes a frame count
    // and no buffer.
    enum class Way
    {
        Rendered,
        Advanced,
    };

    ScriptedMixer(Way mixing, std::vector<std::shared_ptr<const AudioClip>> used)
        : way(mixing)
        , mixer(RATE)
        , clips(std::move(used))
    {
    }

    // The index picks from this mixer's own clips, so one script can run on sounding and silent
    // sets alike. It overwrites any clip already in the command, and -1 leaves it null. The ASSERT
    // leaves only this helper: a refused command fails the test, but the script runs on.
    void Post(AudioCommand command, int clipIndex = -1)
    {
        command.clip = clipIndex >= 0 ? clips[static_cast<std::size_t>(clipIndex)].get() : nullptr;
        ASSERT_TRUE(mixer.Post(command));
    }
    std::vector<float> Block(int frames)
    {
        // Filled with ones so that zeros found later were written by the mixer. An advanced mixer
        // never touches the buffer, so its block comes back still full of ones and says nothing
        // about silence.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 1.0F);
        if (way == Way::Rendered)
        {
            mixer.Render(out.data(), frames);
        }
        else
        {
            mixer.Advance(frames);
        }
        return out;
    }

    Way way;
    AudioMixer mixer;
    // Commands carry raw pointers, so the clips are held here while the mixer plays them.
    std::vector<std::shared_ptr<const AudioClip>> clips;
};

// Sets only the type and slot; the other fields keep their defaults, and a caller fills in those
// its command type needs.
AudioCommand Command(AudioCommand::Type type, int slot)
{
    AudioCommand command;
    command.type = type;
    command.slot = static_cast<std::uint16_t>(slot);
    return command;
}

// Runs one script of commands and block lengths on three mixers and compares their states after
// every block. The rendered mixer with sounding clips is the reference; the second differs from it
// only in having silent clips, and the third has the same silent clips but is advanced, so a
// mismatch points to one of the two changes.
TEST(UnheardAudio, AdvancingMovesEverythingOnAsMixingDoesAndSilentClipsPlayForTheirLength)
{
    using Type = AudioCommand::Type;
    // The order matters, as the script names clips by index: 0 to 2 go to the sources of the same
    // number, 3 and 4 are played as one-shots.
    const std::vector<std::shared_ptr<const AudioClip>> sounding{
        ConstantClip(3000, 0.5F, 0.25F), MonoClip(5000, 0.3F), ConstantClip(2000, 0.2F, 0.2F),
        MonoClip(700, 0.4F), MonoClip(9000, 0.1F)};
    std::vector<std::shared_ptr<const AudioClip>> silent;
    for (const auto& clip : sounding)
    {
        silent.push_back(SilentLike(*clip));
    }
    ScriptedMixer heard(ScriptedMixer::Way::Rendered, sounding);
    ScriptedMixer silentlyHeard(ScriptedMixer::Way::Rendered, silent);
    ScriptedMixer unheard(ScriptedMixer::Way::Advanced, silent);
    ScriptedMixer* const mixers[] = {&heard, &silentlyHeard, &unheard};

    // What each block begins with, then its length.
    const std::vector<std::pair<std::function<void(ScriptedMixer&)>, int>> blocks{
        {[](ScriptedMixer& m)
         {
             m.Post(Command(Type::SetClip, 0), 0);
             auto loop = Command(Type::SetLoop, 0);
             loop.flag = true;
             m.Post(loop);
             m.Post(Command(Type::Play, 0));
             m.Post(Command(Type::SetClip, 1), 1);
             auto scheduled = Command(Type::PlayScheduled, 1);
             // The first four blocks add up to 256 + 100 + 3 + 1024 = 1383 frames, so this start
             // is still ahead when the pause comes.
             scheduled.frame = 1500;
             m.Post(scheduled);
             m.Post(Command(Type::SetClip, 2), 2);
             m.Post(Command(Type::Play, 2));
             // For a one-shot the slot is the voice, the number OneShotFinished is asked about
             // below, while sourceSlot names the source it belongs to.
             auto once = Command(Type::PlayOnce, 0);
             once.sourceSlot = 0;
             once.generation = 1;
             once.left = 1.0F;
             m.Post(once, 3);
         },
         256},
        {[](ScriptedMixer& m)
         {
             auto gains = Command(Type::SetGains, 0);
             gains.left = 0.3F;
             gains.right = 0.6F;
             m.Post(gains);
             auto volume = Command(Type::SetGlobalVolume, 0);
             // The global volume travels in the left field; right is not set for it.
             volume.left = 0.5F;
             m.Post(volume);
             auto once = Command(Type::PlayOnce, 1);
             once.sourceSlot = 2;
             once.generation = 2;
             once.left = 1.0F;
             m.Post(once, 4);
         },
         100},
        {[](ScriptedMixer& m) { m.Post(Command(Type::Stop, 2)); }, 3},
        {[](ScriptedMixer&) {}, 1024},
        {[](ScriptedMixer& m)
         {
             auto pause = Command(Type::SetPaused, 0);
             pause.flag = true;
             m.Post(pause);
         },
         300},
        {[](ScriptedMixer& m)
         {
             // The flag stays at its default here, in contrast to the pausing block before, and
             // that lifts the pause.
             m.Post(Command(Type::SetPaused, 0));
             auto position = Command(Type::SetPosition, 1);
             // The blocks from here on hold 700 + 4096 + 5000 = 9796 frames, more than the whole
             // 5000-frame clip, so source 1 has time to reach its end before the script is over.
             position.frame = 4000;
             m.Post(position);
         },
         700},
        {[](ScriptedMixer& m) { m.Post(Command(Type::Release, 0)); }, 4096},
        {[](ScriptedMixer&) {}, 5000},
    };
    for (std::size_t block = 0; block < blocks.size(); ++block)
    {
        SCOPED_TRACE("block " + std::to_string(block));
        std::vector<std::vector<float>> outputs;
        for (ScriptedMixer* m : mixers)
        {
            // Commands are posted before the block, so each mixer meets them at the same frame.
            blocks[block].first(*m);
            outputs.push_back(m->Block(blocks[block].second));
        }
        AudioMixer::State expected;
        heard.mixer.ReadState(expected);
        for (ScriptedMixer* m : {&silentlyHeard, &unheard})
        {
            AudioMixer::State state;
            m->mixer.ReadState(state);
            EXPECT_EQ(state.clockFrames, expected.clockFrames);
            EXPECT_EQ(state.processedCommands, expected.processedCommands);
            EXPECT_EQ(m->mixer.SettledCommands(), heard.mixer.SettledCommands());
            // Only slots 0 to 2 are used by the script.
            for (int slot = 0; slot < 3; ++slot)
            {
                EXPECT_EQ(state.sources[static_cast<std::size_t>(slot)].state,
                          expected.sources[static_cast<std::size_t>(slot)].state)
                    << "slot " << slot;
                EXPECT_EQ(state.sources[static_cast<std::size_t>(slot)].position,
                          expected.sources[static_cast<std::size_t>(slot)].position)
                    << "slot " << slot;
            }
            for (int voice = 0; voice < 2; ++voice)
            {
                // Voice 0 is started with generation 1 and voice 1 with generation 2. Asking for
                // both generations of both voices also compares the answers for pairs that were
                // never started.
                for (std::uint32_t generation = 1; generation <= 2; ++generation)
                {
                    EXPECT_EQ(m->mixer.OneShotFinished(voice, generation),
                              heard.mixer.OneShotFinished(voice, generation));
                }
            }
        }
        // Index 1 is the mixer that renders silent clips: its ones must have been overwritten with
        // zeros. The advanced mixer at index 2 is left out because its buffer is never written.
        EXPECT_TRUE(std::all_of(outputs[1].begin(), outputs[1].end(), [](float s) { return s == 0.0F; }));
        // Block 3 is 1024 frames long, so the copy below covers just that block, in which the
        // looping clip still sounds. The heard mixer must show sound there, or silence from the
        // unheard one would prove nothing.
        if (block == 3)
        {
            std::vector<float> recent(1024, 1.0F);
            heard.mixer.CopyRecentOutput(0, recent);
            ASSERT_TRUE(std::any_of(recent.begin(), recent.end(), [](float s) { return s != 0.0F; }));
            unheard.mixer.CopyRecentOutput(0, recent);
            EXPECT_TRUE(std::all_of(recent.begin(), recent.end(), [](float s) { return s == 0.0F; }));
        }
    }
    // Equal states alone would also pass if nothing ever ended, so the script must really have
    // brought the loop and the scheduled clip to their ends.
    AudioMixer::State end;
    heard.mixer.ReadState(end);
    ASSERT_EQ(end.sources[0].state, SourceState::Stopped) << "the script ends with the loop released";
    ASSERT_EQ(end.sources[1].state, SourceState::Stopped) << "the script plays the scheduled clip to its end";
}

TEST(UnheardAudio, TheRecentOutputOfMixingThenAdvancingTurnsToSilence)
{
    AudioMixer mixer(RATE);
    const auto clip = ConstantClip(AudioMixer::RECENT_OUTPUT_FRAMES * 4, 0.5F, 0.5F);
    auto setClip = Command(AudioCommand::Type::SetClip, 0);
    setClip.clip = clip.get();
    ASSERT_TRUE(mixer.Post(setClip));
    ASSERT_TRUE(mixer.Post(Command(AudioCommand::Type::Play, 0)));
    std::vector<float> block(4096 * 2);
    mixer.Render(block.data(), 4096);
    std::vector<float> recent(AudioMixer::MAX_RECENT_COPY);
    mixer.Advance(1000);
    mixer.CopyRecentOutput(1, recent);
    // The copy ends with the newest frame. Its last 1000 entries are the advanced frames, so the
    // entry at size - 1001 is the last one that was mixed.
    EXPECT_EQ(recent[recent.size() - 1001], 0.5F) << "the mixed frames before the silence are kept";
    EXPECT_EQ(recent.back(), 0.0F);
    // Long enough that the whole ring has been silent, and then some.
    for (int i = 0; i < 40; ++i)
    {
        // Forty rounds of 4096 make 163840 silent frames.
        mixer.Advance(4096);
    }
    mixer.CopyRecentOutput(1, recent);
    EXPECT_TRUE(std::all_of(recent.begin(), recent.end(), [](float s) { return s == 0.0F; }));
}

TEST(UnheardAudio, TheUnheardDeviceMovesTheClockOnAndHasNothingToRecord)
{
    ManualTimeSource time;
    CapturingLog log;
    auto made = std::make_unique<OfflineAudioDevice>(RATE, &time, OfflineAudioDevice::Output::Unheard);
    // The audio system takes ownership of the device below, so this reference is kept to reach it
    // afterwards; it is good only while the system holds the device.
    OfflineAudioDevice& device = *made;
    EXPECT_FALSE(device.IsHeard());
    EXPECT_TRUE(OfflineAudioDevice(RATE).IsHeard());
    // Asking an unheard device to record is refused with an exception rather than giving an empty
    // recording.
    EXPECT_THROW(device.SetRecording(true), std::logic_error);

    AudioSystem audio(std::move(made), time, log);
    AudioSource source(audio);
    source.SetClip(SilentLike(*ConstantClip(RATE, 1.0F, 1.0F)));
    source.Play();
    time.Step(0.25);
    audio.Update();
    EXPECT_EQ(audio.ClockFrames(), RATE / 4);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), RATE / 4);
    const auto rendered = device.Render(256);
    // Two interleaved channels of 256 frames make 512 samples.
    EXPECT_EQ(rendered.size(), 512U);
    EXPECT_TRUE(std::all_of(rendered.begin(), rendered.end(), [](float s) { return s == 0.0F; }));
    time.Step(1.0);
    audio.Update();
    // The two steps make 1.25 seconds, or RATE * 5 / 4 frames, and the direct Render call moved
    // the clock by 256 more. The clip is only RATE frames long, so it has run out by now.
    EXPECT_EQ(audio.ClockFrames(), RATE * 5 / 4 + 256);
    EXPECT_FALSE(source.IsPlaying()) << "a silent clip ends where its length ends";
}

// Writes real sound files below a temporary root, in the Sounds folder from which the last test
// loads its clip by resource name.
class MeasuredClipTest : public ::testing::Test
{
protected:
    void SetUp() override { std::filesystem::create_directories(root.Path() / "Sounds"); }

    // Encodes a sine of the asked length and returns the bytes of the file. A failed write is
    // reported with the writer's reason but does not stop the test, and an unreadable file gives
    // an empty string.
    std::string Write(const std::string& name, AudioFileFormat format, int rate, int channels,
                      std::int64_t frames)
    {
        const auto file = root.Path() / "Sounds" / name;
        std::string reason;
        EXPECT_TRUE(AudioFileWriter::Write(
            file, Sine(440.0, static_cast<double>(frames) / rate, channels, 0.5F, rate), channels, rate,
            format, &reason))
            << reason;
        return TextFile::ReadAll(file).value_or(std::string());
    }

    Testing::TemporaryDirectory root;
};

TEST_F(MeasuredClipTest, AMeasuredClipLastsWhatTheDecodedOneLasts)
{
    struct Case
    {
        const char* file;
        AudioFileFormat format;
        int rate;
        int channels;
        std::int64_t frames;
        // Only a file at the mixer's rate can be measured; another is decoded, as resampling decides.
        bool silent;
    };
    // Odd lengths such as 48001 or 72011 frames would show a length rounded to whole blocks of a
    // codec.
    const Case cases[] = {
        {"wav-48k-stereo.wav", AudioFileFormat::Wav, RATE, 2, 48001, true},
        {"ogg-48k-stereo.ogg", AudioFileFormat::OggVorbis, RATE, 2, 72011, true},
        {"ogg-48k-mono.ogg", AudioFileFormat::OggVorbis, RATE, 1, 30007, true},
        {"flac-48k-mono.flac", AudioFileFormat::Flac, RATE, 1, 50003, true},
        {"wav-44k-mono.wav", AudioFileFormat::Wav, 44100, 1, 12345, false},
        {"ogg-22k-stereo.ogg", AudioFileFormat::OggVorbis, 22050, 2, 11029, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::string bytes = Write(c.file, c.format, c.rate, c.channels, c.frames);
        const auto decoded = AudioClipDecoder::Decode(bytes, RATE);
        const auto measured = AudioClipDecoder::Measure(bytes, RATE);
        // The decoder's own count is the yardstick, not c.frames, since resampling changes the
        // number of frames in files at another rate.
        EXPECT_EQ(measured->Frames(), decoded->Frames());
        EXPECT_EQ(measured->Channels(), c.channels);
        EXPECT_EQ(measured->SampleRate(), RATE);
        EXPECT_EQ(measured->SourceSampleRate(), c.rate);
        // A file at another rate comes back with its samples, as measuring it means decoding it.
        EXPECT_EQ(measured->HoldsSamples(), !c.silent);
        EXPECT_EQ(measured->Samples().empty(), c.silent);
    }
}

TEST_F(MeasuredClipTest, WhatCannotBeDecodedCannotBeMeasured)
{
    const std::string cutOgg = Write("cut.ogg", AudioFileFormat::OggVorbis, RATE, 2, 96000);
    struct Case
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The first text begins with the letters of a WAV header, so those alone must not be enough.
    const Case cases[] = {
        {"not a sound", "RIFF, but then nothing useful", "not a sound file"},
        {"three channels", Write("three.wav", AudioFileFormat::Wav, RATE, 3, 100), "3 channels"},
        {"no frames", Write("empty.wav", AudioFileFormat::Wav, RATE, 2, 0), "holds no frames"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        try
        {
            AudioClipDecoder::Measure(c.bytes, RATE);
            // Reached only if Measure did not throw. An exception of a type other than
            // runtime_error is not caught here and fails the test as well.
            ADD_FAILURE() << "measured";
        }
        catch (const std::runtime_error& failure)
        {
            EXPECT_THAT(failure.what(), HasSubstr(c.reason));
        }
    }
    // An Ogg file cut short does not say its length: the data decides it, as for the decoder.
    const std::string cut = cutOgg.substr(0, cutOgg.size() * 9 / 10);
    EXPECT_EQ(AudioClipDecoder::Measure(cut, RATE)->Frames(), AudioClipDecoder::Decode(cut, RATE)->Frames());
}

TEST_F(MeasuredClipTest, AnEngineOnAnUnheardDeviceLoadsItsClipsMeasured)
{
    Write("tone.ogg", AudioFileFormat::OggVorbis, RATE, 2, 24000);
    // Builds a whole engine for each call, with only the device's output differing, so any
    // difference between the two clips comes from that. The clip is used after the host and its
    // data directory are gone.
    const auto load = [this](OfflineAudioDevice::Output output)
    {
        Testing::TemporaryDirectory data;
        EngineBackends backends;
        auto time = std::make_unique<ManualTimeSource>();
        // The input and the audio device share this time source by raw pointer, so both are made
        // before it is moved into the backends; the move leaves the object where it is.
        backends.input = std::make_unique<ScriptedInput>(time.get());
        backends.audio = std::make_unique<OfflineAudioDevice>(RATE, time.get(), output);
        backends.time = std::move(time);
        backends.settings = std::make_unique<HeadlessEngineSettings>(data.Path());
        backends.renderer = std::make_unique<NullRenderer>();
        CapturingLog log;
        EngineHost host(std::move(backends), root.Path(), log);
        return host.Context().resources.Load<AudioClip>("Sounds/tone");
    };
    const auto unheard = load(OfflineAudioDevice::Output::Unheard);
    const auto heard = load(OfflineAudioDevice::Output::Mixed);
    ASSERT_TRUE(unheard && heard);
    EXPECT_FALSE(unheard->HoldsSamples());
    EXPECT_TRUE(heard->HoldsSamples());
    EXPECT_EQ(unheard->Frames(), heard->Frames());
}

} // namespace
} // namespace Korvale::Engine::AudioTests

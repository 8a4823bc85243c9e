// What the mixer makes of sources: volume and pan laws, the global volume, one-shots that play over
// each other, loops, sounds that fade out when stopped, clips that stay alive exactly as long as the
// mixer may read them, every slot sounding alike, and the recent output it keeps for the spectrum.

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

namespace Korvale::Engine::AudioTests
{
namespace
{

TEST(AudioMix, VolumeAndPanLaws)
{
    // The gain a half pan leaves on the far side: cos(π/4) is about 0.707, so the 0.8 channel is
    // expected at about 0.566. The near side keeps its level.
    const float half = std::cos(std::numbers::pi_v<float> / 4.0F);
    struct Case
    {
        const char* name;
        bool stereo;
        float volume;
        float pan;
        float globalVolume;
        // Expected samples of one settled frame: the clip's level times both volumes, then the
        // pan. With 0.5 and 0.5 the stereo clip gives 0.8 * 0.25 = 0.2 left and 0.4 * 0.25 = 0.1
        // right.
        float left;
        float right;
    };
    // The stereo clip is 0.8 left and 0.4 right, the mono clip 0.8.
    const Case cases[] = {
        {"stereo as it is", true, 1.0F, 0.0F, 1.0F, 0.8F, 0.4F},
        {"half volume", true, 0.5F, 0.0F, 1.0F, 0.4F, 0.2F},
        {"silent", true, 0.0F, 0.0F, 1.0F, 0.0F, 0.0F},
        {"hard left", true, 1.0F, -1.0F, 1.0F, 0.8F, 0.0F},
        {"hard right", true, 1.0F, 1.0F, 1.0F, 0.0F, 0.4F},
        {"half right: left at -3 dB", true, 1.0F, 0.5F, 1.0F, 0.8F * half, 0.4F},
        {"volume above 1 is 1", true, 2.0F, 0.0F, 1.0F, 0.8F, 0.4F},
        {"pan beyond the side is the side", true, 1.0F, -3.0F, 1.0F, 0.8F, 0.0F},
        {"mono on both sides", false, 1.0F, 0.0F, 1.0F, 0.8F, 0.8F},
        {"mono half left", false, 1.0F, -0.5F, 1.0F, 0.8F, 0.8F * half},
        {"mono quiet and right", false, 0.5F, 1.0F, 1.0F, 0.0F, 0.4F},
        {"global volume scales everything", true, 0.5F, 0.0F, 0.5F, 0.2F, 0.1F},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        OfflineAudio offline;
        offline.audio.SetGlobalVolume(c.globalVolume);
        AudioSource source(offline.audio);
        source.SetClip(c.stereo ? ConstantClip(4000, 0.8F, 0.4F) : MonoClip(4000, 0.8F));
        source.SetVolume(c.volume);
        source.SetPan(c.pan);
        source.Play();
        const auto out = offline.Render(2000);
        // Past the global volume's glide from its start at 1.
        EXPECT_NEAR(out[2 * 1000], c.left, 1e-6);
        EXPECT_NEAR(out[2 * 1000 + 1], c.right, 1e-6);
    }
}

TEST(AudioMix, AVolumeChangeWhilePlayingGlidesInsteadOfClicking)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    source.SetClip(ConstantClip(4000, 1.0F, 1.0F));
    source.Play();
    offline.Render(100);
    source.SetVolume(0.2F);
    const auto out = offline.Render(1000);
    // The glide's first step already shows in the first frame after the change, yet it is small:
    // below 1 but above 0.9, where a jump would read 0.2.
    EXPECT_LT(out[0], 1.0F);
    EXPECT_GT(out[0], 0.9F);
    for (int frame = 1; frame < AudioMixer::GAIN_RAMP_FRAMES; ++frame)
    {
        ASSERT_LT(out[2 * frame], out[2 * (frame - 1)]) << "frame " << frame;
    }
    EXPECT_NEAR(out[2 * AudioMixer::GAIN_RAMP_FRAMES], 0.2F, 1e-6);
    EXPECT_NEAR(out[2 * 999], 0.2F, 1e-6);
}

TEST(AudioMix, OneShotsOverlapInsteadOfCuttingEachOther)
{
    OfflineAudio offline;
    AudioSource effects(offline.audio);
    const auto sound = ConstantClip(1000, 0.25F, 0.25F);
    effects.PlayOnce(sound);
    auto out = offline.Render(300);
    // The first sound covers frames 0 to 999 and this one, asked for after 300 mixed frames, 300
    // to 1299. The mix is therefore 0.5 from 300 to 999, and the checks sit on the first or last
    // frame of each stretch.
    effects.PlayOnce(sound);
    const auto rest = offline.Render(1700);
    out.insert(out.end(), rest.begin(), rest.end());
    EXPECT_FLOAT_EQ(out[2 * 299], 0.25F);
    EXPECT_FLOAT_EQ(out[2 * 300], 0.5F);
    EXPECT_FLOAT_EQ(out[2 * 999], 0.5F);
    EXPECT_FLOAT_EQ(out[2 * 1000], 0.25F);
    EXPECT_FLOAT_EQ(out[2 * 1299], 0.25F);
    EXPECT_FLOAT_EQ(out[2 * 1300], 0.0F);
    // One-shots leave the source's own clip, position and playing flag alone.
    EXPECT_FALSE(effects.IsPlaying());
}

TEST(AudioMix, OneShotsFollowTheSourceAndStopWithIt)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    source.SetClip(ConstantClip(4000, 0.5F, 0.5F));
    source.SetVolume(0.5F);
    source.SetPan(-1.0F);
    source.Play();
    // The 2.0 is the one-shot's own scale, and unlike the source's volume it is not held to 1:
    // 0.25 * 2.0 * 0.5 = 0.25 joins the clip's 0.5 * 0.5 = 0.25. Held to 1, the sum would be
    // 0.375.
    source.PlayOnce(ConstantClip(4000, 0.25F, 0.25F), 2.0F);
    const auto out = offline.Render(500);
    EXPECT_FLOAT_EQ(out[2 * 400], 0.25F + 0.25F);
    EXPECT_FLOAT_EQ(out[2 * 400 + 1], 0.0F);

    source.Stop();
    const auto stopped = offline.Render(500);
    const int fade = offline.device->SampleRate() / 200;
    // The two sounds together stood at 0.5, so a first frame above 0.4 shows that both are fading;
    // had either been cut dead, at most 0.25 would be left.
    EXPECT_GT(stopped[0], 0.4F);
    EXPECT_EQ(FirstFrameAbove({stopped.begin() + 2 * fade, stopped.end()}, 0.0F), -1);
    EXPECT_EQ(FirstFrameAbove(stopped, 0.0F, 1), -1);
}

// However the game ends a sound, it glides to nothing within five milliseconds: one that dropped to
// nothing from one frame to the next would click. The clip it read stays alive until it has.
TEST(AudioMix, AStoppedSoundFadesOutInsteadOfDropping)
{
    struct Case
    {
        const char* how;
        // Takes the owning pointer by reference, not the source, so that one case can destroy the
        // source itself.
        std::function<void(std::unique_ptr<AudioSource>&)> stop;
    };
    const Case cases[] = {
        {"stop",
         [](auto& source)
         {
             source->Stop();
         }},
        {"no clip",
         [](auto& source)
         {
             source->SetClip(nullptr);
         }},
        {"another clip",
         [](auto& source)
         {
             // The new clip has the old one's length but is silent, so whatever is still heard
             // comes from the old clip.
             source->SetClip(ConstantClip(4000, 0.0F, 0.0F));
         }},
        {"source let go of",
         [](auto& source)
         {
             source.reset();
         }},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.how);
        OfflineAudio offline;
        // This mixer mixes nothing; it only tells how long a fade lasts at this rate. The loops
        // and slices below are measured with it, so it is pinned to 48000 * 0.005 = 240 first.
        const int fade = AudioMixer(RATE).FadeFrames();
        ASSERT_EQ(fade, 240);
        auto source = std::make_unique<AudioSource>(offline.audio);
        // Not const, so that it can be moved into the source. After the move the test holds just a
        // weak pointer, which expires once the source and the audio system have both let go.
        auto clip = ConstantClip(4000, 0.5F, 0.5F);
        const std::weak_ptr<const AudioClip> played = clip;
        source->SetClip(std::move(clip));
        source->Play();
        offline.Render(1000);
        c.stop(source);

        // These 64 frames end well inside the 240-frame fade, so the mixer still needs the clip
        // here, whichever way the sound was ended.
        auto out = offline.Render(64, 64);
        EXPECT_FALSE(played.expired());
        const auto rest = offline.Render(2000 - 64, 64);
        out.insert(out.end(), rest.begin(), rest.end());
        // Only after Stop does the source still hold the played clip, which must then stay alive.
        // The length can't tell it from the silent replacement, so the first sample is looked at
        // too.
        const bool stillOnTheSource = source && source->Clip() != nullptr &&
                                      source->Clip()->Frames() == 4000 &&
                                      source->Clip()->Samples()[0] != 0.0F;
        EXPECT_EQ(played.expired(), !stillOnTheSource);
        EXPECT_GT(out[0], 0.49F);
        for (int frame = 1; frame < fade; ++frame)
        {
            ASSERT_LT(out[2 * frame], out[2 * (frame - 1)]) << "frame " << frame;
            ASSERT_LT(out[2 * (frame - 1)] - out[2 * frame], 0.01F) << "frame " << frame;
        }
        EXPECT_EQ(FirstFrameAbove({out.begin() + 2 * fade, out.end()}, 0.0F), -1);
        if (source)
        {
            EXPECT_FALSE(source->IsPlaying());
        }
    }
}

TEST(AudioMix, WhenEveryOneShotVoiceIsBusyTheOldestGivesWay)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    // The first one-shot is louder, so the mix shows whether it is the one that was dropped.
    source.PlayOnce(ConstantClip(2000, 0.5F, 0.5F));
    const auto quiet = ConstantClip(2000, 0.01F, 0.01F);
    // Running from 1 to MAX_ONE_SHOTS inclusive, the loop adds MAX_ONE_SHOTS quiet sounds to the
    // loud one, one more than there are voices.
    for (int i = 1; i <= AudioMixer::MAX_ONE_SHOTS; ++i)
    {
        source.PlayOnce(quiet);
    }
    const auto out = offline.Render(100);
    // Had a quiet sound been dropped instead, this would read 0.49 higher. Nothing was mixed
    // before the last PlayOnce, so the loud sound has no fade-out that could reach frame 50.
    EXPECT_NEAR(out[2 * 50], 0.01F * AudioMixer::MAX_ONE_SHOTS, 1e-4);
}

TEST(AudioMix, ALoopingSourceRunsOnAcrossTheClipsEnd)
{
    OfflineAudio offline;
    std::vector<float> ramp;
    for (int i = 0; i < 300; ++i)
    {
        // Each frame has its own value, so one skipped or repeated at the wrap shows. In blocks of
        // 256 the clip's ends at 300, 600 and 900 all fall inside a block.
        ramp.push_back(static_cast<float>(i) / 300.0F);
    }
    AudioSource source(offline.audio);
    source.SetClip(std::make_shared<const AudioClip>(ramp, 1, RATE));
    source.SetLoop(true);
    source.Play();
    const auto out = offline.Render(1000);
    for (int frame = 0; frame < 1000; ++frame)
    {
        ASSERT_FLOAT_EQ(out[2 * frame], ramp[static_cast<std::size_t>(frame % 300)]) << "frame " << frame;
    }
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(source.PositionFrames(), 1000 % 300);
}

TEST(AudioMix, AClipStaysAliveUntilTheMixerHasLetGoOfIt)
{
    OfflineAudio offline;
    auto source = std::make_unique<AudioSource>(offline.audio);

    auto clip = ConstantClip(4000, 0.5F, 0.5F);
    const std::weak_ptr<const AudioClip> replaced = clip;
    source->SetClip(std::move(clip));
    source->Play();
    offline.Render(256);
    source->SetClip(nullptr);
    offline.audio.Update();
    // The mixer has not been told yet: it may still be reading the clip.
    EXPECT_FALSE(replaced.expired());
    // One callback of 256 frames is enough: it takes in the change and mixes the 240-frame fade to
    // its end, and once Render has called Update the clip is gone.
    offline.Render(256);
    EXPECT_TRUE(replaced.expired());

    auto effect = ConstantClip(300, 0.5F, 0.5F);
    const std::weak_ptr<const AudioClip> oneShot = effect;
    source->PlayOnce(std::move(effect));
    // The one-shot is 300 frames long: 44 remain after this block, so the mixer still needs it,
    // and the next block finishes it.
    offline.Render(256);
    EXPECT_FALSE(oneShot.expired());
    offline.Render(256);
    EXPECT_TRUE(oneShot.expired());

    auto held = ConstantClip(4000, 0.5F, 0.5F);
    const std::weak_ptr<const AudioClip> ofDestroyedSource = held;
    source->SetClip(std::move(held));
    source->Play();
    offline.Render(256);
    source.reset();
    offline.audio.Update();
    EXPECT_FALSE(ofDestroyedSource.expired());
    const auto out = offline.Render(256);
    EXPECT_TRUE(ofDestroyedSource.expired());
    EXPECT_EQ(FirstFrameAbove({out.begin() + 2 * 240, out.end()}, 0.0F), -1);
}

TEST(AudioMix, AFullCommandQueueLosesNoCommand)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    source.SetClip(ConstantClip(4000, 1.0F, 1.0F));
    // Nothing is rendered in between, so no mixing empties the queue while more changes are asked
    // for than it can hold.
    for (std::size_t i = 0; i < AudioMixer::COMMAND_CAPACITY + 100; ++i)
    {
        source.SetVolume(static_cast<float>(i % 100) / 100.0F);
    }
    source.SetVolume(0.3F);
    source.Play();
    EXPECT_TRUE(source.IsPlaying());
    const auto out = offline.Render(500);
    EXPECT_NEAR(out[2 * 400], 0.3F, 1e-6);
}

// Sets what the commands here share and leaves the other fields at their defaults for the test to
// fill. The clip is a bare pointer, so the caller must keep it alive while a mixer may read it.
AudioCommand Command(AudioCommand::Type type, int slot, const AudioClip* clip = nullptr)
{
    AudioCommand command;
    command.type = type;
    command.slot = static_cast<std::uint16_t>(slot);
    command.clip = clip;
    return command;
}

// The mixer walks only the sources and one-shots that sound, so each slot, in the first or the last
// of its words, must sound when asked and fall silent, and be seen stopped, when its clip ends.
TEST(AudioMix, EverySlotSoundsAndItsEndIsPublished)
{
    const auto clip = ConstantClip(600, 0.25F, 0.5F);
    const auto effect = MonoClip(300, 0.125F);
    for (const int slot : {0, 63, 64, 127})
    {
        SCOPED_TRACE(slot);
        AudioMixer mixer(RATE);
        // The one-shot voice mirrors the slot's place in its word: slots 0 and 64 go with voice
        // 63, slots 63 and 127 with voice 0.
        const int oneShot = 63 - slot % 64;
        AudioCommand once = Command(AudioCommand::Type::PlayOnce, oneShot, effect.get());
        once.sourceSlot = static_cast<std::uint16_t>(slot);
        once.generation = 7;
        once.left = 1.0F;
        for (const auto& command : {Command(AudioCommand::Type::SetClip, slot, clip.get()),
                                    Command(AudioCommand::Type::Play, slot), once})
        {
            ASSERT_TRUE(mixer.Post(command));
        }
        std::vector<float> out(2 * 1024);
        mixer.Render(out.data(), 1024);
        // Both sounds start at frame 0: 0.25 + 0.125 = 0.375 on the left and 0.5 + 0.125 = 0.625
        // on the right. The effect ends after 300 frames and the clip runs on alone to 600.
        for (const auto& [frame, left, right] : std::array<std::tuple<int, float, float>, 4>{
                 {{0, 0.375F, 0.625F}, {299, 0.375F, 0.625F}, {300, 0.25F, 0.5F}, {599, 0.25F, 0.5F}}})
        {
            EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(2 * frame)], left) << "frame " << frame;
            EXPECT_FLOAT_EQ(out[static_cast<std::size_t>(2 * frame + 1)], right) << "frame " << frame;
        }
        EXPECT_EQ(FirstFrameAbove({out.begin() + 2 * 600, out.end()}, 0.0F), -1);
        EXPECT_TRUE(mixer.OneShotFinished(oneShot, 7));
        AudioMixer::State state;
        mixer.ReadState(state);
        EXPECT_EQ(state.sources[static_cast<std::size_t>(slot)].state, SourceState::Stopped);
        EXPECT_EQ(state.sources[static_cast<std::size_t>(slot)].position, 0);

        // Played again from the middle, it is seen playing where the block left it.
        AudioCommand seek = Command(AudioCommand::Type::SetPosition, slot);
        seek.frame = 200;
        for (const auto& command : {seek, Command(AudioCommand::Type::Play, slot)})
        {
            ASSERT_TRUE(mixer.Post(command));
        }
        // From frame 200 a block of 100 leaves the source at 300. The clip is still on the slot
        // and the one-shot has ended, so the first frame reads the clip's 0.25 alone.
        mixer.Render(out.data(), 100);
        EXPECT_FLOAT_EQ(out[0], 0.25F);
        mixer.ReadState(state);
        EXPECT_EQ(state.sources[static_cast<std::size_t>(slot)].state, SourceState::Playing);
        EXPECT_EQ(state.sources[static_cast<std::size_t>(slot)].position, 300);
    }
}

// A ramp no two frames of which are alike: any frame of the recent output that is not the mixed frame
// of its place shows.
std::shared_ptr<const AudioClip> RampClip(std::int64_t frames)
{
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (std::int64_t i = 0; i < frames; ++i)
    {
        // Whole numbers up to 100000 divided by a power of two are exact in a float, so the test
        // can compare for equality. Counting from i + 1 keeps the first frame apart from silence,
        // and the opposite sign on the right shows swapped channels.
        samples[static_cast<std::size_t>(2 * i)] = static_cast<float>(i + 1) / 131072.0F;
        samples[static_cast<std::size_t>(2 * i + 1)] = -static_cast<float>(i + 1) / 131072.0F;
    }
    return std::make_shared<const AudioClip>(std::move(samples), 2, RATE);
}

TEST(AudioMix, TheRecentOutputIsTheLatestFramesMixed)
{
    struct Case
    {
        const char* name;
        std::vector<int> blocks;
    };
    const int ring = static_cast<int>(AudioMixer::RECENT_OUTPUT_FRAMES);
    // In the third case the writes end on the ring's end, then 7 frames into the next round, then
    // 3 frames before its end (7 + ring - 10), and the last 300 cross it and stop 297 into the
    // round after.
    const Case cases[] = {
        {"less than asked for, after silence", {100}},
        {"blocks of the callback's size, round the ring twice", std::vector<int>(300, CALLBACK_FRAMES)},
        {"blocks ending on the ring's end and across it", {1000, ring - 1000, 7, ring - 10, 300}},
        {"one block longer than the ring", {ring + 5000}},
    };
    const auto clip = RampClip(100000);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        AudioMixer mixer(RATE);
        ASSERT_TRUE(mixer.Post(Command(AudioCommand::Type::SetClip, 5, clip.get())));
        ASSERT_TRUE(mixer.Post(Command(AudioCommand::Type::Play, 5)));
        std::vector<float> mixed;
        for (const int frames : c.blocks)
        {
            std::vector<float> block(static_cast<std::size_t>(2 * frames));
            mixer.Render(block.data(), frames);
            mixed.insert(mixed.end(), block.begin(), block.end());
        }
        for (const auto count : {std::int64_t{1}, std::int64_t{300}, AudioMixer::MAX_RECENT_COPY})
        {
            for (int channel = 0; channel < AudioMixer::CHANNELS; ++channel)
            {
                std::vector<float> recent(static_cast<std::size_t>(count));
                mixer.CopyRecentOutput(channel, recent);
                const auto total = static_cast<std::int64_t>(mixed.size() / 2);
                for (std::int64_t i = 0; i < count; ++i)
                {
                    // The latest frame goes last. With 100 frames mixed and 300 asked for, i = 0
                    // is frame -200, so the first 200 values must be silence and the mixed frames
                    // begin at i = 200.
                    const std::int64_t frame = total - count + i;
                    const float expected =
                        frame < 0 ? 0.0F : mixed[static_cast<std::size_t>(2 * frame + channel)];
                    ASSERT_EQ(recent[static_cast<std::size_t>(i)], expected)
                        << "channel " << channel << ", " << count << " asked for, frame " << frame;
                }
            }
        }
    }
}

TEST(AudioMix, ClipsAtAnotherRateAreRefused)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    const auto other = std::make_shared<const AudioClip>(std::vector<float>(100, 0.5F), 1, 44100);
    EXPECT_THROW(source.SetClip(other), std::invalid_argument);
    EXPECT_THROW(source.PlayOnce(other), std::invalid_argument);
    // A one-shot needs a clip, so null is refused here, while SetClip takes null to leave the
    // source without one.
    EXPECT_THROW(source.PlayOnce(nullptr), std::invalid_argument);
    EXPECT_EQ(source.Clip(), nullptr);
}

} // namespace
} // namespace Korvale::Engine::AudioTests

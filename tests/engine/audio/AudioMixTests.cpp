// What the mixer makes of sources: volume and pan laws, the global volume, one-shots that play over
// each other, loops, sounds that fade out when stopped, and clips that stay alive exactly as long as
// the mixer may read them.

#include "engine/audio/AudioSource.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace Korvale::Engine::AudioTests
{
namespace
{

TEST(AudioMix, VolumeAndPanLaws)
{
    const float half = std::cos(std::numbers::pi_v<float> / 4.0F);
    struct Case
    {
        const char* name;
        bool stereo;
        float volume;
        float pan;
        float globalVolume;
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
    source.PlayOnce(ConstantClip(4000, 0.25F, 0.25F), 2.0F);
    const auto out = offline.Render(500);
    EXPECT_FLOAT_EQ(out[2 * 400], 0.25F + 0.25F);
    EXPECT_FLOAT_EQ(out[2 * 400 + 1], 0.0F);

    source.Stop();
    const auto stopped = offline.Render(500);
    const int fade = offline.device->SampleRate() / 200;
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
        const int fade = AudioMixer(RATE).FadeFrames();
        ASSERT_EQ(fade, 240);
        auto source = std::make_unique<AudioSource>(offline.audio);
        auto clip = ConstantClip(4000, 0.5F, 0.5F);
        const std::weak_ptr<const AudioClip> played = clip;
        source->SetClip(std::move(clip));
        source->Play();
        offline.Render(1000);
        c.stop(source);

        auto out = offline.Render(64, 64);
        EXPECT_FALSE(played.expired());
        const auto rest = offline.Render(2000 - 64, 64);
        out.insert(out.end(), rest.begin(), rest.end());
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
    for (int i = 1; i <= AudioMixer::MAX_ONE_SHOTS; ++i)
    {
        source.PlayOnce(quiet);
    }
    const auto out = offline.Render(100);
    EXPECT_NEAR(out[2 * 50], 0.01F * AudioMixer::MAX_ONE_SHOTS, 1e-4);
}

TEST(AudioMix, ALoopingSourceRunsOnAcrossTheClipsEnd)
{
    OfflineAudio offline;
    std::vector<float> ramp;
    for (int i = 0; i < 300; ++i)
    {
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
    offline.Render(256);
    EXPECT_TRUE(replaced.expired());

    auto effect = ConstantClip(300, 0.5F, 0.5F);
    const std::weak_ptr<const AudioClip> oneShot = effect;
    source->PlayOnce(std::move(effect));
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

TEST(AudioMix, ClipsAtAnotherRateAreRefused)
{
    OfflineAudio offline;
    AudioSource source(offline.audio);
    const auto other = std::make_shared<const AudioClip>(std::vector<float>(100, 0.5F), 1, 44100);
    EXPECT_THROW(source.SetClip(other), std::invalid_argument);
    EXPECT_THROW(source.PlayOnce(other), std::invalid_argument);
    EXPECT_THROW(source.PlayOnce(nullptr), std::invalid_argument);
    EXPECT_EQ(source.Clip(), nullptr);
}

} // namespace
} // namespace Korvale::Engine::AudioTests

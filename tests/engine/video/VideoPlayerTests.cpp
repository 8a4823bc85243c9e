// Playing a video: pictures in order at their times on the audio clock, the sound track in step, the
// loop, pause, stop and restart, the headless surface seeing what a texture would, and a player
// closed while its decoder runs letting go of everything.

#include "engine/audio/AudioSource.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/video/NullVideoSurface.h"
#include "engine/video/TextureVideoSurface.h"
#include "engine/video/Video.h"
#include "engine/video/VideoPlayer.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"
#include "tests/engine/video/VideoTestKit.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <numeric>

namespace Korvale::Engine::VideoTests
{
namespace
{

// Decoded pictures only come near the colours they were made with; this is the difference allowed
// in a channel.
constexpr float COLOUR_TOLERANCE = 0.08F;

class VideoPlayerTest : public ::testing::Test
{
protected:
    // The file is written anew on each call and read back whole, and the video is decoded from
    // those bytes at the engine's sample rate.
    std::shared_ptr<const Video> Make(const TestVideo& settings)
    {
        const auto file = content.Path() / "clip.webm";
        WriteTestVideo(file, settings);
        std::ifstream in(file, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return Video::Decode(bytes, engine.Context().audio.SampleRate());
    }

    // One frame as a deterministic run has it: the decoder ahead, then the engine's frame, then the
    // player's update.
    void Step(VideoPlayer& player)
    {
        // Waiting first means the next picture does not depend on how fast the decoder's thread
        // happens to run.
        player.WaitForDecoder();
        engine.RunFrame();
        player.PerformUpdate();
    }

    AudioSystem& Audio() { return engine.Context().audio; }

    Testing::TemporaryDirectory content;
    Testing::HeadlessEngine engine{content.Path()};
};

// One pixel in the middle stands for the picture, so the check works for textures of different
// sizes.
void ExpectColour(const Texture& texture, Color expected)
{
    const Color seen = texture.GetPixel(texture.Width() / 2, texture.Height() / 2);
    EXPECT_NEAR(seen.r, expected.r, COLOUR_TOLERANCE);
    EXPECT_NEAR(seen.g, expected.g, COLOUR_TOLERANCE);
    EXPECT_NEAR(seen.b, expected.b, COLOUR_TOLERANCE);
}

TEST_F(VideoPlayerTest, PicturesArriveInOrderAtTheirTimesOnTheAudioClockWithTheSoundInStep)
{
    const auto video = Make({.frames = 12, .framesPerSecond = 10});
    // Scaled to a texture of another size, and on the headless surface: the same pictures at the
    // same moments.
    auto texture = std::make_shared<Texture>(32, 20);
    TextureVideoSurface textureSurface(texture);
    NullVideoSurface nullSurface;
    for (IVideoSurface* surface :
         {static_cast<IVideoSurface*>(&textureSurface), static_cast<IVideoSurface*>(&nullSurface)})
    {
        SCOPED_TRACE(surface == &nullSurface ? "headless" : "texture");
        // The sound is declared before the player, so the player is destroyed first and does not
        // outlive the source it drives.
        AudioSource sound(Audio());
        VideoPlayer player(Audio());
        player.Open(video, *surface);
        player.SetAudioOutput(&sound);
        player.SetLooping(false);
        player.Play();
        // Play alone shows nothing; the first picture comes with an update.
        EXPECT_EQ(player.Frame(), -1);
        std::int64_t previous = -1;
        std::vector<std::int64_t> seen;
        while (player.IsPlaying())
        {
            Step(player);
            // The picture due is the time multiplied by the rate, rounded down: 0.35 s at 10 per
            // second is picture 3. The tiny addition keeps a time a hair below a boundary from
            // counting as the picture before, and the limit keeps 1.2 s from asking for picture 12
            // when the last is 11.
            const auto expected = std::min<std::int64_t>(
                static_cast<std::int64_t>(std::floor(player.Time() * video->FramesPerSecond() + 1e-9)),
                video->FrameCount() - 1);
            ASSERT_EQ(player.Frame(), expected) << "at " << player.Time() << " s";
            if (player.Frame() != previous)
            {
                seen.push_back(player.Frame());
                previous = player.Frame();
                if (surface == &textureSurface)
                {
                    ExpectColour(*texture, PictureColour(player.Frame()));
                }
            }
            // A source that is only scheduled has not begun to sound, so its position cannot be
            // compared yet.
            if (sound.IsPlaying() && !sound.IsScheduled())
            {
                EXPECT_NEAR(sound.Position(), player.Time(), 1e-3);
            }
            // The clip lasts 1.2 s, so this ends a loop that would otherwise run for ever.
            ASSERT_LT(player.Time(), 3.0) << "the video never ended";
        }
        std::vector<std::int64_t> everyFrame(12);
        std::iota(everyFrame.begin(), everyFrame.end(), 0);
        // The list grows only when the picture changes, so equality means that none was skipped,
        // repeated or out of order.
        EXPECT_EQ(seen, everyFrame);
        // A video that ends without looping rests on its last picture as paused, unlike a stopped
        // one, which goes back to -1.
        EXPECT_TRUE(player.IsPaused());
        EXPECT_EQ(player.Frame(), 11);
        EXPECT_FALSE(sound.IsPlaying());
    }
    // The surface is handed a picture once, however many engine frames it stays up.
    EXPECT_EQ(nullSurface.PicturesShown(), 12);
    EXPECT_EQ(nullSurface.LastFrame(), 11);
}

TEST_F(VideoPlayerTest, ALoopingVideoStartsAgainAtItsFirstPictureAndSound)
{
    const auto video = Make({.frames = 6, .framesPerSecond = 10});
    auto texture = std::make_shared<Texture>(64, 48);
    TextureVideoSurface surface(texture);
    AudioSource sound(Audio());
    VideoPlayer player(Audio());
    player.Open(video, surface);
    player.SetAudioOutput(&sound);
    player.Play();
    std::vector<std::int64_t> seen;
    // Fourteen pictures are two full rounds of six and the start of a third, so the loop point is
    // crossed twice.
    while (seen.size() < 14)
    {
        Step(player);
        ASSERT_TRUE(player.IsPlaying());
        if (player.Frame() >= 0 && (seen.empty() || seen.back() != player.Frame()))
        {
            seen.push_back(player.Frame());
            ExpectColour(*texture, PictureColour(player.Frame()));
            // This is picture 0 after a wrap. A picture lasts 0.1 s, so both the clock and the
            // sound must have gone back to less than that.
            if (player.Frame() == 0 && seen.size() > 1)
            {
                EXPECT_LT(player.Time(), 0.1);
                EXPECT_TRUE(sound.IsPlaying());
                EXPECT_LT(sound.Position(), 0.1);
            }
        }
    }
    EXPECT_EQ(seen, (std::vector<std::int64_t>{0, 1, 2, 3, 4, 5, 0, 1, 2, 3, 4, 5, 0, 1}));
}

TEST_F(VideoPlayerTest, PauseHoldsThePictureAndStopOrRestartBeginsAgainAtTheFirst)
{
    const auto video = Make({.frames = 12, .framesPerSecond = 10});
    NullVideoSurface surface;
    AudioSource sound(Audio());
    VideoPlayer player(Audio());
    player.Open(video, surface);
    player.SetAudioOutput(&sound);
    player.Play();
    while (player.Frame() < 4)
    {
        Step(player);
    }

    player.Pause();
    const double pausedAt = player.Time();
    EXPECT_TRUE(player.IsPaused());
    EXPECT_FALSE(sound.IsPlaying());
    // The engine's frames go on while the player is paused, so the clock has every chance to drift
    // if the pause did not hold it.
    for (int i = 0; i < 30; ++i)
    {
        Step(player);
    }
    EXPECT_EQ(player.Frame(), 4);
    EXPECT_DOUBLE_EQ(player.Time(), pausedAt);
    player.Play();
    Step(player);
    // One step after resuming adds one frame's time; the time spent paused is not caught up.
    EXPECT_NEAR(player.Time(), pausedAt + Testing::HeadlessEngine::FRAME_TIME, 1e-6);
    EXPECT_EQ(player.Frame(), 4);
    EXPECT_TRUE(sound.IsPlaying());
    EXPECT_NEAR(sound.Position(), player.Time(), 1e-3);

    for (const bool restart : {false, true})
    {
        SCOPED_TRACE(restart ? "restart" : "stop, then play");
        // The second round goes on from the picture 0 reached by the first, so both start from the
        // middle of the video.
        while (player.Frame() < 7)
        {
            Step(player);
        }
        if (restart)
        {
            player.Restart();
        }
        else
        {
            player.Stop();
            EXPECT_FALSE(player.IsPlaying());
            EXPECT_FALSE(player.IsPaused());
            EXPECT_EQ(player.Frame(), -1);
            EXPECT_FALSE(sound.IsPlaying());
            // An update while stopped must not bring a picture back.
            Step(player);
            EXPECT_EQ(player.Frame(), -1);
            player.Play();
        }
        Step(player);
        EXPECT_EQ(player.Frame(), 0);
        // The surface is asked as well, since the player's own number could be right while the old
        // picture stayed up.
        EXPECT_EQ(surface.LastFrame(), 0);
    }
}

TEST_F(VideoPlayerTest, ClosingWhileTheDecoderRunsLetsGoOfTheVideo)
{
    const auto video = Make({.frames = 30, .framesPerSecond = 30});
    auto texture = std::make_shared<Texture>(64, 48);
    TextureVideoSurface surface(texture);
    AudioSource sound(Audio());
    {
        // The inner scope destroys the player before the counts are checked.
        VideoPlayer player(Audio());
        player.Open(video, surface);
        player.SetAudioOutput(&sound);
        player.Play();
        // No waiting for the decoder: it is busy when the player goes.
        engine.RunFrame();
        player.PerformUpdate();
        // Opening again while the first decoding is under way has to let go of that one too, not
        // only the last.
        player.Open(video, surface);
        player.Play();
        engine.RunFrame();
        player.PerformUpdate();
    }
    // A count of 1 leaves only the test's own pointer, so neither the player nor its decoder still
    // holds the video.
    EXPECT_EQ(video.use_count(), 1);
    EXPECT_FALSE(sound.IsPlaying());

    VideoPlayer closed(Audio());
    closed.Open(video, surface);
    closed.Play();
    closed.Close();
    EXPECT_FALSE(closed.Opened());
    EXPECT_FALSE(closed.IsPlaying());
    // Calls after closing must do nothing, and above all not take hold of the video again.
    closed.Play();
    closed.PerformUpdate();
    EXPECT_EQ(video.use_count(), 1);
}

TEST(VideoSurface, ARenderTargetWithoutPixelsCannotShowAVideo)
{
    // A render texture can be passed as a texture, so the type does not keep it out; the
    // constructor has to refuse it, as it does null.
    EXPECT_THROW(TextureVideoSurface(std::make_shared<RenderTexture>(16, 16)), std::invalid_argument);
    EXPECT_THROW(TextureVideoSurface(nullptr), std::invalid_argument);
}

} // namespace
} // namespace Korvale::Engine::VideoTests

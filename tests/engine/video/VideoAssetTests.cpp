// Loading videos by resource path: what a good file holds, and damaged or wrong files refused with
// their name and the reason, never a crash.

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileWriter.h"
#include "engine/resources/ResourceManager.h"
#include "engine/video/Video.h"
#include "support/HeadlessEngine.h"
#include "support/TemporaryDirectory.h"
#include "tests/engine/video/VideoTestKit.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace Korvale::Engine::VideoTests
{
namespace
{

// Binary mode keeps the platform from translating line ends, which would change the video's bytes.
std::string ReadBytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, closed at the end of the statement, so the file is complete when the
// function returns.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

TEST(VideoAsset, LoadsItsPicturesAndSoundTrackSynchronouslyAndAsynchronously)
{
    Testing::TemporaryDirectory content;
    WriteTestVideo(content.Path() / "Videos/clip.webm", {.frames = 12, .framesPerSecond = 10});
    WriteTestVideo(content.Path() / "Videos/silent.webm",
                   {.frames = 5, .framesPerSecond = 30, .withSound = false});
    Testing::HeadlessEngine engine(content.Path());
    auto& resources = engine.Context().resources;
    // Registering comes before the first load, as it is what teaches the resource manager about
    // videos. The sound track is expected at the sample rate given here, not at one of its own.
    Video::Register(resources, engine.Context().audio.SampleRate());

    const auto video = resources.Load<Video>("Videos/clip");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Width(), 64);
    EXPECT_EQ(video->Height(), 48);
    EXPECT_DOUBLE_EQ(video->FramesPerSecond(), 10.0);
    EXPECT_EQ(video->FrameCount(), 12);
    ASSERT_TRUE(video->SoundTrack());
    EXPECT_EQ(video->SoundTrack()->SampleRate(), engine.Context().audio.SampleRate());
    EXPECT_EQ(video->SoundTrack()->Channels(), 1);
    // Twelve pictures at 10 per second last 1.2 s; the tolerance lets the sound end slightly
    // before or after the last picture.
    EXPECT_NEAR(video->SoundTrack()->Length(), 1.2, 0.05);
    EXPECT_NEAR(video->Length(), 1.2, 0.05);

    const auto request = resources.LoadAsync<Video>("Videos/silent");
    // Frames run until the request reports that it is done, so a request that never finished would
    // hang the test here.
    while (!request->IsDone())
    {
        engine.RunFrame();
    }
    ASSERT_TRUE(request->Asset());
    EXPECT_EQ(request->Asset()->FrameCount(), 5);
    EXPECT_FALSE(request->Asset()->SoundTrack());
    EXPECT_NEAR(request->Asset()->Length(), 5.0 / 30.0, 0.01);
    // A second load of a path gives the same object, not another decoded copy.
    EXPECT_EQ(resources.Load<Video>("Videos/clip"), video);
}

TEST(VideoAsset, DamagedAndWrongFilesAreRefusedWithTheirNameAndWhy)
{
    Testing::TemporaryDirectory content;
    const auto videos = content.Path() / "Videos";
    WriteTestVideo(videos / "whole.webm", {.frames = 30, .framesPerSecond = 10});
    const std::string whole = ReadBytes(videos / "whole.webm");
    // Two thirds of the file still hold a readable beginning, so the loader can tell that the end
    // is missing. The 40 bytes below are too few to be known as a video, and get the same reason
    // as noise.
    WriteBytes(videos / "truncated.webm", whole.substr(0, whole.size() * 2 / 3));
    WriteBytes(videos / "headless.webm", whole.substr(0, 40));
    WriteBytes(videos / "noise.webm", std::string(4096, '\x5a'));
    const std::vector<float> tone(4800, 0.25F);
    // A proper sound file under a video's extension: it can be opened, so the refusal has to come
    // from looking for a video stream.
    ASSERT_TRUE(
        AudioFileWriter::Write(videos / "sound.ogv", tone, 1, SAMPLE_RATE, AudioFileFormat::OggVorbis));

    struct Case
    {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"Videos/truncated", "the file is truncated"},
        {"Videos/headless", "the file is damaged or not a video"},
        {"Videos/noise", "the file is damaged or not a video"},
        {"Videos/sound", "the file has no video stream"},
        {"Videos/missing", "there is no such file"},
    };
    Testing::HeadlessEngine engine(content.Path());
    Video::Register(engine.Context().resources, engine.Context().audio.SampleRate());
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        EXPECT_FALSE(engine.Context().resources.Load<Video>(c.path));
        // The whole message is compared, path and reason together, so a file refused for the wrong
        // reason fails too. When it does, the last log entry is printed, with a guard for an empty
        // log.
        EXPECT_TRUE(
            engine.Log().Contains("Unable to load '" + std::string(c.path) + "' as video: " + c.reason))
            << (engine.Log().Entries().empty() ? "" : engine.Log().Entries().back().message);
    }
    // The uncut original loads from the same manager after the five refusals, so it was the damage
    // that caused them and they left the manager working.
    EXPECT_TRUE(engine.Context().resources.Load<Video>("Videos/whole"));
}

} // namespace
} // namespace Korvale::Engine::VideoTests

// A clip's length from its file's header, found by resource path as the clip's asset is: to the
// frame what decoding the file yields, for whole files and for a WAV file cut short, and no length
// with a reason for a file that is not there, not a clip, or an Ogg file cut short (whose header
// cannot tell how much of it is left).

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioClipInfo.h"
#include "engine/audio/AudioFileWriter.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/TextFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <filesystem>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Korvale::Engine::AudioTests
{
namespace
{

using testing::HasSubstr;

class AudioClipInfoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               ("tavrine-clipinfo-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Sounds");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // Frames the decoder reads from the file, at the file's own rate so that nothing is resampled.
    std::int64_t DecodedFrames(const std::string& file, int rate) const
    {
        const auto bytes = TextFile::ReadAll(root / "Sounds" / file);
        return bytes ? AudioClipDecoder::Decode(*bytes, rate)->Frames() : -1;
    }

    std::filesystem::path root;
    CapturingLog log;
    MainThreadQueue mainThread;
};

TEST_F(AudioClipInfoTest, GivesTheFramesAndRateDecodingYieldsForWholeAndCutFiles)
{
    struct Case
    {
        const char* file;
        AudioFileFormat format;
        int rate;
        int channels;
        std::int64_t frames;
        // Keeps this share of the file's bytes, as a copy that stopped part way would.
        double keptBytes;
    };
    const Case cases[] = {
        {"wav-44k-mono.wav", AudioFileFormat::Wav, 44100, 1, 12345, 1.0},
        {"wav-48k-stereo.wav", AudioFileFormat::Wav, 48000, 2, 48001, 1.0},
        {"flac-96k-mono.flac", AudioFileFormat::Flac, 96000, 1, 50003, 1.0},
        {"ogg-48k-stereo.ogg", AudioFileFormat::OggVorbis, 48000, 2, 72011, 1.0},
        {"ogg-22k-mono.ogg", AudioFileFormat::OggVorbis, 22050, 1, 11029, 1.0},
        {"wav-cut.wav", AudioFileFormat::Wav, 44100, 2, 44100, 0.5},
    };
    ResourceManager resources(root, mainThread, log);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const auto file = root / "Sounds" / c.file;
        const auto seconds = static_cast<double>(c.frames) / c.rate;
        std::string reason;
        ASSERT_TRUE(AudioFileWriter::Write(file, Sine(440.0, seconds, c.channels, 0.5F, c.rate), c.channels,
                                           c.rate, c.format, &reason))
            << reason;
        ASSERT_EQ(DecodedFrames(c.file, c.rate), c.frames);
        if (c.keptBytes < 1.0)
        {
            std::filesystem::resize_file(
                file, static_cast<std::uintmax_t>(static_cast<double>(std::filesystem::file_size(file)) *
                                                  c.keptBytes));
        }

        const std::string path = std::string("Sounds/") + std::filesystem::path(c.file).stem().string();
        const auto info = AudioClipInfo::Read(resources, path, reason);
        ASSERT_TRUE(info.has_value()) << reason;
        EXPECT_EQ(info->SampleRate(), c.rate);
        EXPECT_EQ(info->Frames(), DecodedFrames(c.file, c.rate));
        if (c.keptBytes < 1.0)
        {
            EXPECT_LT(info->Frames(), c.frames * 3 / 4);
        }
        else
        {
            EXPECT_EQ(info->Frames(), c.frames);
        }
    }
}

TEST_F(AudioClipInfoTest, FilesThatAreNoClipGiveNoLengthAndTheReason)
{
    struct Case
    {
        const char* path;
        const char* reason;
    };
    const Case cases[] = {
        {"Sounds/missing", "there is no such file"},
        {"../Sounds/outside", "not a resource path"},
        {"Sounds/not-audio", "not-audio.wav' is not a sound file"},
        {"Sounds/three-channels", "3 channels"},
        {"Sounds/empty", "holds no frames"},
        {"Sounds/ogg-cut", "does not give its length"},
    };
    ASSERT_TRUE(
        TextFile::WriteAll(root / "Sounds" / "not-audio.wav", std::string("RIFF, but then nothing useful")));
    ASSERT_TRUE(AudioFileWriter::Write(root / "Sounds" / "three-channels.wav", std::vector<float>(300, 0.1F),
                                       3, RATE, AudioFileFormat::Wav));
    ASSERT_TRUE(AudioFileWriter::Write(root / "Sounds" / "empty.wav", {}, 2, RATE, AudioFileFormat::Wav));
    const auto cut = root / "Sounds" / "ogg-cut.ogg";
    ASSERT_TRUE(
        AudioFileWriter::Write(cut, Sine(440.0, 2.0, 2, 0.5F, RATE), 2, RATE, AudioFileFormat::OggVorbis));
    std::filesystem::resize_file(cut, std::filesystem::file_size(cut) * 9 / 10);

    const ResourceManager resources(root, mainThread, log);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.path);
        std::string reason;
        EXPECT_FALSE(AudioClipInfo::Read(resources, c.path, reason).has_value());
        EXPECT_THAT(reason, HasSubstr(c.reason));
    }
}

} // namespace
} // namespace Korvale::Engine::AudioTests

// Clips from files: the three formats the content uses, resampled to the mixer's rate, loaded
// through the resource manager like every other asset.

#include "engine/audio/AudioClipDecoder.h"
#include "engine/audio/AudioFileWriter.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/platform/CooperativeJob.h"
#include "engine/platform/TextFile.h"
#include "engine/resources/ResourceManager.h"
#include "tests/engine/audio/AudioTestKit.h"

#include <chrono>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <sndfile.h>
#include <thread>

namespace Korvale::Engine::AudioTests
{
namespace
{

// Gives a test its own folder in the system's temporary directory. The test name is part of the
// folder's name, so different tests do not share files.
class AudioClipDecoderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = std::filesystem::temp_directory_path() /
               ("tavrine-audio-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left behind, so old files cannot be loaded by
        // mistake.
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(root / "Sounds");
    }
    void TearDown() override { std::filesystem::remove_all(root); }

    // A failed assertion in here ends this helper and not the calling test, which goes on to its
    // own checks.
    void WriteTone(const std::string& name, AudioFileFormat format, int rate, int channels,
                   double seconds = 0.5)
    {
        std::string reason;
        ASSERT_TRUE(AudioFileWriter::Write(root / "Sounds" / name, Sine(440.0, seconds, channels, 0.5F, rate),
                                           channels, rate, format, &reason))
            << reason;
    }

    // Zero crossings of the first channel between 0.1 s and 0.4 s: twice the frequency times 0.3 s.
    static int CrossingsInTheMiddle(const AudioClip& clip)
    {
        const auto samples = clip.Samples();
        const auto channels = static_cast<std::size_t>(clip.Channels());
        int crossings = 0;
        // At 48000 Hz this runs from frame 4800 up to, but not including, 19200. The loop also
        // reads the frame after the current one, so the clip must be longer than 0.4 s; the
        // half-second default of WriteTone leaves room.
        for (auto frame = static_cast<std::size_t>(0.1 * clip.SampleRate());
             frame < static_cast<std::size_t>(0.4 * clip.SampleRate()); ++frame)
        {
            // Samples are interleaved, so stepping by the channel count stays on the first
            // channel. A crossing is a change of sign between neighbouring frames, with zero
            // counted as positive.
            crossings +=
                (samples[frame * channels] < 0.0F) != (samples[(frame + 1) * channels] < 0.0F) ? 1 : 0;
        }
        return crossings;
    }

    std::filesystem::path root;
    CapturingLog log;
    // Outlives the resource managers built in the test bodies. Load completions wait here until a
    // test calls RunPending, which is what puts them on the test's thread.
    MainThreadQueue mainThread;
};

TEST_F(AudioClipDecoderTest, OggWavAndFlacDecodeAtTheMixersRate)
{
    struct Case
    {
        const char* file;
        AudioFileFormat format;
        int rate;
        int channels;
        // In seconds. At 48000 Hz, 1e-4 allows about 5 frames and 1e-3 allows 48, while 1e-9 is
        // far below one frame and so demands the exact length.
        double lengthTolerance;
    };
    const Case cases[] = {
        {"wav-44k-mono.wav", AudioFileFormat::Wav, 44100, 1, 1e-4},
        {"wav-48k-stereo.wav", AudioFileFormat::Wav, 48000, 2, 1e-9},
        {"flac-44k-stereo.flac", AudioFileFormat::Flac, 44100, 2, 1e-4},
        {"flac-96k-mono.flac", AudioFileFormat::Flac, 96000, 1, 1e-4},
        {"ogg-48k-stereo.ogg", AudioFileFormat::OggVorbis, 48000, 2, 1e-3},
        {"ogg-22k-mono.ogg", AudioFileFormat::OggVorbis, 22050, 1, 1e-3},
    };
    ResourceManager resources(root, mainThread, log);
    AudioClipDecoder::Register(resources, RATE);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        WriteTone(c.file, c.format, c.rate, c.channels);
        // Resource paths carry no extension: "wav-44k-mono.wav" is loaded as
        // "Sounds/wav-44k-mono". The stems in the table differ, so a path matches one file.
        const std::string path = std::string("Sounds/") + std::filesystem::path(c.file).stem().string();
        const auto clip = resources.Load<AudioClip>(path);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->SampleRate(), RATE);
        EXPECT_EQ(clip->SourceSampleRate(), c.rate);
        EXPECT_EQ(clip->Channels(), c.channels);
        EXPECT_NEAR(clip->Length(), 0.5, c.lengthTolerance);
        // Resampling keeps the pitch: 440 Hz is 264 crossings in 0.3 s.
        EXPECT_NEAR(CrossingsInTheMiddle(*clip), 264, 2);
    }
}

// What one pass of the sound library gives for the file, with every zero made positive.
std::vector<float> DecodedInOnePass(const std::filesystem::path& file, int& channels)
{
    // Zeroed because libsndfile expects the format field to be 0 when it opens a file for reading,
    // unless the file is raw.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    // Leaves the caller's channel count as it was. The caller starts it at 0, so a file that
    // cannot be opened fails the channel comparison instead of passing as an empty match.
    if (sound == nullptr)
    {
        return {};
    }
    std::vector<float> samples(static_cast<std::size_t>(info.frames * info.channels));
    // The library returns the frames it really read, which may be fewer than the header promised.
    // Multiplying by the channels turns frames into samples: 100 stereo frames keep 200 floats.
    samples.resize(
        static_cast<std::size_t>(sf_readf_float(sound, samples.data(), info.frames) * info.channels));
    sf_close(sound);
    channels = info.channels;
    for (float& sample : samples)
    {
        // Negative zero compares equal to 0.0F, so this replaces it with positive zero and leaves
        // other samples alone. The byte comparison in the test would otherwise tell the two zeros
        // apart.
        sample = sample == 0.0F ? 0.0F : sample;
    }
    return samples;
}

// Long sounds are decoded in parts at once; the parts join sample for sample into one pass's result,
// silences and all, whatever the length.
TEST_F(AudioClipDecoderTest, ALongSoundDecodesToWhatOnePassGives)
{
    struct Case
    {
        const char* file;
        AudioFileFormat format;
        int channels;
        double seconds;
    };
    const Case cases[] = {
        {"long.ogg", AudioFileFormat::OggVorbis, 2, 12.3},
        {"long-mono.ogg", AudioFileFormat::OggVorbis, 1, 9.01},
        {"long.flac", AudioFileFormat::Flac, 2, 8.0},
        {"just-two-parts.ogg", AudioFileFormat::OggVorbis, 2, 4.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::vector<float> tone = Sine(440.0, c.seconds, c.channels, 0.5F, RATE);
        // Silent stretches, where decoding from a seek may give zeros of the other sign.
        for (std::size_t i = 0; i < tone.size(); ++i)
        {
            // The quotient is the whole second a sample falls in, so seconds 1, 4, 7 and 10 are
            // muted. The divisor includes the channels because the samples are interleaved;
            // without them a stereo clip would change state every half second.
            tone[i] *= (i / static_cast<std::size_t>(RATE * c.channels)) % 3 == 1 ? 0.0F : 1.0F;
        }
        std::string reason;
        const auto file = root / "Sounds" / c.file;
        ASSERT_TRUE(AudioFileWriter::Write(file, tone, c.channels, RATE, c.format, &reason)) << reason;
        const auto bytes = TextFile::ReadAll(file, &reason);
        ASSERT_TRUE(bytes) << reason;

        // The file was written at RATE and is decoded at RATE, so no resampling stands between the
        // clip and the library's own samples.
        const auto clip = AudioClipDecoder::Decode(*bytes, RATE);
        int channels = 0;
        const std::vector<float> expected = DecodedInOnePass(file, channels);
        ASSERT_EQ(clip->Channels(), channels);
        ASSERT_EQ(clip->Samples().size(), expected.size());
        // Compares bytes, not values within a tolerance, so a join that is off by one sample, or a
        // zero of the wrong sign, fails.
        EXPECT_EQ(std::memcmp(clip->Samples().data(), expected.data(), expected.size() * sizeof(float)), 0);
    }
}

// Where the asset worker runs between frames, a clip is opened in one step and decoded a slice of
// frames per step after it, ready only when whole and the same as one pass; a step with time to spare
// goes on to the next slices.
TEST_F(AudioClipDecoderTest, CooperativeLoadsDecodeASliceAStepToTheWholeClip)
{
    struct Case
    {
        const char* file;
        AudioFileFormat format;
        int rate;
        int channels;
        // The time a step may go on for. With zero a step stops after its slice; with 60 seconds
        // the second step has time to decode the rest.
        std::chrono::microseconds budget;
        bool inOneStep;
    };
    const Case cases[] = {
        {"sliced.ogg", AudioFileFormat::OggVorbis, RATE, 2, std::chrono::microseconds(0), false},
        {"sliced-mono.flac", AudioFileFormat::Flac, RATE, 1, std::chrono::microseconds(0), false},
        {"sliced-44k.wav", AudioFileFormat::Wav, 44100, 2, std::chrono::microseconds(0), false},
        {"spare-time.ogg", AudioFileFormat::OggVorbis, RATE, 2, std::chrono::seconds(60), true},
    };
    ResourceManager resources(root, mainThread, log, WorkerMode::Cooperative);
    AudioClipDecoder::Register(resources, RATE);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        WriteTone(c.file, c.format, c.rate, c.channels, 3.0);
        std::string reason;
        const auto bytes = TextFile::ReadAll(root / "Sounds" / c.file, &reason);
        ASSERT_TRUE(bytes) << reason;
        // The reference is decoded from the same bytes by the direct route, so both results have
        // gone through the same resampling and can be compared exactly.
        const auto onePass = AudioClipDecoder::Decode(*bytes, RATE);
        // Set again for each case because the cases share one manager, which would otherwise keep
        // the budget of the case before.
        resources.SetCooperativeStepBudget(c.budget);

        const auto request = resources.LoadAsync<AudioClip>(std::string("Sounds/") +
                                                            std::filesystem::path(c.file).stem().string());
        int steps = 0;
        // The cap turns a load that never finishes into a failed assertion after the loop instead
        // of a hang.
        while (!request->IsDone() && steps < 1000)
        {
            // One load is in progress, so exactly one job must take a step. Zero would mean that
            // the job ended while the request was still open.
            ASSERT_EQ(CooperativeJob::RunSteps(), 1U);
            // Run after each step, so a completion waiting in the queue is seen in the same round
            // and the step count is not inflated.
            mainThread.RunPending();
            ++steps;
        }
        ASSERT_TRUE(request->IsDone());
        ASSERT_NE(request->Asset(), nullptr);
        // Counted at the file's own rate, because slices are measured before resampling: the 44.1
        // kHz WAV has 3.0 * 44100 = 132300 frames.
        const std::int64_t fileFrames = static_cast<std::int64_t>(3.0 * c.rate);
        if (c.inOneStep)
        {
            // One step opens the file, the next decodes it whole.
            EXPECT_EQ(steps, 2);
        }
        else
        {
            EXPECT_GE(steps, fileFrames / AudioClipDecoder::SLICE_FRAMES);
        }
        const AudioClip& clip = *request->Asset();
        EXPECT_EQ(clip.SampleRate(), RATE);
        EXPECT_EQ(clip.SourceSampleRate(), c.rate);
        ASSERT_EQ(clip.Channels(), onePass->Channels());
        ASSERT_EQ(clip.Samples().size(), onePass->Samples().size());
        EXPECT_EQ(std::memcmp(clip.Samples().data(), onePass->Samples().data(),
                              clip.Samples().size() * sizeof(float)),
                  0);
        // No job may be left over. A leftover one would also break the count of exactly one job in
        // the next case.
        EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
        resources.Release(request->Path());
    }
}

TEST_F(AudioClipDecoderTest, LoadsAsynchronouslyCompletesOnTheMainThreadAndReleases)
{
    WriteTone("tone.ogg", AudioFileFormat::OggVorbis, 44100, 2);
    ResourceManager resources(root, mainThread, log);
    AudioClipDecoder::Register(resources, RATE);

    // The callback writes to these locals by reference, so they have to be alive until the load
    // has completed.
    std::shared_ptr<const AudioClip> completed;
    const auto mainThreadId = std::this_thread::get_id();
    std::thread::id completedOn;
    const auto request = resources.LoadAsync<AudioClip>("Sounds/tone",
                                                        [&](const std::shared_ptr<const AudioClip>& clip)
                                                        {
                                                            completed = clip;
                                                            completedOn = std::this_thread::get_id();
                                                        });
    // Decoding runs on a real worker here, so the test polls against a deadline instead of
    // counting steps.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!request->IsDone() && std::chrono::steady_clock::now() < giveUp)
    {
        // This call runs the callback on the test's thread. Without it the loop would wait until
        // the deadline, however quickly the file was decoded.
        mainThread.RunPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->IsDone());
    ASSERT_NE(completed, nullptr);
    EXPECT_EQ(completedOn, mainThreadId);
    EXPECT_EQ(request->Asset(), completed);
    EXPECT_EQ(completed->SampleRate(), RATE);
    // The same pointer shows that a plain load shares the asset the asynchronous load brought in,
    // with no second decode.
    EXPECT_EQ(resources.Load<AudioClip>("Sounds/tone"), completed);

    resources.Release("Sounds/tone");
    EXPECT_FALSE(resources.IsLoaded("Sounds/tone"));
    // Released: the next load decodes the file again.
    const auto again = resources.Load<AudioClip>("Sounds/tone");
    ASSERT_NE(again, nullptr);
    // The old clip is still held by this test, so its address cannot have been reused. Different
    // pointers therefore do prove a new clip.
    EXPECT_NE(again, completed);
}

TEST_F(AudioClipDecoderTest, FilesItCannotUseGiveNoClipAndAReason)
{
    struct Case
    {
        const char* name;
        const char* reason;
    };
    const Case cases[] = {
        {"not-audio", "not a sound file"},
        {"three-channels", "3 channels"},
        {"empty", "no frames"},
    };
    // The name and the first four bytes look like a WAV file, so the refusal has to come from
    // reading the content.
    ASSERT_TRUE(
        TextFile::WriteAll(root / "Sounds" / "not-audio.wav", std::string("RIFF, but then nothing useful")));
    // 300 samples in 3 channels are 100 whole frames, which leaves the channel count as the one
    // thing to object to.
    ASSERT_TRUE(AudioFileWriter::Write(root / "Sounds" / "three-channels.wav", std::vector<float>(300, 0.1F),
                                       3, RATE, AudioFileFormat::Wav));
    ASSERT_TRUE(AudioFileWriter::Write(root / "Sounds" / "empty.wav", {}, 2, RATE, AudioFileFormat::Wav));

    ResourceManager resources(root, mainThread, log);
    AudioClipDecoder::Register(resources, RATE);
    // Shares the folder, queue and log with the first manager, so the same files go through both
    // ways of loading.
    ResourceManager cooperative(root, mainThread, log, WorkerMode::Cooperative);
    AudioClipDecoder::Register(cooperative, RATE);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resources.Load<AudioClip>(std::string("Sounds/") + c.name), nullptr);
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.reason));

        // Decoded in slices, the load completes empty with the same reason.
        log.lines.clear();
        // The log has just been emptied, so the warning looked for below must come from this load
        // and not from the plain one above.
        const auto request = cooperative.LoadAsync<AudioClip>(std::string("Sounds/") + c.name);
        // Drives the cooperative steps to the end itself, which is why there is no RunSteps loop
        // here; the check at the end of the case confirms that no job remains.
        cooperative.WaitForAsyncLoads();
        mainThread.RunPending();
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Asset(), nullptr);
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.reason));
        EXPECT_EQ(CooperativeJob::RunSteps(), 0U);
    }
}

TEST_F(AudioClipDecoderTest, AnUnwritableFileIsAFailureWithAReason)
{
    std::string reason;
    // 100 samples are 50 whole stereo frames, so the missing folder is the reason for the failure,
    // and the message has to name it.
    EXPECT_FALSE(AudioFileWriter::Write(root / "no-such-folder" / "x.wav", std::vector<float>(100, 0.0F), 2,
                                        RATE, AudioFileFormat::Wav, &reason));
    EXPECT_NE(reason.find("no-such-folder"), std::string::npos);
    // Three samples cannot be split into stereo frames, so the writer must refuse them even though
    // the folder exists.
    EXPECT_FALSE(AudioFileWriter::Write(root / "odd.wav", std::vector<float>(3, 0.0F), 2, RATE,
                                        AudioFileFormat::Wav, &reason));
}

} // namespace
} // namespace Korvale::Engine::AudioTests

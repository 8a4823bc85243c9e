#include "engine/audio/AudioClip.h"
#include "engine/resources/ResourceManager.h"
#include "engine/video/Video.h"
#include "engine/videomodule/VideoModuleLoader.h"
#include "tests/intro/IntroRig.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace Korvale::Tavrine::TutorialIntro::Testing
{
namespace
{

// The intro video the content pipeline made: portrait, 30 pictures a second, about ten seconds, with
// the tutorial's music under it.
TEST(ShippedIntroVideo, IsAPortraitClipOfAboutTenSecondsWithItsMusic)
{
    IntroRig rig;
    std::string reason;
    ASSERT_NE(rig.videoModule.Open(reason), nullptr) << reason;
    const auto video = rig.engine.Context().resources.Load<Engine::Video>("Intro/intro");
    ASSERT_TRUE(video);
    EXPECT_EQ(video->Width(), 540);
    EXPECT_EQ(video->Height(), 960);
    EXPECT_DOUBLE_EQ(video->FramesPerSecond(), 30.0);
    EXPECT_GE(video->Length(), 8.0);
    EXPECT_LE(video->Length(), 12.0);
    EXPECT_NEAR(static_cast<double>(video->FrameCount()) / 30.0, video->Length(), 0.1);
    ASSERT_TRUE(video->SoundTrack());
    const auto& samples = video->SoundTrack()->Samples();
    const float loudest = std::abs(*std::max_element(
        samples.begin(), samples.end(), [](float a, float b) { return std::abs(a) < std::abs(b); }));
    EXPECT_GT(loudest, 0.05F) << "the music sounds";
}

// A module named by a relative path would be whatever file of that name the working folder holds.
TEST(VideoModuleLoader, OpensTheModuleOnlyByItsAbsolutePath)
{
    IntroRig rig;
    const std::filesystem::path module = TAVRINE_VIDEO_MODULE_PATH;
    const std::filesystem::path workingFolder = std::filesystem::current_path();
    std::filesystem::current_path(module.parent_path());
    Engine::VideoModuleLoader relative("./" + module.filename().string(), rig.engine.Context().resources,
                                       48000);
    std::string reason;
    EXPECT_EQ(relative.Open(reason), nullptr);
    std::filesystem::current_path(workingFolder);
    EXPECT_EQ(reason, "The video module's path './tavrine-video.so' is not absolute.");
    EXPECT_NE(rig.videoModule.Open(reason), nullptr) << reason;
}

} // namespace
} // namespace Korvale::Tavrine::TutorialIntro::Testing

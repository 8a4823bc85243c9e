#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::App
{
namespace
{

TEST(LaunchOptionsTest, ReadsEveryOption)
{
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions({"--headless", "--frames", "300", "--seconds", "1.5", "--width", "720",
                                    "--height", "1280", "--fullscreen", "--scene", "GameScene", "--data-dir",
                                    "/tmp/p", "--content", "/tmp/c", "--verbose"},
                                   options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.fullScreen);
    EXPECT_TRUE(options.verbose);
    EXPECT_EQ(options.frames, 300);
    EXPECT_DOUBLE_EQ(*options.seconds, 1.5);
    EXPECT_EQ(options.width, 720);
    EXPECT_EQ(options.height, 1280);
    EXPECT_EQ(options.scene, "GameScene");
    EXPECT_EQ(options.dataDirectory, "/tmp/p");
    EXPECT_EQ(options.contentDirectory, "/tmp/c");
}

TEST(LaunchOptionsTest, RefusesBadArgumentsWithAMessage)
{
    const struct
    {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--frames"}, "The option --frames needs a value."},
        {{"--frames", "-3"}, "--frames needs a whole number of at least 0, not '-3'."},
        {{"--frames", "12x"}, "--frames needs a whole number of at least 0, not '12x'."},
        {{"--seconds", "nan"}, "--seconds needs a number of at least 0, not 'nan'."},
        {{"--width", "10"}, "--width needs a number of pixels from 64 to 16384, not '10'."},
        {{"--volume"}, "Unknown option '--volume'."},
    };
    for (const auto& c : cases)
    {
        LaunchOptions options;
        std::string error;
        EXPECT_FALSE(ParseLaunchOptions(c.arguments, options, error));
        EXPECT_EQ(error, c.message);
    }
}

} // namespace
} // namespace Korvale::Tavrine::App

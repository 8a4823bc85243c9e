/*
 * Checks how ParseLaunchOptions turns a list of argument strings into a LaunchOptions, or returns
 * false and leaves a message in the error string. The tests cover accepted values, the developer
 * overlay's default, refusals with their exact wording, and the limits that still count as valid.
 * They call the parser directly, so no window or engine is needed.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>

namespace Korvale::Tavrine::App
{
namespace
{

// Gives the options in one call, apart from --debug-overlay, --level and --mode, which the tests
// below cover. Width and height differ, so swapping them would show. --fps is accepted here only
// because --headless is present too.
TEST(LaunchOptionsTest, ReadsEveryOption)
{
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions({"--headless",
                                    "--frames",
                                    "300",
                                    "--seconds",
                                    "1.5",
                                    "--width",
                                    "720",
                                    "--height",
                                    "1280",
                                    "--fullscreen",
                                    "--scene",
                                    "MenuScene",
                                    "--data-dir",
                                    "/tmp/p",
                                    "--content",
                                    "/tmp/c",
                                    "--verbose",
                                    "--seed",
                                    "18446744073709551615",
                                    "--fps",
                                    "144"},
                                   options, error))
        << error;
    EXPECT_TRUE(options.headless);
    EXPECT_TRUE(options.fullScreen);
    EXPECT_TRUE(options.verbose);
    EXPECT_EQ(options.frames, 300);
    EXPECT_DOUBLE_EQ(*options.seconds, 1.5);
    EXPECT_EQ(options.width, 720);
    EXPECT_EQ(options.height, 1280);
    EXPECT_EQ(options.scene, "MenuScene");
    EXPECT_EQ(options.dataDirectory, "/tmp/p");
    EXPECT_EQ(options.contentDirectory, "/tmp/c");
    // The largest unsigned 64-bit number, 2 to the power of 64 minus 1. It does not fit a signed
    // type, so a parser that went through one would fail here.
    EXPECT_EQ(options.seed, 18446744073709551615ULL);
    EXPECT_EQ(options.fps, 144);
}

TEST(LaunchOptionsTest, TheDeveloperOverlayIsOffUnlessAskedFor)
{
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions({"--headless"}, options, error)) << error;
    EXPECT_FALSE(options.debugOverlay);
    // Parses into the same object again, which the check above has just shown to have the overlay
    // off, so only this argument can have switched it on.
    ASSERT_TRUE(ParseLaunchOptions({"--debug-overlay"}, options, error)) << error;
    EXPECT_TRUE(options.debugOverlay);
}

TEST(LaunchOptionsTest, RefusesBadArgumentsWithAMessage)
{
    // Each row pairs arguments with the whole message they must produce. Several sit just past a
    // limit: 31536000.5 seconds, 9 frames a second, and a seed one above the largest 64-bit value.
    // Others are valid alone but lack a partner, such as --fps without --headless.
    const struct
    {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"--frames"}, "The option --frames needs a value."},
        {{"--frames", "-3"}, "--frames needs a whole number of at least 0, not '-3'."},
        {{"--frames", "12x"}, "--frames needs a whole number of at least 0, not '12x'."},
        {{"--seconds", "nan"}, "--seconds needs a number from 0 to 31536000 (a year), not 'nan'."},
        // Its frames would not fit in a count.
        {{"--seconds", "2e17"}, "--seconds needs a number from 0 to 31536000 (a year), not '2e17'."},
        {{"--seconds", "31536000.5"},
         "--seconds needs a number from 0 to 31536000 (a year), not '31536000.5'."},
        {{"--scene", "GameScene"},
         "The game scene plays a level: choose it with --level instead of --scene."},
        {{"--mode", "Perfect"}, "--mode is the mode of the level chosen with --level."},
        {{"--width", "10"}, "--width needs a number of pixels from 64 to 16384, not '10'."},
        {{"--volume"}, "Unknown option '--volume'."},
        {{"--headless", "--fps", "9"},
         "--fps needs a whole number of frames a second from 10 to 1000, not '9'."},
        {{"--fps", "30"}, "--fps sets the headless clock's frame rate, so it needs --headless."},
        {{"--seed", "-1"}, "--seed needs a whole number from 0 to 18446744073709551615, not '-1'."},
        {{"--seed", "18446744073709551616"},
         "--seed needs a whole number from 0 to 18446744073709551615, not '18446744073709551616'."},
    };
    for (const auto& c : cases)
    {
        // Fresh for each row, so a value or message left by one case cannot affect the next.
        LaunchOptions options;
        std::string error;
        EXPECT_FALSE(ParseLaunchOptions(c.arguments, options, error));
        EXPECT_EQ(error, c.message);
    }
}

// The upper limit itself is allowed: 31536000 is 365 days of 86400 seconds, while half a second
// more is refused above.
TEST(LaunchOptionsTest, TakesTheBoundsAndAModeWithItsLevel)
{
    LaunchOptions options;
    std::string error;
    ASSERT_TRUE(ParseLaunchOptions({"--seconds", "31536000", "--level", "dawnfield", "--mode", "Perfect"},
                                   options, error))
        << error;
    // Compares with the constant, which ties it to the number quoted in the refusal messages.
    EXPECT_DOUBLE_EQ(*options.seconds, LaunchOptions::MAX_SECONDS);
    EXPECT_EQ(options.mode, "Perfect");
    // A new object is needed because the first already holds a mode. A level without --mode is
    // valid and leaves the mode unset.
    LaunchOptions plain;
    ASSERT_TRUE(ParseLaunchOptions({"--level", "dawnfield"}, plain, error)) << error;
    EXPECT_FALSE(plain.mode.has_value());
}

} // namespace
} // namespace Korvale::Tavrine::App

/*
 * Turns the command line into LaunchOptions in two passes. The first walks the arguments once,
 * checking each value on its own and storing it; the second looks at the finished set and refuses
 * combinations that do not fit together. Either pass stops at the first problem with a message in
 * `error`, and the options may then be partly filled, so the caller should use them only after a
 * true result. Whether a level, scene or folder exists is left to the launcher.
 */
#include "app/LaunchOptions.h"

#include "game/scene/GameSceneBuilder.h"

#include <charconv>
#include <cmath>

namespace Korvale::Tavrine::App
{
namespace
{

// Accepts the text only if the number takes up all of it: for "12x" from_chars stops at the x, so
// last is not end and the result is false. Empty text, leading spaces, a plus sign and values too
// large for T are refused as well. The locale plays no part, so the decimal separator is a point
// everywhere. For a double, "inf" and "nan" do parse, so callers must test for them.
template <class T> bool ParseNumber(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [last, code] = std::from_chars(text.data(), end, value);
    return code == std::errc{} && last == end;
}

} // namespace

// One string literal, joined from the pieces, so the pointer stays valid for the whole run and
// must not be freed. The ranges and defaults in it are written out by hand: a change to a limit in
// ParseLaunchOptions or to a default in LaunchOptions has to be repeated here.
const char* LaunchUsage()
{
    return "Usage: tavrine [options]\n"
           "  --headless            run without a window, audio device or real clock\n"
           "  --frames N            run N frames, then exit\n"
           "  --seconds S           run S seconds (at most a year) of frames (at 60 frames a second when\n"
           "                        headless, or --fps), then exit\n"
           "  --fps N               a headless run's frames a second of game time, 10 to 1000 (default 60)\n"
           "  --width W, --height H window size in pixels (default 1280 x 720)\n"
           "  --fullscreen          use the whole screen\n"
           "  --scene NAME          open this scene first (for the game scene use --level)\n"
           "  --until-scene NAME    exit (status 0) after the first frame of this scene has run, with\n"
           "                        status 3 when --frames or --seconds ran out first, or 2 when a scene\n"
           "                        could not be built\n"
           "  --data-dir DIR        keep progress and logs in DIR instead of the per-user data directory\n"
           "  --content DIR         load the game's content from DIR\n"
           "  --screenshot FILE     draw the frames (60 unless --frames says) in a hidden window at 60\n"
           "                        frames a second of game time and write the last one to FILE (PNG)\n"
           "  --verbose             write the game's diagnostic messages to standard error\n"
           "  --debug-overlay       switch the developer overlay on: frame and audio figures, in a level\n"
           "                        the frame's phases and the last presses; F3 shows and hides it, F4\n"
           "                        opens its command line (see the README)\n"
           "  --level RESOURCE      play this level (\"pack/resource\" or the resource name, e.g. "
           "dawnfield)\n"
           "  --mode MODE           the level's mode (with --level): Sustained (default), NotSustained,\n"
           "                        BlindNotSustained or Perfect\n"
           "  --autoplay            let the built-in player play the level\n"
           "  --autoplay-offset MS  the built-in player presses MS milliseconds late (negative: early)\n"
           "  --record-audio FILE   write the mixed output as a WAV file (with --headless)\n"
           "  --seed N              seed the game's random numbers (when diamonds show) with the whole\n"
           "                        number N, so that a run can be repeated (default: from the clock)\n"
           "  With --headless and --level the level runs as fast as possible and one result line is\n"
           "  printed, ending with the diamonds collected and the seed; exit status 0 on a win, 1 on a\n"
           "  loss, 2 on an error, 3 when --frames or --seconds ran out first. Each frame waits for the\n"
           "  clips the game asked for, so a run sounds as it would in real time, and the same run (with\n"
           "  --seed) records the same file.\n"
           "  A scene that cannot be built ends a headless run (and any with --until-scene) with its error\n"
           "  and status 2; a window shows the error until it is closed, then exits with status 2.\n"
           "  A bad option, or options that do not go together, exit with status 2.\n"
           "  --help                show this text\n";
}

// When an option is given twice the last value wins, as each one simply overwrites its field.
// --help only sets a flag and reading goes on, so a bad option after it still gives an error.
bool ParseLaunchOptions(const std::vector<std::string>& arguments, LaunchOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        // Takes the argument after the option and moves i onto it, so that the loop's own step
        // then skips it. For "--frames 10 --headless", i goes from 0 to 1 here and to 2 in the
        // loop. The next argument is taken whatever it looks like, even if it starts with dashes.
        const auto value = [&](std::string& out)
        {
            if (i + 1 >= arguments.size())
            {
                error = "The option " + argument + " needs a value.";
                return false;
            }
            // `argument` was bound to its element before i moves, so it still names the option,
            // not the value, in the messages and tests that follow.
            out = arguments[++i];
            return true;
        };
        std::string text;
        if (argument == "--headless")
        {
            options.headless = true;
        }
        else if (argument == "--fullscreen")
        {
            options.fullScreen = true;
        }
        else if (argument == "--verbose")
        {
            options.verbose = true;
        }
        else if (argument == "--debug-overlay")
        {
            options.debugOverlay = true;
        }
        else if (argument == "--help" || argument == "-h")
        {
            options.showHelp = true;
        }
        else if (argument == "--frames")
        {
            long long frames = 0;
            if (!value(text))
            {
                return false;
            }
            // Parsed as a signed number so that "-5" reads as a number and is then refused by the
            // range test. 0 is allowed here and means a run that ends before its first frame; a
            // screenshot run refuses it further down.
            if (!ParseNumber(text, frames) || frames < 0)
            {
                error = "--frames needs a whole number of at least 0, not '" + text + "'.";
                return false;
            }
            options.frames = frames;
        }
        else if (argument == "--seconds")
        {
            double seconds = 0;
            if (!value(text))
            {
                return false;
            }
            // NaN would slip through both comparisons, as each is false for it, hence the isfinite
            // test. The upper limit keeps the launcher's frame count within a long long: a year at
            // 1000 frames a second is 31,536,000,000 frames. The message spells out MAX_SECONDS,
            // so the two must change together.
            if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0 ||
                seconds > LaunchOptions::MAX_SECONDS)
            {
                error = "--seconds needs a number from 0 to 31536000 (a year), not '" + text + "'.";
                return false;
            }
            options.seconds = seconds;
        }
        else if (argument == "--width" || argument == "--height")
        {
            int pixels = 0;
            if (!value(text))
            {
                return false;
            }
            // Both options share this branch and its limits; `argument` decides which field is
            // written and which name the message shows.
            if (!ParseNumber(text, pixels) || pixels < 64 || pixels > 16384)
            {
                error = argument + " needs a number of pixels from 64 to 16384, not '" + text + "'.";
                return false;
            }
            (argument == "--width" ? options.width : options.height) = pixels;
        }
        else if (argument == "--scene")
        {
            if (!value(text))
            {
                return false;
            }
            options.scene = text;
        }
        else if (argument == "--until-scene")
        {
            if (!value(text))
            {
                return false;
            }
            options.untilScene = text;
        }
        else if (argument == "--data-dir")
        {
            if (!value(text))
            {
                return false;
            }
            options.dataDirectory = text;
        }
        else if (argument == "--screenshot")
        {
            if (!value(text))
            {
                return false;
            }
            // An empty argument still counts as a value for the lambda above, so a name of no
            // characters has to be caught separately.
            if (text.empty())
            {
                error = "--screenshot needs a file name.";
                return false;
            }
            options.screenshotFile = text;
        }
        else if (argument == "--level")
        {
            if (!value(text))
            {
                return false;
            }
            if (text.empty())
            {
                error = "--level needs a level's resource name.";
                return false;
            }
            options.level = text;
        }
        else if (argument == "--mode")
        {
            if (!value(text))
            {
                return false;
            }
            // The names are matched exactly, including case. This test matters because the
            // launcher's ModeNamed turns a name it does not know into Sustained: without it a typo
            // would quietly play another mode. A new mode has to be added in both places and in
            // the usage text.
            if (text != "Sustained" && text != "NotSustained" && text != "BlindNotSustained" &&
                text != "Perfect")
            {
                error =
                    "--mode needs Sustained, NotSustained, BlindNotSustained or Perfect, not '" + text + "'.";
                return false;
            }
            options.mode = text;
        }
        else if (argument == "--autoplay")
        {
            options.autoplay = true;
        }
        else if (argument == "--seed")
        {
            std::uint64_t seed = 0;
            if (!value(text))
            {
                return false;
            }
            // The type is unsigned, for which from_chars takes no minus sign, so "-1" is refused
            // rather than wrapped to a huge seed. 0 is a seed like any other, distinct from giving
            // none, which is why the field is optional.
            if (!ParseNumber(text, seed))
            {
                error = "--seed needs a whole number from 0 to 18446744073709551615, not '" + text + "'.";
                return false;
            }
            options.seed = seed;
        }
        else if (argument == "--fps")
        {
            int fps = 0;
            if (!value(text))
            {
                return false;
            }
            // The launcher divides 1 by this to get the frame time, so it must not be 0. The
            // limits keep a frame between 0.1 and 0.001 seconds of game time.
            if (!ParseNumber(text, fps) || fps < 10 || fps > 1000)
            {
                error = "--fps needs a whole number of frames a second from 10 to 1000, not '" + text + "'.";
                return false;
            }
            options.fps = fps;
        }
        else if (argument == "--autoplay-offset")
        {
            double milliseconds = 0;
            if (!value(text))
            {
                return false;
            }
            // The isfinite test is needed for NaN, whose comparison with 1000 is false. The sign
            // is kept: -50 becomes -0.05 seconds in the launcher and presses early.
            if (!ParseNumber(text, milliseconds) || !std::isfinite(milliseconds) ||
                std::abs(milliseconds) > 1000.0)
            {
                error = "--autoplay-offset needs milliseconds from -1000 to 1000, not '" + text + "'.";
                return false;
            }
            options.autoplayOffsetMilliseconds = milliseconds;
        }
        else if (argument == "--record-audio")
        {
            if (!value(text))
            {
                return false;
            }
            if (text.empty())
            {
                error = "--record-audio needs a file name.";
                return false;
            }
            options.recordAudioFile = text;
        }
        else if (argument == "--content")
        {
            if (!value(text))
            {
                return false;
            }
            options.contentDirectory = text;
        }
        else
        {
            error = "Unknown option '" + argument + "'.";
            return false;
        }
    }
    // From here on the checks concern pairs of options. They wait until everything is read so that
    // the order on the command line does not matter: "--mode Perfect --level dawnfield" is as good
    // as the reverse.
    if (options.screenshotFile && options.headless)
    {
        error = "--screenshot draws with OpenGL, so it cannot be combined with --headless.";
        return false;
    }
    // The offset is a plain number with 0 as its default, so an explicit 0 cannot be told from no
    // offset and passes these two checks.
    if ((options.autoplay || options.autoplayOffsetMilliseconds != 0.0) && !options.level)
    {
        error = "--autoplay and --autoplay-offset play a level: choose it with --level.";
        return false;
    }
    if (options.autoplayOffsetMilliseconds != 0.0 && !options.autoplay)
    {
        error = "--autoplay-offset needs --autoplay.";
        return false;
    }
    if (options.fps && !options.headless)
    {
        error = "--fps sets the headless clock's frame rate, so it needs --headless.";
        return false;
    }
    // Only a headless run has the offline audio device that can record; a windowed one plays to
    // the real device.
    if (options.recordAudioFile && !options.headless)
    {
        error = "--record-audio records the headless mixer, so it needs --headless.";
        return false;
    }
    // Tested before the scene's name, so that giving both options gets the message about the pair.
    if (options.level && options.scene)
    {
        error = "--level opens the game scene, so it cannot be combined with --scene.";
        return false;
    }
    // An empty optional is unequal to any name, so this passes when --scene was not given. Opened
    // by name, the game scene would have no level set up, which the launcher does only for
    // --level.
    if (options.scene == Game::Scene::GameSceneBuilder::SCENE_NAME)
    {
        error = "The game scene plays a level: choose it with --level instead of --scene.";
        return false;
    }
    if (options.mode && !options.level)
    {
        error = "--mode is the mode of the level chosen with --level.";
        return false;
    }
    // Without --frames the launcher picks a count itself, so only an explicit 0 is refused. The
    // picture is taken on the last frame of the count, and a count of 0 has none.
    if (options.screenshotFile && options.frames && *options.frames < 1)
    {
        error = "--screenshot needs at least one frame.";
        return false;
    }
    return true;
}

} // namespace Korvale::Tavrine::App

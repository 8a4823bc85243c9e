#include "app/LaunchOptions.h"

#include <charconv>
#include <cmath>

namespace Korvale::Tavrine::App
{
namespace
{

template <class T> bool ParseNumber(const std::string& text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [last, code] = std::from_chars(text.data(), end, value);
    return code == std::errc{} && last == end;
}

} // namespace

const char* LaunchUsage()
{
    return "Usage: tavrine [options]\n"
           "  --headless            run without a window, audio device or real clock\n"
           "  --frames N            run N frames, then exit\n"
           "  --seconds S           run S seconds of frames (at 60 frames a second when headless), then "
           "exit\n"
           "  --width W, --height H window size in pixels (default 1280 x 720)\n"
           "  --fullscreen          use the whole screen\n"
           "  --scene NAME          open this scene first\n"
           "  --data-dir DIR        keep progress and logs in DIR instead of the per-user data directory\n"
           "  --content DIR         load the game's content from DIR\n"
           "  --screenshot FILE     draw the frames (60 unless --frames says) in a hidden window at 60\n"
           "                        frames a second of game time and write the last one to FILE (PNG)\n"
           "  --verbose             write the game's diagnostic messages to standard error\n"
           "  --help                show this text\n";
}

bool ParseLaunchOptions(const std::vector<std::string>& arguments, LaunchOptions& options, std::string& error)
{
    for (std::size_t i = 0; i < arguments.size(); ++i)
    {
        const std::string& argument = arguments[i];
        const auto value = [&](std::string& out)
        {
            if (i + 1 >= arguments.size())
            {
                error = "The option " + argument + " needs a value.";
                return false;
            }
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
            if (!ParseNumber(text, seconds) || !std::isfinite(seconds) || seconds < 0)
            {
                error = "--seconds needs a number of at least 0, not '" + text + "'.";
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
            if (text.empty())
            {
                error = "--screenshot needs a file name.";
                return false;
            }
            options.screenshotFile = text;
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
    if (options.screenshotFile && options.headless)
    {
        error = "--screenshot draws with OpenGL, so it cannot be combined with --headless.";
        return false;
    }
    if (options.screenshotFile && options.frames && *options.frames < 1)
    {
        error = "--screenshot needs at least one frame.";
        return false;
    }
    return true;
}

} // namespace Korvale::Tavrine::App

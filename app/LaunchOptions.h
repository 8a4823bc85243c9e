#pragma once

// The launcher's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Tavrine::App
{

struct LaunchOptions
{
    // A year.
    static constexpr double MAX_SECONDS = 365.0 * 24.0 * 3600.0;

    bool headless = false;
    bool fullScreen = false;
    bool showHelp = false;
    // Write the game's diagnostic messages to standard error instead of discarding them.
    bool verbose = false;
    // Switch the developer overlay on (F3 shows and hides it, F4 opens its command line).
    bool debugOverlay = false;
    int width = 1280;
    int height = 720;
    // Run this many frames (or seconds of frames) and exit; otherwise run until the player quits.
    std::optional<long long> frames;
    // At most MAX_SECONDS, so that its frames stay countable.
    std::optional<double> seconds;
    std::optional<std::string> scene;
    // Ends the run (status 0) once the first frame of this scene has run; status 3 when the frames
    // ran out first. Measures and checks the way to a scene, such as the start-up to the menu.
    std::optional<std::string> untilScene;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::filesystem::path> contentDirectory;
    // Draw in a hidden window with a fixed frame time and write the last frame here as a PNG.
    std::optional<std::filesystem::path> screenshotFile;
    // Opens "GameScene" on this level ("pack/resource" or the resource name) in this mode (none:
    // Sustained).
    std::optional<std::string> level;
    std::optional<std::string> mode;
    // A built-in player plays the level through the controls, this many milliseconds late
    // (negative: early).
    // Frames a second of game time in a headless run.
    std::optional<int> fps;
    bool autoplay = false;
    double autoplayOffsetMilliseconds = 0.0;
    // Seeds the game's random numbers (when diamonds show), so that a run can be repeated; none: a
    // seed from the clock.
    std::optional<std::uint64_t> seed;
    // Writes the mixed output of the session as a WAV file (headless runs only).
    std::optional<std::filesystem::path> recordAudioFile;
};

// Fills `options` from the arguments after the program name; false with a message on a bad argument.
bool ParseLaunchOptions(const std::vector<std::string>& arguments, LaunchOptions& options,
                        std::string& error);

const char* LaunchUsage();

} // namespace Korvale::Tavrine::App

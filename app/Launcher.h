#pragma once

// Picks the backends for the options (a window with OpenGL, or headless), opens the first scene and
// runs frames until the player quits or the frame budget is spent.

#include "app/LaunchOptions.h"

namespace Korvale::Tavrine::App
{

class Launcher
{
public:
    // Exit codes of the process.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILURE_TO_START = 1;
    static constexpr int EXIT_BAD_USAGE = 2;

    explicit Launcher(LaunchOptions options);
    int Run();

private:
    LaunchOptions options;
};

} // namespace Korvale::Tavrine::App

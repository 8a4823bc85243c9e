#pragma once

// Picks the backends for the options (a window with OpenGL, or headless), opens the first scene and
// runs frames until the player quits, a signal asks the game to end, or the frame budget is spent.
// Storage problems are told on standard error as they happen.

#include "app/LaunchOptions.h"

#include <optional>

namespace Korvale::Tavrine::Game::Scene::Game
{
class GameController;
}

namespace Korvale::Tavrine::App
{

class Launcher
{
public:
    // Exit codes of the process.
    static constexpr int EXIT_OK = 0;
    static constexpr int EXIT_FAILURE_TO_START = 1;
    static constexpr int EXIT_BAD_USAGE = 2;
    // A headless level's result.
    static constexpr int EXIT_LOSS = 1;
    static constexpr int EXIT_ERROR = 2;
    static constexpr int EXIT_TIMEOUT = 3;
    // Ended by a signal (an interrupt, a terminate, the session's end) after a clean quit: this plus
    // the signal's number, as the shell reports a process the signal ended.
    static constexpr int EXIT_SIGNAL_BASE = 128;

    explicit Launcher(LaunchOptions options);
    int Run();

private:
    // The exit code once the game has ended, after printing its result line.
    static std::optional<int> ReportResult(const Game::Scene::Game::GameController* controller);

    LaunchOptions options;
};

} // namespace Korvale::Tavrine::App

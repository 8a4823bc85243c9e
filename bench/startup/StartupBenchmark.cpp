// Start-up: the built game started as a process over a data directory of its own that holds nothing
// yet, until the first frame of its menu has run (`--until-scene MenuScene`, which ends the process
// there). The time runs from the spawn to the process's exit, so it holds the loading of the content
// and the services' start-up a player waits for; the process's own peak resident memory comes with
// it. Headless, each frame waits for the loads asked for, so every decode counts; in a window (run the
// benchmarks under `xvfb-run -a` where there is no display) the loads run beside the frames, and the
// loading screen's least time is part of the figure.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace
{

constexpr const char* FIRST_MENU_SCENE = "MenuScene";

// The game sits in the build folder, one above the benchmarks' folder.
std::filesystem::path GameExecutable()
{
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tavrine";
}

struct Run
{
    int exitStatus = -1;
    double seconds = 0.0;
    double peakResidentMebibytes = 0.0;
    std::string failure;
};

Run StartUntilTheMenu(const std::filesystem::path& executable, const std::filesystem::path& dataDirectory,
                      bool headless)
{
    std::vector<std::string> arguments{executable.string(), "--until-scene", FIRST_MENU_SCENE, "--data-dir",
                                       dataDirectory.string()};
    if (headless)
    {
        arguments.insert(arguments.begin() + 1, "--headless");
    }
    std::vector<char*> argv;
    for (auto& argument : arguments)
    {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // A window without a sound card warns on the error stream.
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Run run;
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        run.failure =
            "Unable to start " + executable.string() + ": " + std::system_category().message(spawned);
        return run;
    }
    int status = 0;
    rusage usage{};
    if (wait4(child, &status, 0, &usage) != child)
    {
        run.failure = "Lost the game's process.";
        return run;
    }
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Kibibytes on Linux.
    run.peakResidentMebibytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    if (run.exitStatus != 0)
    {
        run.failure = "The game exited with status " + std::to_string(run.exitStatus) + " before its first " +
                      FIRST_MENU_SCENE + " frame.";
    }
    return run;
}

void StartUp(benchmark::State& state, bool headless)
{
    if (!headless && std::getenv("DISPLAY") == nullptr)
    {
        state.SkipWithError("No display for a window: run the benchmark under xvfb-run -a.");
        return;
    }
    const std::filesystem::path executable = GameExecutable();
    const std::filesystem::path dataRoot =
        std::filesystem::temp_directory_path() / ("tavrine-startup-bench-" + std::to_string(getpid()));
    double peakResident = 0.0;
    long long runs = 0;
    for (auto _ : state)
    {
        const std::filesystem::path dataDirectory = dataRoot / std::to_string(runs);
        const Run run = StartUntilTheMenu(executable, dataDirectory, headless);
        std::filesystem::remove_all(dataDirectory);
        if (!run.failure.empty())
        {
            state.SkipWithError(run.failure.c_str());
            break;
        }
        state.SetIterationTime(run.seconds);
        peakResident = std::max(peakResident, run.peakResidentMebibytes);
        ++runs;
    }
    std::filesystem::remove_all(dataRoot);
    state.counters["resident_MiB_peak"] = peakResident;
}

void StartUpToTheFirstMenuFrame(benchmark::State& state)
{
    StartUp(state, true);
}

void StartUpToTheFirstMenuFrameWindowed(benchmark::State& state)
{
    StartUp(state, false);
}

} // namespace

BENCHMARK(StartUpToTheFirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StartUpToTheFirstMenuFrameWindowed)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(6.0);

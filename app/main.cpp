/*
 * Turns the command line into launch options and hands them to the launcher, whose result becomes
 * the exit code. Bad arguments or a help request end here.
 */
#include "app/LaunchOptions.h"
#include "app/Launcher.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    using namespace Korvale::Tavrine::App;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    LaunchOptions options;
    std::string error;
    if (!ParseLaunchOptions(arguments, options, error))
    {
        std::fprintf(stderr, "tavrine: %s\n%s", error.c_str(), LaunchUsage());
        // Equals Launcher::EXIT_BAD_USAGE.
        return 2;
    }
    if (options.showHelp)
    {
        std::fputs(LaunchUsage(), stdout);
        return 0;
    }
    return Launcher(options).Run();
}

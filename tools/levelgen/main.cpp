// levelgen: makes one level's content from its score, or a theme's loop from its score. The build runs
// it for every level of the catalogue and for the menu's theme; docs/levels.md tells how to write
// either.

#include "tools/levelgen/ContentHash.h"
#include "tools/levelgen/LevelGenerator.h"
#include "tools/levelgen/ThemeGenerator.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <vector>

using namespace Korvale::Tavrine::Tools::LevelGen;

namespace
{

constexpr const char* USAGE =
    "usage: levelgen --catalogue FILE --sources DIR --level RESOURCE --out CONTENT_DIR --cache DIR\n"
    "                [--soundfont FILE] [--stamp FILE]\n"
    "       levelgen --theme SCORE --resource RESOURCE_PATH --out CONTENT_DIR --cache DIR\n"
    "                [--soundfont FILE] [--stamp FILE]\n";

// Stops at the first missing option and names it. Only presence is checked, not whether the value
// makes sense.
bool HasAll(std::map<std::string, std::string>& options, const std::vector<const char*>& required)
{
    for (const char* name : required)
    {
        if (!options.contains(name))
        {
            std::cerr << "levelgen: " << name << " is missing\n" << USAGE;
            return false;
        }
    }
    return true;
}

} // namespace

// Returns 0 on success or for --help, 2 when the command line is wrong, and 1 when making the
// content or writing the stamp fails.
int main(int argc, char** argv)
{
    // The default font is entered first, so a --soundfont on the command line simply replaces it.
    std::map<std::string, std::string> options{{"--soundfont", "/usr/share/sounds/sf2/FluidR3_GM.sf2"}};
    // Arguments are read in pairs of name and value, so --help is recognised only where a name is
    // expected.
    for (int i = 1; i < argc; i += 2)
    {
        if (std::strcmp(argv[i], "--help") == 0)
        {
            std::cout << USAGE;
            return 0;
        }
        // Catches a last name without a value, and a value standing where a name should be.
        if (i + 1 >= argc || std::strncmp(argv[i], "--", 2) != 0)
        {
            std::cerr << USAGE;
            return 2;
        }
        // A repeated option keeps its last value. Unknown names are stored too, but nothing reads
        // them.
        options[argv[i]] = argv[i + 1];
    }
    // The presence of --theme alone picks the mode: if --level is given as well, the theme is made
    // and --level is ignored.
    const bool theme = options.contains("--theme");
    if (!HasAll(options,
                theme ? std::vector<const char*>{"--resource", "--out", "--cache"}
                      : std::vector<const char*>{"--catalogue", "--sources", "--level", "--out", "--cache"}))
    {
        return 2;
    }
    try
    {
        // The tool's own build is part of every clip's key: a changed levelgen renders everything again.
        ContentHash self;
        // On Linux this path leads to the running executable itself, wherever it was started from.
        self.AddFile("/proc/self/exe");
        const std::string toolIdentity = "levelgen " + self.Hex();

        std::string description;
        if (theme)
        {
            ThemeOptions generator;
            // Indexing the map would add an empty entry for a missing name. HasAll, the test for
            // --theme and the default font ensure that these names exist. The same holds for the
            // level's options below.
            generator.score = options["--theme"];
            generator.resource = options["--resource"];
            generator.contentRoot = options["--out"];
            generator.cache = options["--cache"];
            generator.soundFont = options["--soundfont"];
            generator.toolIdentity = toolIdentity;
            description = ThemeGenerator::Describe(ThemeGenerator::Generate(generator));
        }
        else
        {
            GeneratorOptions generator;
            generator.catalogue = options["--catalogue"];
            generator.sources = options["--sources"];
            generator.resource = options["--level"];
            generator.contentRoot = options["--out"];
            generator.cache = options["--cache"];
            generator.soundFont = options["--soundfont"];
            generator.toolIdentity = toolIdentity;
            description = LevelGenerator::Describe(LevelGenerator::Generate(generator));
        }
        std::cout << "levelgen: " << description << '\n';
        // Reached only once the content has been made: if generating throws, an earlier stamp
        // stays as it was, so its age still tells of the last successful run.
        if (options.contains("--stamp"))
        {
            const std::filesystem::path stampPath = options["--stamp"];
            std::filesystem::create_directories(stampPath.parent_path());
            // The stamp holds the same description as the log line and replaces the previous text.
            std::ofstream stamp(stampPath, std::ios::trunc);
            stamp << description << '\n';
            if (!stamp)
            {
                std::cerr << "levelgen: cannot write " << options["--stamp"] << '\n';
                return 1;
            }
        }
        return 0;
    }
    catch (const std::exception& error)
    {
        // Errors from parsing, rendering and the file system that derive from std::exception end
        // here as a single line, so a build log shows the reason.
        std::cerr << "levelgen: " << error.what() << '\n';
        return 1;
    }
}

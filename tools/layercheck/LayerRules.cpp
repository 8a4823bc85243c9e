/*
 * Places a path in a layer by its leading folder and decides whether a file there may include
 * another. Locate yields the layer and whether the path is test code; Refusal places the included
 * path the same way and compares ranks. An empty result from Refusal means the include is allowed,
 * otherwise it holds the text for the report.
 */
#include "tools/layercheck/LayerRules.h"

#include <array>

namespace Korvale::Tavrine::Tools::LayerCheck
{

namespace
{

// A layer may include itself and lower ranks. Equal ranks are neighbours that may not include each
// other, such as play and menu at 5. Layers are compared by address, so each must exist once.
constexpr Layer ENGINE{"engine", 0};
constexpr Layer LIBRARY{"library", 1};
// Every test may include the shared test kit, so it may build on nothing above the library.
constexpr Layer TEST_KIT{"shared test kit", 2};
constexpr Layer MODEL{"model", 3};
constexpr Layer COMMON{"common", 4};
constexpr Layer PLAY{"play", 5};
constexpr Layer MENU{"menu", 5};
constexpr Layer LOADING{"loading", 5};
constexpr Layer INTRO{"intro", 5};
constexpr Layer APP{"app", 6};

struct Folder
{
    // The closing slash keeps a folder such as "engineering/" from matching "engine/".
    std::string_view path;
    const Layer* layer;
};

// The same folders under tests/ hold each layer's tests and test kits.
constexpr std::array FOLDERS{
    Folder{"engine/", &ENGINE},
    Folder{"library/", &LIBRARY},
    Folder{"game/level/", &MODEL},
    Folder{"game/general/", &MODEL},
    Folder{"game/controls/", &MODEL},
    Folder{"common/", &COMMON},
    Folder{"game/scene/", &PLAY},
    Folder{"menu/", &MENU},
    Folder{"loading/", &LOADING},
    Folder{"intro/", &INTRO},
    Folder{"app/", &APP},
};
constexpr std::string_view TESTS = "tests/";
constexpr std::string_view TEST_KIT_FOLDER = "tests/support/";
// Tests include the shared test kit from the tests folder as well as from the root.
constexpr std::string_view TEST_KIT_FROM_TESTS = "support/";

struct PlatformLibrary
{
    // A prefix of the include path, so "SDL" covers both "SDL.h" and "SDL2/SDL.h".
    std::string_view headers;
    std::string_view name;
};

// The libraries the engine wraps; what it builds on them is all the layers above it may use.
constexpr std::array PLATFORM_LIBRARIES{
    PlatformLibrary{"SDL", "SDL"},
    PlatformLibrary{"epoxy/", "OpenGL"},
    PlatformLibrary{"GL/", "OpenGL"},
    PlatformLibrary{"GLES", "OpenGL"},
    PlatformLibrary{"EGL/", "OpenGL"},
    PlatformLibrary{"libav", "FFmpeg"},
    PlatformLibrary{"libsw", "FFmpeg"},
    PlatformLibrary{"btBullet", "Bullet"},
    PlatformLibrary{"bullet/", "Bullet"},
    PlatformLibrary{"Bullet", "Bullet"},
    PlatformLibrary{"LinearMath/", "Bullet"},
    PlatformLibrary{"sndfile.h", "libsndfile"},
    PlatformLibrary{"soxr.h", "SoX Resampler"},
    PlatformLibrary{"kiss_fft", "KISS FFT"},
};

// `includer` picks the wording: the tests of a layer do the including, while its test kit is what
// gets included.
std::string Describe(const Place& place, bool includer)
{
    if (place.layer == &TEST_KIT)
    {
        return "the shared test kit";
    }
    std::string text = std::string("the ").append(place.layer->name).append(" layer");
    if (place.test)
    {
        text.append(includer ? "'s tests" : "'s test kit");
    }
    return text;
}

} // namespace

std::optional<Place> LayerRules::Locate(std::string_view path)
{
    // Must come before "tests/" is stripped: the remaining "support/" is in no layer folder, and
    // the kit would go unplaced.
    if (path.starts_with(TEST_KIT_FOLDER))
    {
        return Place{&TEST_KIT, true};
    }
    const bool test = path.starts_with(TESTS);
    if (test)
    {
        path.remove_prefix(TESTS.size());
    }
    for (const Folder& folder : FOLDERS)
    {
        if (path.starts_with(folder.path))
        {
            return Place{folder.layer, test};
        }
    }
    return std::nullopt;
}

std::optional<std::string> LayerRules::Refusal(const Place& from, const Include& include)
{
    const std::string_view path = include.path;
    for (const PlatformLibrary& library : PLATFORM_LIBRARIES)
    {
        // The first matching library settles the matter, so these headers never reach the layer
        // comparison below.
        if (path.starts_with(library.headers))
        {
            // The launcher's screenshot probes read back what SDL drew.
            if (from.layer == &ENGINE || (from.layer == &APP && from.test))
            {
                return std::nullopt;
            }
            return Describe(from, true)
                .append(" may not include ")
                .append(library.name)
                .append("'s headers: only the engine uses them");
        }
    }
    const std::optional<Place> target =
        path.starts_with(TEST_KIT_FROM_TESTS) ? Place{&TEST_KIT, true} : Locate(path);
    // Standard headers such as <vector> lie in no layer and are allowed.
    if (!target)
    {
        return std::nullopt;
    }
    if (target->test && !from.test)
    {
        return Describe(from, true).append(" may not include test code");
    }
    // The first condition lets engine tests (0) include the test kit (2) despite its higher rank.
    // Otherwise common (4) may include model (3), model including common is refused as "above it",
    // and menu including play as "beside it".
    if ((from.test && target->layer == &TEST_KIT) || target->layer == from.layer ||
        target->layer->rank < from.layer->rank)
    {
        return std::nullopt;
    }
    return Describe(from, true)
        .append(" may not include ")
        .append(Describe(*target, false))
        .append(target->layer->rank == from.layer->rank ? " beside it" : " above it");
}

} // namespace Korvale::Tavrine::Tools::LayerCheck

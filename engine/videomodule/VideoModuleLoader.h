#pragma once

// Opens the video module, a shared module built beside the executable, the first time it is asked
// for, and keeps it for the rest of the run: the decoders it starts and the asset type it registers
// run its code until the process ends, so it is never closed. A module that cannot be opened (not
// built, a missing FFmpeg library, a platform without it) is a reason, asked again for nothing.
// Main thread only.

#include <filesystem>
#include <optional>
#include <string>

namespace Korvale::Engine
{

class IVideoModule;
class ResourceManager;

class VideoModuleLoader
{
public:
    static constexpr const char* MODULE_FILE_NAME = "tavrine-video.so";
    // The module's one exported function: it returns the module's only instance.
    static constexpr const char* ENTRY_POINT_NAME = "TavrineVideoModule";

    // The module's file beside the running executable; a relative path, which Open refuses, when the
    // executable's own path cannot be read.
    static std::filesystem::path BesideExecutable();

    // `resources` must outlive the loader; videos are registered with it at the mixer's `sampleRate`.
    VideoModuleLoader(std::filesystem::path modulePath, ResourceManager& resources, int sampleRate);

    // The module, opened at the first call; none with the reason when it cannot be.
    IVideoModule* Open(std::string& reason);
    bool Opened() const { return module != nullptr; }

private:
    std::filesystem::path modulePath;
    ResourceManager& resources;
    int sampleRate;
    IVideoModule* module = nullptr;
    std::optional<std::string> failure;
};

} // namespace Korvale::Engine

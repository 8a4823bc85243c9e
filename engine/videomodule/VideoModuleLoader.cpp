#include "engine/videomodule/VideoModuleLoader.h"

#include "engine/videomodule/IVideoModule.h"

#include <dlfcn.h>
#include <system_error>

namespace Korvale::Engine
{

std::filesystem::path VideoModuleLoader::BesideExecutable()
{
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return (error ? std::filesystem::path{} : executable.parent_path()) / MODULE_FILE_NAME;
}

VideoModuleLoader::VideoModuleLoader(std::filesystem::path path, ResourceManager& resourceManager,
                                     int mixerSampleRate)
    : modulePath(std::move(path))
    , resources(resourceManager)
    , sampleRate(mixerSampleRate)
{
}

IVideoModule* VideoModuleLoader::Open(std::string& reason)
{
    if (module != nullptr)
    {
        return module;
    }
    if (failure)
    {
        reason = *failure;
        return nullptr;
    }
    // A bare or relative name would be looked for along the library search path or in the working
    // folder, where anyone could put a library of that name.
    if (!modulePath.is_absolute())
    {
        failure = "The video module's path '" + modulePath.string() + "' is not absolute.";
        reason = *failure;
        return nullptr;
    }
    // Bound at once, so a library missing under it is said here rather than at a later call.
    void* handle = dlopen(modulePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* error = dlerror();
        failure = "The video module '" + modulePath.string() +
                  "' cannot be opened: " + (error != nullptr ? error : "unknown reason");
        reason = *failure;
        return nullptr;
    }
    using Entry = IVideoModule* (*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(handle, ENTRY_POINT_NAME));
    IVideoModule* opened = entry != nullptr ? entry() : nullptr;
    if (opened == nullptr)
    {
        dlclose(handle);
        failure = "The video module '" + modulePath.string() + "' is not a video module.";
        reason = *failure;
        return nullptr;
    }
    opened->RegisterVideoAsset(resources, sampleRate);
    module = opened;
    return module;
}

} // namespace Korvale::Engine

#include "engine/platform/ThreadName.h"

#include <pthread.h>
#include <string>

namespace Korvale::Engine
{

void SetCurrentThreadName(std::string_view name)
{
#ifdef __EMSCRIPTEN__
    // The browser build runs no threads of its own, so there is no thread to name.
    static_cast<void>(name);
#else
    // Linux keeps at most 15 characters and the terminator.
    const std::string shortName(name.substr(0, 15));
    pthread_setname_np(pthread_self(), shortName.c_str());
#endif
}

} // namespace Korvale::Engine

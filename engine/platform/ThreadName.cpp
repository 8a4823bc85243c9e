#include "engine/platform/ThreadName.h"

#include <pthread.h>
#include <string>

namespace Korvale::Engine
{

void SetCurrentThreadName(std::string_view name)
{
    // Linux keeps at most 15 characters and the terminator.
    const std::string shortName(name.substr(0, 15));
    pthread_setname_np(pthread_self(), shortName.c_str());
}

} // namespace Korvale::Engine

/*
 * Calls the page's persist function in a browser build, if the page defines one; elsewhere it does
 * nothing.
 */
#include "engine/platform/DurableStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Korvale::Engine::DurableStorage
{

void PersistWrites()
{
#ifdef __EMSCRIPTEN__
    EM_ASM({
        if (Module.tavrinePersist)
        {
            Module.tavrinePersist();
        }
    });
#endif
}

} // namespace Korvale::Engine::DurableStorage

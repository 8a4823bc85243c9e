// The page's entry point. The page has mounted the save folder and read it back from IndexedDB
// before calling main; main starts the game and hands its frames to the browser, returning at once
// while the launcher lives on with the page.

#include "app/web/WebLauncher.h"

#include <emscripten.h>
#include <memory>

namespace
{

void RunFrame(void* launcher)
{
    static_cast<Korvale::Tavrine::App::WebLauncher*>(launcher)->RunFrame();
}

} // namespace

int main()
{
    auto launcher = std::make_unique<Korvale::Tavrine::App::WebLauncher>("/content", "/data");
    if (!launcher->Start())
    {
        EM_ASM({ Module.tavrineFailed("The game could not start in this browser."); });
        return 1;
    }
    EM_ASM({ Module.tavrineStarted(); });
    // Frames at the display's rate; the launcher belongs to the page from here on.
    emscripten_set_main_loop_arg(&RunFrame, launcher.release(), 0, false);
    return 0;
}

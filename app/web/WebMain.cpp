// The page's entry point. The page has mounted the save folder and read it back from IndexedDB
// before calling main; main starts the game and hands its frames to the browser, returning at once
// while the launcher lives on with the page. The page's address may open a level at once, for tests:
// "?level=dawnfield", with "&autoplay" for the built-in player.

#include "app/web/WebLauncher.h"

#include <cstddef>
#include <emscripten.h>
#include <memory>
#include <string>

namespace
{

void RunFrame(void* launcher)
{
    static_cast<Korvale::Tavrine::App::WebLauncher*>(launcher)->RunFrame();
}

// What the page's address asks for; the level's name is only ever looked up in the catalogue.
Korvale::Tavrine::App::WebLauncher::Options OptionsFromAddress()
{
    Korvale::Tavrine::App::WebLauncher::Options options;
    const int levelBytes = EM_ASM_INT({
        const level = new URLSearchParams(location.search).get("level");
        return level ? lengthBytesUTF8(level) + 1 : 0;
    });
    if (levelBytes > 1)
    {
        std::string level(static_cast<std::size_t>(levelBytes), '\0');
        EM_ASM({ stringToUTF8(new URLSearchParams(location.search).get("level"), $0, $1); }, level.data(),
               levelBytes);
        level.resize(static_cast<std::size_t>(levelBytes - 1));
        options.level = std::move(level);
    }
    options.autoplay =
        EM_ASM_INT({ return new URLSearchParams(location.search).has("autoplay") ? 1 : 0; }) != 0;
    return options;
}

} // namespace

int main()
{
    auto launcher =
        std::make_unique<Korvale::Tavrine::App::WebLauncher>("/content", "/data", OptionsFromAddress());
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

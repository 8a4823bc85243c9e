/*
 * Passes the sleep, language and address requests on to SDL.
 */
#include "engine/core/SdlEngineSettings.h"

#include <SDL.h>
#include <cctype>

namespace Korvale::Engine
{

void SdlEngineSettings::SetKeepScreenAwake(bool keepAwake)
{
    keepScreenAwake = keepAwake;
    if (keepAwake)
    {
        SDL_DisableScreenSaver();
    }
    else
    {
        SDL_EnableScreenSaver();
    }
}

std::string SdlEngineSettings::SystemLanguage() const
{
    std::string language = "en";
    if (SDL_Locale* locales = SDL_GetPreferredLocales())
    {
        // SDL lists locales by preference, so only the first entry counts; without a usable one
        // "en" stays.
        if (locales[0].language != nullptr && locales[0].language[0] != '\0')
        {
            language = locales[0].language;
        }
        // The strings belong to the list, so it is freed only after the copy.
        SDL_free(locales);
    }
    for (char& c : language)
    {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return language;
}

bool SdlEngineSettings::OpenAddress(std::string_view address)
{
    if (!IsWebAddress(address))
    {
        return false;
    }
    // SDL needs a null-terminated string, which a view does not promise.
    const std::string copy(address);
    return SDL_OpenURL(copy.c_str()) == 0;
}

} // namespace Korvale::Engine

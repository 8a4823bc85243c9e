#pragma once

// What the game may ask of the platform it runs on: frame rate, screen sleep, language, quitting and
// opening an address in the system browser.

#include <filesystem>
#include <string>
#include <string_view>

namespace Korvale::Engine
{

class IEngineSettings
{
public:
    virtual ~IEngineSettings() = default;

    // Where progress and logs go: the per-application data directory, or the one the player chose.
    virtual const std::filesystem::path& DataDirectory() const = 0;

    // Frames per second the loop aims at; 0 or less means as fast as the display allows.
    virtual int TargetFrameRate() const = 0;
    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual bool KeepScreenAwake() const = 0;
    virtual void SetKeepScreenAwake(bool keepAwake) = 0;
    // The player's language as a two-letter ISO 639-1 code ("en", "de"); "en" when unknown.
    virtual std::string SystemLanguage() const = 0;
    // Asks the loop to end after the current frame.
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
    // Opens an http or https address in the system browser. Any other address is refused (false),
    // so content can never make the game start a program or open a local file.
    virtual bool OpenAddress(std::string_view address) = 0;
};

// True for http:// and https:// addresses with something after the scheme and no control characters.
bool IsWebAddress(std::string_view address);

} // namespace Korvale::Engine

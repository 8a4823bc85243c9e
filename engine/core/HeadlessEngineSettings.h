/*
 * Holds plain values behind the settings interface, so a caller gets back exactly what was set.
 * The data directory and language are fixed at construction, and nothing in the class takes a quit
 * request back.
 */
#pragma once

// Settings for headless runs and tests: keeps every value, opens nothing, and remembers the last
// address it was asked to open.

#include "engine/core/EngineSettings.h"

namespace Korvale::Engine
{

class HeadlessEngineSettings final : public IEngineSettings
{
public:
    explicit HeadlessEngineSettings(std::filesystem::path dataDirectory, std::string language = "en")
        : dataDirectory(std::move(dataDirectory))
        , language(std::move(language))
    {
    }

    const std::filesystem::path& DataDirectory() const override { return dataDirectory; }
    int TargetFrameRate() const override { return targetFrameRate; }
    // There is no range check: 0 or less is kept as it is for the reader to interpret.
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
    bool KeepScreenAwake() const override { return keepScreenAwake; }
    void SetKeepScreenAwake(bool keepAwake) override { keepScreenAwake = keepAwake; }
    std::string SystemLanguage() const override { return language; }
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }
    bool OpenAddress(std::string_view address) override;

    // Empty until an address has been accepted; a refused one does not show here.
    const std::string& LastOpenedAddress() const { return lastOpenedAddress; }

private:
    std::filesystem::path dataDirectory;
    std::string language;
    std::string lastOpenedAddress;
    int targetFrameRate = 60;
    bool keepScreenAwake = false;
    bool quitRequested = false;
};

} // namespace Korvale::Engine

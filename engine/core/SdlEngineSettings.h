#pragma once

// Settings backed by SDL2: the screen saver for screen sleep, the preferred locales for the
// language, and the system's handler for web addresses.

#include "engine/core/EngineSettings.h"

namespace Korvale::Engine
{

class SdlEngineSettings final : public IEngineSettings
{
public:
    explicit SdlEngineSettings(std::filesystem::path dataDirectory)
        : dataDirectory(std::move(dataDirectory))
    {
    }

    const std::filesystem::path& DataDirectory() const override { return dataDirectory; }
    int TargetFrameRate() const override { return targetFrameRate; }
    void SetTargetFrameRate(int framesPerSecond) override { targetFrameRate = framesPerSecond; }
    bool KeepScreenAwake() const override { return keepScreenAwake; }
    void SetKeepScreenAwake(bool keepAwake) override;
    std::string SystemLanguage() const override;
    void Quit() override { quitRequested = true; }
    bool QuitRequested() const override { return quitRequested; }
    bool OpenAddress(std::string_view address) override;

private:
    std::filesystem::path dataDirectory;
    int targetFrameRate = 60;
    bool keepScreenAwake = false;
    bool quitRequested = false;
};

} // namespace Korvale::Engine

#pragma once

// The engine drawing with the OpenGL renderer into a hidden window, one frame each time its program
// steps it: a manual clock that also paces an offline audio device, scripted input with the window
// as the screen, and headless settings over a data directory of the program's choosing. Programs
// that take the game's pictures (screenshots, the intro video) run on it.

#include "engine/audio/OfflineAudioDevice.h"
#include "engine/core/FrameClock.h"
#include "engine/core/LogSink.h"
#include "engine/host/EngineHost.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/SdlGlWindow.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Korvale::Engine
{

class HiddenWindowEngine
{
public:
    struct Options
    {
        int width = 1280;
        int height = 720;
        // Dots per inch of the scripted screen.
        float screenDensity = 96.0F;
        std::filesystem::path contentRoot;
        std::filesystem::path dataDirectory;
    };

    // None, with the reason, when the window cannot be opened (no display, no OpenGL 3.3).
    static std::unique_ptr<HiddenWindowEngine> Open(const Options& options, std::string& reason);
    ~HiddenWindowEngine();
    HiddenWindowEngine(const HiddenWindowEngine&) = delete;
    HiddenWindowEngine& operator=(const HiddenWindowEngine&) = delete;

    EngineHost& Host() { return *host; }
    ScriptedInput& Input() { return *input; }
    OfflineAudioDevice& Audio() { return *audio; }
    // Steps the clock by `seconds` and runs one frame.
    void RunFrame(double seconds);

private:
    HiddenWindowEngine() = default;

    StderrLogSink log;
    // Before the host, whose renderer draws into it.
    std::unique_ptr<SdlGlWindow> window;
    ManualTimeSource* time = nullptr;
    ScriptedInput* input = nullptr;
    OfflineAudioDevice* audio = nullptr;
    std::unique_ptr<EngineHost> host;
};

} // namespace Korvale::Engine

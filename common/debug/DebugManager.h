#pragma once

// The developer overlay, a component of the services' scene object. Off unless the launcher
// switched it on (IsEnabled); then F3 shows or hides it for the scene it is in (Active of the
// SceneMode, which the menu and the game set), and F4 opens or closes its command line
// (CommandLineActive), which edits the stored level records (see DebugCommandParser). It shows the
// frame rate and frame time, the statistics collector's two audio rates, the audio clock against the
// frame clock, the output latency with the player's offsets, and in game the time of each phase of
// the game's frame and the last judged presses. While it is off it draws nothing, measures nothing
// and its update returns at once.

#include "common/debug/DebugCommandLine.h"
#include "common/debug/DebugOverlayText.h"
#include "common/debug/DebugOverlayView.h"
#include "common/debug/DebugSceneMode.h"
#include "common/debug/FrameProfiler.h"
#include "common/debug/JudgedPressRing.h"
#include "engine/scene/Component.h"

#include <array>
#include <memory>
#include <string>

namespace Korvale::Tavrine::Common::Stats
{
class IStatsCollector;
}

namespace Korvale::Tavrine::Common::Debug
{

class DebugManager final : public Engine::Component
{
public:
    struct Sources
    {
        const Stats::IStatsCollector* statsCollector = nullptr;
        Persistency::IPersistencyManager* persistencyManager = nullptr;
        const Game::Level::ILevelRegistry* levelRegistry = nullptr;
        std::string fontPath;
    };

    // Argument-null failures naming the missing source.
    explicit DebugManager(Sources sources);

    bool IsEnabled() const { return enabled; }
    // Switching it on shows the overlay in every scene mode; switching it off hides everything.
    void SetEnabled(bool value);
    DebugSceneMode SceneMode() const { return sceneMode; }
    void SetSceneMode(DebugSceneMode mode);
    // Shown in the current scene mode; never while not enabled.
    bool Active() const { return enabled && active[Index(sceneMode)]; }
    // Ignored while not enabled.
    void SetActive(bool value);
    // Open only while the overlay is shown; opening it shows the overlay.
    bool CommandLineActive() const { return Active() && commandLineActive; }
    void SetCommandLineActive(bool value);

    // Measured only while the overlay is shown in game.
    FrameProfiler& Profiler() { return profiler; }
    void RecordJudgedPress(const JudgedPress& press);
    const JudgedPressRing& JudgedPresses() const { return judgedPresses; }
    DebugCommandLine& CommandLine() { return commandLine; }

    // Once per frame, before the open scene: the keys, the command line, then the texts.
    void PerformUpdate();

    // What is drawn now; empty while nothing is. The view exists once the overlay was first shown.
    std::string_view FiguresText() const;
    std::string_view PressesText() const;
    const DebugOverlayView* View() const { return view.get(); }

private:
    static std::size_t Index(DebugSceneMode mode) { return static_cast<std::size_t>(mode); }
    void HandleKeys();
    void Refresh();
    void ApplyShown();

    Sources sources;
    DebugCommandLine commandLine;
    FrameProfiler profiler;
    JudgedPressRing judgedPresses;
    DebugOverlayText text;
    std::unique_ptr<DebugOverlayView> view;
    bool enabled = false;
    DebugSceneMode sceneMode = DebugSceneMode::Menu;
    std::array<bool, 2> active{};
    bool commandLineActive = false;
    // Where the two clocks stood when the overlay was last shown.
    bool clocksNoted = false;
    double audioClockStart = 0.0;
    double frameClockStart = 0.0;
};

} // namespace Korvale::Tavrine::Common::Debug

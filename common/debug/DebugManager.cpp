/*
 * Drives the developer overlay from a few switches: enabled, a shown flag for each scene mode, and
 * the command line flag. PerformUpdate handles the keys and then, if the overlay is shown, gathers
 * the readings, composes the texts and passes them to the view. A change to the enabled switch, a
 * shown flag or the scene mode has to be followed by ApplyShown, or the profiler and the view keep
 * their earlier state.
 */
#include "common/debug/DebugManager.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "common/stats/IStatsCollector.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "library/utils/ExceptionUtils.h"

namespace Korvale::Tavrine::Common::Debug
{
namespace
{

// The pointers are checked before they are dereferenced, since the runner takes references.
DebugCommandRunner CheckedRunner(const DebugManager::Sources& sources)
{
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(sources.statsCollector, "statsCollector");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(sources.persistencyManager, "persistencyManager");
    Library::Utils::ExceptionUtils::AssertArgumentNotNull(sources.levelRegistry, "levelRegistry");
    return DebugCommandRunner(*sources.levelRegistry, *sources.persistencyManager);
}

} // namespace

// The command line is built from the member, not the moved-from parameter, so sources must stay
// declared before commandLine.
DebugManager::DebugManager(Sources overlaySources)
    : sources(std::move(overlaySources))
    , commandLine(CheckedRunner(sources))
{
}

void DebugManager::SetEnabled(bool value)
{
    enabled = value;
    // Every mode's flag is overwritten, so a mode hidden earlier is shown again after switching
    // off and on.
    active.fill(value);
    commandLineActive = false;
    ApplyShown();
}

void DebugManager::SetSceneMode(DebugSceneMode mode)
{
    sceneMode = mode;
    judgedPresses.Clear();
    ApplyShown();
}

void DebugManager::SetActive(bool value)
{
    if (!enabled)
    {
        return;
    }
    // Only the current mode's flag changes; hiding the overlay in the menu leaves it shown in
    // game.
    active[Index(sceneMode)] = value;
    ApplyShown();
}

void DebugManager::SetCommandLineActive(bool value)
{
    if (!enabled)
    {
        return;
    }
    // Hiding the overlay does not clear this flag, so a command line left open is open again when
    // the overlay returns.
    commandLineActive = value;
    if (value)
    {
        SetActive(true);
    }
}

void DebugManager::RecordJudgedPress(const JudgedPress& press)
{
    if (Active())
    {
        judgedPresses.Add(press);
    }
}

void DebugManager::PerformUpdate()
{
    if (!enabled)
    {
        return;
    }
    HandleKeys();
    // Asked after the keys, because F3 may just have changed the answer.
    if (Active())
    {
        Refresh();
    }
}

std::string_view DebugManager::FiguresText() const
{
    return view != nullptr && view->Shown() ? text.Figures() : std::string_view();
}

std::string_view DebugManager::PressesText() const
{
    return view != nullptr && view->Shown() ? text.Presses() : std::string_view();
}

void DebugManager::HandleKeys()
{
    const Engine::IInput& input = Owner().OwningScene().Context().input;
    if (input.WasKeyPressed(Engine::Key::F3))
    {
        SetActive(!Active());
    }
    if (input.WasKeyPressed(Engine::Key::F4))
    {
        SetCommandLineActive(!CommandLineActive());
    }
    if (!CommandLineActive())
    {
        return;
    }
    // Text goes in before Backspace and Enter are looked at, so an Enter in the same frame submits
    // what was typed in it.
    commandLine.Type(input.TypedText());
    if (input.WasKeyPressed(Engine::Key::Backspace))
    {
        commandLine.Erase();
    }
    if (input.WasKeyPressed(Engine::Key::Enter))
    {
        commandLine.Submit();
    }
}

void DebugManager::Refresh()
{
    const Engine::EngineContext& context = Owner().OwningScene().Context();
    // ApplyShown had no view to tell when the overlay was switched on, so the new one is shown
    // here.
    if (view == nullptr)
    {
        view = std::make_unique<DebugOverlayView>(Owner(), sources.fontPath);
        view->SetShown(true);
    }
    // Both starts are taken in the same refresh, so the two elapsed times are comparable and their
    // difference is the drift since the overlay appeared.
    if (!clocksNoted)
    {
        clocksNoted = true;
        audioClockStart = context.audio.ClockTime();
        frameClockStart = context.clock.RealTime();
    }
    DebugOverlayText::Readings readings;
    readings.mode = sceneMode;
    readings.fps = sources.statsCollector->FPS();
    readings.frameMilliseconds = context.clock.UnscaledDeltaTime() * 1000.0F;
    readings.rawAudioChangesPerSecond = sources.statsCollector->RawAudioChangesPS();
    readings.audioChangesPerSecond = sources.statsCollector->AudioChangesPS();
    readings.audioClockSeconds = context.audio.ClockTime() - audioClockStart;
    readings.frameClockSeconds = context.clock.RealTime() - frameClockStart;
    readings.outputLatencySeconds = context.audio.OutputLatency();
    // Until the records are loaded the offsets keep their default readings.
    if (sources.persistencyManager->Initialized())
    {
        const auto& general = sources.persistencyManager->GeneralInfo();
        readings.audioOffsetMilliseconds = general.AudioOffsetMilliseconds();
        readings.visualOffsetMilliseconds = general.VisualOffsetMilliseconds();
    }
    readings.profiler = &profiler;
    readings.presses = &judgedPresses;
    readings.commandLine = CommandLineActive() ? &commandLine : nullptr;
    text.Compose(readings);
    view->SetTexts(text.Figures(), text.Presses());
}

void DebugManager::ApplyShown()
{
    const bool shown = Active();
    profiler.SetEnabled(shown && sceneMode == DebugSceneMode::InGame);
    // Makes the next shown frame take new clock starts; a mode change that leaves the overlay
    // shown keeps the old ones.
    if (!shown)
    {
        clocksNoted = false;
    }
    if (view != nullptr)
    {
        view->SetShown(shown);
    }
}

} // namespace Korvale::Tavrine::Common::Debug

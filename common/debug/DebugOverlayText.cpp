/*
 * Formats one frame's readings into the two overlay texts with printf-style appends. Compose is
 * the entry: it rewrites the figures first and then the presses, so both texts come from the same
 * readings. Each text has its own buffer, emptied by resetting its length, so a view taken from
 * Figures or Presses holds good until the next Compose writes over it. The profiler, the press
 * ring and the command line are read through pointers during the call and are not kept.
 */
#include "common/debug/DebugOverlayText.h"

#include "common/debug/DebugCommandLine.h"
#include "common/debug/FrameProfiler.h"
#include "common/debug/JudgedPressRing.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace Korvale::Tavrine::Common::Debug
{
namespace
{

// Phases written on one line of the figures.
constexpr std::size_t PHASES_PER_LINE = 4;

const char* OutcomeName(JudgedPress::Outcome outcome)
{
    switch (outcome)
    {
    case JudgedPress::Outcome::Match:
        return "match";
    case JudgedPress::Outcome::Hop:
        return "early (hop)";
    case JudgedPress::Outcome::None:
        return "no answer";
    }
    // Reached just for a value outside the enumerators; without a default case the compiler can
    // still warn about an outcome left out of the switch.
    return "";
}

} // namespace

void DebugOverlayText::Buffer::Append(const char* format, ...)
{
    // One byte is reserved for the terminator, so a buffer holding 4095 characters counts as full.
    if (length + 1 >= CAPACITY)
    {
        return;
    }
    std::va_list arguments;
    va_start(arguments, format);
    const int written = std::vsnprintf(data.data() + length, CAPACITY - length, format, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text would have had, not what fitted, so the sum is
    // capped: at length 4090 a 20-character text gives 4110, cut to 4095. A negative result, a
    // formatting error, leaves the length as it was.
    if (written > 0)
    {
        length = std::min(length + static_cast<std::size_t>(written), CAPACITY - 1);
    }
}

void DebugOverlayText::Compose(const Readings& readings)
{
    ComposeFigures(readings);
    // Cleared even when nothing is written after it, so presses from the game do not linger in the
    // menu.
    presses.Clear();
    if (readings.mode == DebugSceneMode::InGame && readings.presses != nullptr)
    {
        ComposePresses(*readings.presses);
    }
}

void DebugOverlayText::ComposeFigures(const Readings& readings)
{
    figures.Clear();
    figures.Append("Developer overlay, %s (F3 hides it, F4 the command line)\n",
                   readings.mode == DebugSceneMode::InGame ? "in game" : "menu");
    figures.Append("%.1f frames/s   frame %.2f ms\n", static_cast<double>(readings.fps),
                   static_cast<double>(readings.frameMilliseconds));
    figures.Append("audio clock %.1f changes/s   playback time %.1f changes/s\n",
                   static_cast<double>(readings.rawAudioChangesPerSecond),
                   static_cast<double>(readings.audioChangesPerSecond));
    // The difference is positive when the audio clock is ahead: 12.345 s against 12.333 s prints
    // +12.0 ms.
    figures.Append("audio clock %.3f s   frame clock %.3f s   audio - frame %+.1f ms\n",
                   readings.audioClockSeconds, readings.frameClockSeconds,
                   (readings.audioClockSeconds - readings.frameClockSeconds) * 1000.0);
    figures.Append("output latency %.1f ms", readings.outputLatencySeconds * 1000.0);
    // The offsets are printed as a pair; if either is absent, the line ends after the latency.
    if (readings.audioOffsetMilliseconds && readings.visualOffsetMilliseconds)
    {
        figures.Append("   audio offset %d ms   visual offset %d ms", *readings.audioOffsetMilliseconds,
                       *readings.visualOffsetMilliseconds);
    }
    figures.Append("\n");
    if (readings.mode == DebugSceneMode::InGame && readings.profiler != nullptr)
    {
        const FrameProfiler& profiler = *readings.profiler;
        figures.Append("game frame %.3f ms:", profiler.TotalMilliseconds());
        for (std::size_t i = 0; i < profiler.PhasesCount(); ++i)
        {
            const FrameProfiler::Phase& phase = profiler.PhaseAt(i);
            // The break goes before the first phase of each group: phases 0 to 3 share a line and
            // phase 4 opens the next.
            figures.Append("%s%s %.3f", i % PHASES_PER_LINE == 0 ? "\n  " : "   ", phase.name,
                           phase.milliseconds);
        }
        figures.Append("\n");
    }
    if (readings.commandLine != nullptr)
    {
        const DebugCommandLine& commandLine = *readings.commandLine;
        figures.Append("> %s_\n", commandLine.Line().c_str());
        if (!commandLine.Answer().empty())
        {
            figures.Append("%s%s\n", commandLine.AnswerIsError() ? "error: " : "",
                           commandLine.Answer().c_str());
        }
    }
}

void DebugOverlayText::ComposePresses(const JudgedPressRing& ring)
{
    presses.Append("last %zu presses, ms from the beat (early -)", ring.Count());
    for (std::size_t i = 0; i < ring.Count(); ++i)
    {
        // Index 0 is the newest press, so the list runs from newest at the top to oldest.
        const JudgedPress& press = ring.At(i);
        presses.Append("\n%s %+7.1f  %s", press.left ? "L" : "R",
                       static_cast<double>(press.offsetMilliseconds), OutcomeName(press.outcome));
    }
}

} // namespace Korvale::Tavrine::Common::Debug

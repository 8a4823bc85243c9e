#pragma once

// The time of each phase of the game's frame, measured where the frame's order is written: the
// frame calls Begin, then Mark after each phase with the phase's name, then End. The developer
// overlay reads the last completed frame. While it is off every call returns at once without reading
// the clock; nothing is allocated either way. Names are the caller's string literals.

#include <array>
#include <chrono>
#include <cstddef>

namespace Korvale::Tavrine::Common::Debug
{

class FrameProfiler
{
public:
    static constexpr std::size_t MAX_PHASES = 24;

    struct Phase
    {
        const char* name = "";
        double milliseconds = 0.0;
    };

    bool IsEnabled() const { return enabled; }
    // Switching it forgets the frame being measured and the last one.
    void SetEnabled(bool value);

    void Begin();
    // The time since the last mark (or Begin) is the phase's; phases beyond MAX_PHASES are dropped.
    void Mark(const char* phaseName)
    {
        if (measuring)
        {
            Record(phaseName);
        }
    }
    void End();

    // The last frame completed with End: its phases in order.
    std::size_t PhasesCount() const { return lastCount; }
    const Phase& PhaseAt(std::size_t index) const { return last[index]; }
    double TotalMilliseconds() const { return lastTotal; }

private:
    using Clock = std::chrono::steady_clock;

    void Record(const char* phaseName);

    bool enabled = false;
    bool measuring = false;
    Clock::time_point frameStart;
    Clock::time_point phaseStart;
    std::array<Phase, MAX_PHASES> current{};
    std::size_t currentCount = 0;
    std::array<Phase, MAX_PHASES> last{};
    std::size_t lastCount = 0;
    double lastTotal = 0.0;
};

} // namespace Korvale::Tavrine::Common::Debug

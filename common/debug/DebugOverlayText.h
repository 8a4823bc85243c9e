#pragma once

// Writes what the developer overlay shows into two texts of fixed capacity, so composing them each
// frame allocates nothing: the figures (frame rate and time, the two audio rates, the audio clock
// against the frame clock, the output latency with the player's offsets, in game the time of each
// phase of the frame, and the command line when open) and the last judged presses (in game).

#include "common/debug/DebugSceneMode.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace Korvale::Tavrine::Common::Debug
{

class DebugCommandLine;
class FrameProfiler;
class JudgedPressRing;

class DebugOverlayText
{
public:
    static constexpr std::size_t CAPACITY = 4096;

    struct Readings
    {
        DebugSceneMode mode = DebugSceneMode::Menu;
        float fps = 0.0F;
        float frameMilliseconds = 0.0F;
        float rawAudioChangesPerSecond = 0.0F;
        float audioChangesPerSecond = 0.0F;
        // Both clocks from the moment the overlay was shown.
        double audioClockSeconds = 0.0;
        double frameClockSeconds = 0.0;
        double outputLatencySeconds = 0.0;
        // None until the player's records are loaded.
        std::optional<int> audioOffsetMilliseconds;
        std::optional<int> visualOffsetMilliseconds;
        const FrameProfiler* profiler = nullptr;
        const JudgedPressRing* presses = nullptr;
        // None while the command line is closed.
        const DebugCommandLine* commandLine = nullptr;
    };

    void Compose(const Readings& readings);

    std::string_view Figures() const { return figures.View(); }
    // Empty in the menu.
    std::string_view Presses() const { return presses.View(); }

private:
    class Buffer
    {
    public:
        void Clear() { length = 0; }
        // Text that does not fit is cut off.
        void Append(const char* format, ...) __attribute__((format(printf, 2, 3)));
        // Without the last line's break.
        std::string_view View() const
        {
            return {data.data(), length > 0 && data[length - 1] == '\n' ? length - 1 : length};
        }

    private:
        std::array<char, CAPACITY> data{};
        std::size_t length = 0;
    };

    void ComposeFigures(const Readings& readings);
    void ComposePresses(const JudgedPressRing& ring);

    Buffer figures;
    Buffer presses;
};

} // namespace Korvale::Tavrine::Common::Debug

// Listens to a recording of a played level (the 32-bit float stereo WAV of --record-audio) for what a
// player would hear as a fault: the music falling silent between its first and its last sound, a
// sound that drops to nothing in one step instead of fading, and a click: a step in the waveform far
// beyond the waveform's own around it. Prints what it found; exits 0 when the recording is clean, 1 when it
// is not, 2 when it cannot read the file. A level that stops its music on purpose (the tutorial's
// breaks) gives the longest silence it may have.
//   recording_probe RECORDING.wav [LONGEST_SILENCE_SECONDS]

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace
{

// 10 ms at 48 kHz; the recording's own rate decides.
constexpr double WINDOW_SECONDS = 0.01;
// Quieter than -60 dB is silence.
constexpr float AUDIBLE = 1e-3F;
constexpr double DEFAULT_LONGEST_SILENCE = 0.2;
// A silence is a gap when the music comes back after it: a window this loud (-48 dB). A fading
// reverb tail that flickers about -60 dB is the end of a sound, not its return.
constexpr float RESUMED = 4e-3F;
// Output that is exactly nothing for this long after a sound means the sound has stopped there.
constexpr double STOPPED_SECONDS = 0.002;
// The music's own steps: the largest step of a window, as large as in this share of the windows.
constexpr double OWN_STEP_SHARE = 0.99;
// A sound that stops must have faded to below this share of the music's own steps.
constexpr float STOP_STEP_SHARE = 0.1F;
// A click is a step far beyond the waveform's own around it: more than this many times the largest
// step elsewhere in its window, and beyond the music's own steps. A bright sound (a chime over the
// music) has large steps too, but many alike in every window, so it is not taken for one.
constexpr float CLICK_FACTOR = 4.0F;
// Steps this close to the largest belong to the same edge of the waveform.
constexpr std::size_t SAME_EDGE_FRAMES = 4;
// Faults beyond these are counted, not each printed.
constexpr int PRINTED_FAULTS = 10;

int faults = 0;

void Fault(const char* format, double first, double second)
{
    if (++faults <= PRINTED_FAULTS)
    {
        std::printf(format, first, second);
    }
}

struct Recording
{
    int rate = 0;
    int channels = 0;
    std::vector<float> samples;
};

std::uint32_t Read32(const std::string& bytes, std::size_t at)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + at, 4);
    return value;
}

std::uint16_t Read16(const std::string& bytes, std::size_t at)
{
    std::uint16_t value = 0;
    std::memcpy(&value, bytes.data() + at, 2);
    return value;
}

bool ReadRecording(const char* path, Recording& recording)
{
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
    {
        return false;
    }
    bool floats = false;
    for (std::size_t at = 12; at + 8 <= bytes.size();)
    {
        const std::string id = bytes.substr(at, 4);
        const std::size_t size = Read32(bytes, at + 4);
        const std::size_t body = at + 8;
        if (body + size > bytes.size())
        {
            return false;
        }
        if (id == "fmt " && size >= 16)
        {
            const std::uint16_t format = Read16(bytes, body);
            recording.channels = Read16(bytes, body + 2);
            recording.rate = static_cast<int>(Read32(bytes, body + 4));
            // Plain IEEE float, or the extensible header around it.
            floats = (format == 3 || format == 0xFFFE) && Read16(bytes, body + 14) == 32;
        }
        else if (id == "data" && floats && recording.channels > 0)
        {
            recording.samples.resize(size / 4);
            std::memcpy(recording.samples.data(), bytes.data() + body, recording.samples.size() * 4);
            return recording.rate > 0;
        }
        at = body + size + (size & 1U);
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3)
    {
        std::fprintf(stderr, "usage: recording_probe RECORDING.wav [LONGEST_SILENCE_SECONDS]\n");
        return 2;
    }
    const double longestSilence = argc == 3 ? std::atof(argv[2]) : DEFAULT_LONGEST_SILENCE;
    Recording recording;
    if (!ReadRecording(argv[1], recording))
    {
        std::fprintf(stderr, "'%s' is not a 32-bit float WAV recording\n", argv[1]);
        return 2;
    }
    const auto channels = static_cast<std::size_t>(recording.channels);
    const std::size_t frames = recording.samples.size() / channels;
    const auto window = static_cast<std::size_t>(std::lround(recording.rate * WINDOW_SECONDS));
    const auto seconds = [&](std::size_t frame)
    {
        return static_cast<double>(frame) / recording.rate;
    };
    const auto sample = [&](std::size_t frame, std::size_t channel)
    {
        return recording.samples[frame * channels + channel];
    };

    const auto stepAt = [&](std::size_t frame)
    {
        float step = 0.0F;
        for (std::size_t channel = 0; channel < channels && frame > 0; ++channel)
        {
            step = std::max(step, std::abs(sample(frame, channel) - sample(frame - 1, channel)));
        }
        return step;
    };
    std::vector<float> peaks;
    std::vector<float> steps;
    // Per window: where its largest step is, and the largest step away from that edge.
    std::vector<std::size_t> stepFrames;
    std::vector<float> otherSteps;
    for (std::size_t start = 0; start + window <= frames; start += window)
    {
        float peak = 0.0F;
        float step = 0.0F;
        std::size_t stepFrame = start;
        for (std::size_t frame = start; frame < start + window; ++frame)
        {
            for (std::size_t channel = 0; channel < channels; ++channel)
            {
                peak = std::max(peak, std::abs(sample(frame, channel)));
            }
            const float here = stepAt(frame);
            if (here > step)
            {
                step = here;
                stepFrame = frame;
            }
        }
        float other = 0.0F;
        for (std::size_t frame = start; frame < start + window; ++frame)
        {
            const std::size_t distance = frame > stepFrame ? frame - stepFrame : stepFrame - frame;
            if (distance > SAME_EDGE_FRAMES)
            {
                other = std::max(other, stepAt(frame));
            }
        }
        peaks.push_back(peak);
        steps.push_back(step);
        stepFrames.push_back(stepFrame);
        otherSteps.push_back(other);
    }
    const auto first = std::find_if(peaks.begin(), peaks.end(), [](float peak) { return peak >= AUDIBLE; });
    if (first == peaks.end())
    {
        std::printf("The recording is silent throughout.\n");
        return 1;
    }
    const auto begin = static_cast<std::size_t>(first - peaks.begin());
    const std::size_t end =
        peaks.size() - static_cast<std::size_t>(std::find_if(peaks.rbegin(), peaks.rend(),
                                                             [](float peak) { return peak >= AUDIBLE; }) -
                                                peaks.rbegin());

    std::vector<float> audibleSteps;
    for (std::size_t i = begin; i < end; ++i)
    {
        if (peaks[i] >= AUDIBLE)
        {
            audibleSteps.push_back(steps[i]);
        }
    }
    const auto own = static_cast<std::size_t>(OWN_STEP_SHARE * static_cast<double>(audibleSteps.size() - 1));
    std::nth_element(audibleSteps.begin(), audibleSteps.begin() + static_cast<std::ptrdiff_t>(own),
                     audibleSteps.end());
    const float ownStep = audibleSteps[own];
    std::printf("%.1f s, music from %.2f s to %.2f s, its own steps up to %.4f, the largest %.4f\n",
                seconds(frames), seconds(begin * window), seconds(end * window), ownStep,
                *std::max_element(steps.begin(), steps.end()));
    for (std::size_t i = begin, quietFrom = begin; i < end; ++i)
    {
        if (peaks[i] >= AUDIBLE)
        {
            quietFrom = i + 1;
        }
        else if (i + 1 < end && peaks[i + 1] >= RESUMED &&
                 seconds((i + 1 - quietFrom) * window) > longestSilence)
        {
            Fault("Silence from %.2f s to %.2f s\n", seconds(quietFrom * window), seconds((i + 1) * window));
        }
    }
    for (std::size_t i = begin; i < end; ++i)
    {
        if (steps[i] > ownStep && steps[i] > CLICK_FACTOR * otherSteps[i])
        {
            Fault("A click: a step of %.4f at %.4f s\n", steps[i], seconds(stepFrames[i]));
        }
    }
    const auto stoppedFrames = static_cast<std::size_t>(std::lround(recording.rate * STOPPED_SECONDS));
    std::size_t zeros = 0;
    for (std::size_t frame = 1; frame < frames; ++frame)
    {
        bool nothing = true;
        for (std::size_t channel = 0; channel < channels; ++channel)
        {
            nothing = nothing && sample(frame, channel) == 0.0F;
        }
        zeros = nothing ? zeros + 1 : 0;
        if (zeros != stoppedFrames)
        {
            continue;
        }
        const std::size_t last = frame - stoppedFrames;
        float before = 0.0F;
        for (std::size_t channel = 0; channel < channels; ++channel)
        {
            before = std::max(before, std::abs(sample(last, channel)));
        }
        if (before > STOP_STEP_SHARE * ownStep)
        {
            Fault("A sound stops dead at %.3f s from %.4f\n", seconds(last), before);
        }
    }
    if (faults > PRINTED_FAULTS)
    {
        std::printf("and %d more\n", faults - PRINTED_FAULTS);
    }
    return faults == 0 ? 0 : 1;
}

/*
 * Turns a clip's notes into stereo samples. Render sets up a synthesizer for the clip, converts
 * the notes to on and off events in frames, and lets FluidSynth write sound from one event to the
 * next. The result then passes through the loop fold, the gate or silence envelope, the closing
 * fade and the soft clip, in that order. The settings and the loaded font are shared by all
 * renders of one SynthRenderer and live as long as it does.
 */
#include "tools/levelgen/SynthRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fluidsynth.h>
#include <memory>
#include <numbers>
#include <stdexcept>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

constexpr double SYNTH_GAIN = 0.45;
constexpr int BLOCK_FRAMES = 4096;
// Above this level the sound is bent softly towards full scale rather than clipped.
constexpr float SOFT_CLIP_START = 0.9f;
constexpr double GATE_FADE_SECONDS = 0.04;

// One half of a note, its start or its stop, placed at an absolute frame of the render.
struct Event
{
    long frame;
    bool on;
    int channel;
    int key;
    int velocity;
};

// Rounds to the nearest frame. Notes, gates, fades and overlaps all pass through here, so equal
// times land on equal frames.
long Frame(double seconds)
{
    return std::lround(seconds * SynthRenderer::SAMPLE_RATE);
}

// Up to 0.9 a sample passes unchanged; above, tanh squeezes the rest into the remaining 0.1, so
// the result does not exceed 1. An input of 1.0 becomes 0.9 + 0.1 × tanh(1), about 0.976. The
// curve leaves 0.9 with slope 1, so there is no kink where the bending starts.
float SoftClip(float value)
{
    const float magnitude = std::abs(value);
    if (magnitude <= SOFT_CLIP_START)
    {
        return value;
    }
    const float headroom = 1.0f - SOFT_CLIP_START;
    const float bent = SOFT_CLIP_START + headroom * std::tanh((magnitude - SOFT_CLIP_START) / headroom);
    return std::copysign(bent, value);
}

struct SynthDeleter
{
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

// 1 inside the gate's intervals, 0 outside, with short ramps at both edges.
std::vector<float> GateEnvelope(const ClipRecipe& clip, long frames)
{
    std::vector<float> envelope(static_cast<std::size_t>(frames), 0.0f);
    const long fade = Frame(GATE_FADE_SECONDS);
    for (const auto& [from, to] : clip.gate)
    {
        // Intervals are cut to the clip; one that lies wholly outside leaves the loop with nothing
        // to do.
        const long start = std::max(0L, Frame(from));
        const long end = std::min(frames, Frame(to));
        for (long f = start; f < end; ++f)
        {
            // The closing ramp lies inside the interval and takes its last 1920 frames, while the
            // opening one takes 64, just over a millisecond. An interval shorter than the ramps
            // gets the lower of the two at each frame.
            const long toEnd = end - f;
            const float ramp = toEnd < fade ? static_cast<float>(toEnd) / static_cast<float>(fade) : 1.0f;
            const float rise = std::min(1.0f, static_cast<float>(f - start + 1) / 64.0f);
            // Taking the larger value, not the sum, keeps overlapping intervals from lifting the
            // gain above 1.
            envelope[static_cast<std::size_t>(f)] =
                std::max(envelope[static_cast<std::size_t>(f)], std::min(ramp, rise));
        }
    }
    return envelope;
}

// Folds everything past the first `pass` frames back onto them, then shares the first `overlap`
// frames out between the start and the end of a clip of pass + overlap frames, along a raised cosine:
// where the next pass starts under the end, the two add up to the folded music again.
void FoldLoop(std::vector<float>& channel, long pass, long overlap)
{
    // The remainder lets a tail longer than the pass wrap more than once: with a pass of 10
    // frames, frame 23 is added to frame 3. Writes stay below pass and reads start at it, so
    // nothing folded is read again.
    for (std::size_t f = static_cast<std::size_t>(pass); f < channel.size(); ++f)
    {
        channel[f % static_cast<std::size_t>(pass)] += channel[f];
    }
    channel.resize(static_cast<std::size_t>(pass + overlap));
    for (long f = 0; f < overlap; ++f)
    {
        // The half-frame offset makes the curve symmetrical: an overlap of 4 frames gives rises of
        // about 0.04, 0.31, 0.69 and 0.96.
        const double phase = (static_cast<double>(f) + 0.5) / static_cast<double>(overlap);
        const auto rise = static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * phase));
        const float folded = channel[static_cast<std::size_t>(f)];
        channel[static_cast<std::size_t>(f)] = folded * rise;
        channel[static_cast<std::size_t>(pass + f)] = folded - folded * rise;
    }
}

} // namespace

SynthRenderer::SynthRenderer(const std::string& soundFontPath)
    : soundFontPath(soundFontPath)
{
    // FluidSynth reports a missing font on its own log; say it once, clearly, here instead.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    if (!std::filesystem::is_regular_file(soundFontPath))
    {
        throw std::runtime_error("the sound font " + soundFontPath +
                                 " is missing (Debian: fluid-soundfont-gm)");
    }
    // Created after the file check, so that a missing font throws with nothing to release. The
    // values have to be set before new_fluid_synth, which reads them.
    settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", SAMPLE_RATE);
    fluid_settings_setnum(settings, "synth.gain", SYNTH_GAIN);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    fluid_settings_setint(settings, "synth.cpu-cores", 1);
    // Each clip's fresh synthesizer loads only the samples of the instruments it plays.
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    // Identity spells these four reverb values out as text, so a change here has to be made there
    // too, or cached clips keep the old reverb.
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.55);
    fluid_settings_setnum(settings, "synth.reverb.damp", 0.35);
    fluid_settings_setnum(settings, "synth.reverb.width", 0.9);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
    keeper = new_fluid_synth(settings);
    if (!keeper || fluid_synth_sfload(keeper, soundFontPath.c_str(), 1) == FLUID_FAILED)
    {
        // The destructor does not run when a constructor throws, so both objects are released by
        // hand.
        if (keeper)
        {
            delete_fluid_synth(keeper);
        }
        delete_fluid_settings(settings);
        throw std::runtime_error("the sound font " + soundFontPath + " cannot be loaded");
    }
}

SynthRenderer::~SynthRenderer()
{
    // The synthesizer goes first because it uses the settings until it is deleted.
    delete_fluid_synth(keeper);
    delete_fluid_settings(settings);
}

std::string SynthRenderer::Identity(const std::string& soundFontPath)
{
    std::error_code error;
    // The overload with an error code does not throw: a missing font counts as size 0, and its
    // absence is left for the constructor to report.
    const auto size = std::filesystem::file_size(soundFontPath, error);
    return std::string("fluidsynth ") + fluid_version_str() + " font " + soundFontPath + " " +
           std::to_string(error ? 0 : size) + " rate " + std::to_string(SAMPLE_RATE) + " gain " +
           std::to_string(SYNTH_GAIN) + " reverb 0.55 0.35 0.9 0.7";
}

std::vector<float> SynthRenderer::Render(const ClipRecipe& clip) const
{
    std::unique_ptr<fluid_synth_t, SynthDeleter> synth(new_fluid_synth(settings));
    // A synthesizer that could not be created counts as a failed load, so one check covers both.
    const int font = synth ? fluid_synth_sfload(synth.get(), soundFontPath.c_str(), 1) : FLUID_FAILED;
    if (font == FLUID_FAILED)
    {
        throw std::runtime_error("the synthesizer cannot be started for " + clip.name);
    }
    for (const ClipChannel& channel : clip.channels)
    {
        const auto& s = channel.sound;
        // Selecting by font, bank and program fails when the preset is absent, so a wrong
        // instrument stops the render instead of sounding as another.
        if (fluid_synth_program_select(synth.get(), channel.channel, font, s.bank, s.program) != FLUID_OK)
        {
            throw std::runtime_error("the sound font has no preset " + std::to_string(s.bank) + ":" +
                                     std::to_string(s.program) + " (clip " + clip.name + ")");
        }
        // MIDI controllers: 7 is volume, 10 pan, 91 the reverb send and 93 the chorus send.
        fluid_synth_cc(synth.get(), channel.channel, 7, s.volume);
        fluid_synth_cc(synth.get(), channel.channel, 10, s.pan);
        fluid_synth_cc(synth.get(), channel.channel, 91, s.reverb);
        fluid_synth_cc(synth.get(), channel.channel, 93, s.chorus);
    }

    const long frames = Frame(clip.seconds);
    const long overlap = clip.loop ? Frame(clip.loopOverlapSeconds) : 0;
    // One pass of a loop; it must leave room for the overlap at both of its ends.
    const long pass = frames - overlap;
    if (clip.loop && (overlap < 0 || pass <= 2 * overlap))
    {
        throw std::runtime_error("the loop " + clip.name + " is too short for its overlap");
    }
    // A loop renders on past the end of its pass, and what it renders there is folded back onto its
    // start.
    const long tail = clip.loop ? Frame(4.0) : 0;
    // A loop of 10 s with 1 s of overlap has a pass of 432000 frames and renders 624000 with its 4
    // s tail. Other clips render just their own length.
    const long total = pass + tail;
    std::vector<Event> events;
    for (const ClipNote& note : clip.notes)
    {
        const long on = Frame(note.start);
        const long off = std::min(Frame(note.end), clip.loop ? total : frames);
        // A note starting at or after the end of the pass is dropped; in a loop it would be folded
        // onto the start. So is a note that rounds to no length, whose stop would be sorted before
        // its start and leave it sounding.
        if (on >= pass || off <= on)
        {
            continue;
        }
        // Velocity is kept at 1 or more because a MIDI note-on with velocity 0 means note-off.
        events.push_back(
            {on, true, note.channel, std::clamp(note.key, 0, 127), std::clamp(note.velocity, 1, 127)});
        events.push_back({off, false, note.channel, std::clamp(note.key, 0, 127), 0});
    }
    // At one frame a note first stops, then starts, so a repeated key sounds again.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b)
                     { return a.frame != b.frame ? a.frame < b.frame : !a.on && b.on; });

    std::vector<float> left(static_cast<std::size_t>(total)), right(static_cast<std::size_t>(total));
    long frame = 0;
    std::size_t next = 0;
    while (frame < total)
    {
        while (next < events.size() && events[next].frame <= frame)
        {
            const Event& e = events[next++];
            if (e.on)
            {
                fluid_synth_noteon(synth.get(), e.channel, e.key, e.velocity);
            }
            else
            {
                fluid_synth_noteoff(synth.get(), e.channel, e.key);
            }
        }
        // Events due by now have been sent, so the next one lies ahead and the block has at least
        // one frame. Stopping at that event keeps notes from starting late by up to a whole block.
        long until = next < events.size() ? events[next].frame : total;
        until = std::min({until, total, frame + BLOCK_FRAMES});
        const int count = static_cast<int>(until - frame);
        fluid_synth_write_float(synth.get(), count, left.data() + frame, 0, 1, right.data() + frame, 0, 1);
        frame = until;
    }

    // Folding leaves each channel pass + overlap frames long, which is the clip's length that the
    // output loop below counts on.
    if (clip.loop)
    {
        FoldLoop(left, pass, overlap);
        FoldLoop(right, pass, overlap);
    }
    std::vector<float> envelope;
    if (!clip.gate.empty())
    {
        envelope = GateEnvelope(clip, frames);
    }
    else if (clip.notes.empty())
    {
        // A clip with neither notes nor a gate is forced to exact silence, whatever the
        // synthesizer put out.
        envelope.assign(static_cast<std::size_t>(frames), 0.0f);
    }
    const long fade = Frame(clip.fadeOutSeconds);
    std::vector<float> samples(static_cast<std::size_t>(frames) * CHANNELS);
    for (long f = 0; f < frames; ++f)
    {
        float gain = envelope.empty() ? 1.0f : envelope[static_cast<std::size_t>(f)];
        if (fade > 0 && f >= frames - fade)
        {
            // With a fade of 4800 frames the gain falls in a straight line from 1 to 1/4800 on the
            // last frame.
            gain *= static_cast<float>(frames - f) / static_cast<float>(fade);
        }
        // The bend comes after the gain, so a peak that the gate or fade already lowers below 0.9
        // is left unbent.
        samples[static_cast<std::size_t>(f) * 2] = SoftClip(left[static_cast<std::size_t>(f)] * gain);
        samples[static_cast<std::size_t>(f) * 2 + 1] = SoftClip(right[static_cast<std::size_t>(f)] * gain);
    }
    return samples;
}

} // namespace Korvale::Tavrine::Tools::LevelGen

/*
 * Takes a theme from its score to a finished Ogg Vorbis file. Generate checks the resource path,
 * parses and arranges the score, has ClipProducer supply the rendered loop, finds the loudness
 * turn that suits it and delivers the turned sound. Everything learnt on the way is kept in a
 * ThemeResult, from which Describe makes its line without touching any file.
 */
#include "tools/levelgen/ThemeGenerator.h"

#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/ClipProducer.h"
#include "tools/levelgen/GeneralMidi.h"
#include "tools/levelgen/LoudnessGain.h"
#include "tools/levelgen/ScoreParser.h"

#include <sstream>
#include <stdexcept>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// The clip goes under the content root and nowhere else.
void CheckResource(const std::string& resource)
{
    const std::filesystem::path path(resource);
    bool climbs = false;
    for (const auto& part : path)
    {
        // Compares whole path parts, so "Menu/../x" is refused while a name such as "a..b" passes.
        climbs = climbs || part == "..";
    }
    // A path ending in a slash has no filename and is refused, since the clip takes its name from
    // the last part.
    if (resource.empty() || path.is_absolute() || climbs || !path.has_filename())
    {
        throw std::runtime_error("the theme's resource '" + resource +
                                 "' has to be a relative path inside the content, such as Menu/audio/root");
    }
}

} // namespace

ThemeResult ThemeGenerator::Generate(const ThemeOptions& options)
{
    // Comes first, so a bad path stops the run before any directory is made.
    CheckResource(options.resource);
    ThemeResult result;
    result.score = ScoreParser::ParseThemeFile(options.score.string());
    const std::filesystem::path resource(options.resource);
    result.clip = Arranger::ArrangeTheme(result.score, resource.filename().string());
    result.passSeconds = result.clip.seconds - result.clip.loopOverlapSeconds;

    // The extension is appended, not replaced, so a dot in the name survives: "root.v2" becomes
    // root.v2.ogg.
    result.file = options.contentRoot / (options.resource + ".ogg");
    std::filesystem::create_directories(result.file.parent_path());
    ClipProducer producer(options.cache, options.soundFont, options.toolIdentity);
    producer.Produce(result.clip);
    const SoundFile::Sound rendered = producer.Load(result.clip);
    // Works on a copy, so each turn tried starts from the sound as rendered and turns do not pile
    // up.
    const auto turned = [&](const LoudnessGain::Turn& turn)
    {
        SoundFile::Sound sound = rendered;
        LoudnessGain::Apply(sound.samples, sound.channels, sound.sampleRate, turn);
        return sound;
    };
    const auto measure = [](const SoundFile::Sound& sound)
    {
        return LoudnessMeter::Measure(sound.samples, sound.sampleRate, sound.channels);
    };
    result.rendered = measure(rendered);
    result.turn = LoudnessGain::TurnFor(result.rendered, [&](const LoudnessGain::Turn& turn)
                                        { return measure(turned(turn)); });
    // Goes through the same function as the trials, so what is delivered is the sound they
    // measured.
    ClipProducer::Deliver(turned(result.turn), result.file);
    producer.PruneCache();
    result.renderedNow = producer.Rendered() > 0;
    return result;
}

std::string ThemeGenerator::Describe(const ThemeResult& result)
{
    const Score& score = result.score;
    std::ostringstream text;
    text.precision(2);
    text << std::fixed << result.clip.name << ": " << score.tempo << " bpm, a pass of " << result.passSeconds
         << " s (" << score.GetBlock(score.theme).bars << " bars) looping under "
         << result.clip.loopOverlapSeconds << " s of overlap; ";
    // Empty before the first instrument, so commas stand only between names.
    const char* separator = "";
    for (const auto& [role, sound] : score.parts)
    {
        text << separator << GeneralMidi::InstrumentName(sound.bank, sound.program);
        separator = ", ";
    }
    text << "; " << (result.renderedNow ? "rendered" : "reused") << "; " << result.rendered.integrated
         << " LUFS (true peak " << result.rendered.truePeak << " dBTP), raised by " << result.turn.raise
         << " dB and trimmed by " << result.turn.trim << " dB";
    return text.str();
}

} // namespace Korvale::Tavrine::Tools::LevelGen

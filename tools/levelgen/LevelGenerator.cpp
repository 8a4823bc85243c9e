#include "tools/levelgen/LevelGenerator.h"

#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/ClipProducer.h"
#include "tools/levelgen/GeneralMidi.h"
#include "tools/levelgen/LevelAssetWriter.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/PeakLimiter.h"
#include "tools/levelgen/ScoreError.h"
#include "tools/levelgen/ScoreParser.h"
#include "tools/levelgen/SynthRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

void RemoveStale(const std::filesystem::path& folder, const std::set<std::filesystem::path>& written)
{
    if (!std::filesystem::exists(folder))
    {
        return;
    }
    std::vector<std::filesystem::path> stale;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file() && !written.contains(entry.path()))
        {
            stale.push_back(entry.path());
        }
    }
    for (const auto& path : stale)
    {
        std::filesystem::remove(path);
    }
}

// The resource paths of the level's clips that are sound effects rather than music.
std::set<std::string> EffectTracks(const LevelEffects& effects)
{
    return {effects.noteLeftFail, effects.noteRightFail,     effects.winBack,       effects.lossBack,
            effects.rewardGain,   effects.diamondAppearance, effects.diamondCollect};
}

struct Placement
{
    std::string track;
    std::size_t frame;
};

// The level's music as a player who matches every note hears it: each section's pre part, then each of
// its verses once with both hands' tracks over the back track, then the post part, every part starting
// where the one before logically ends, under the last OVERLAP_SECONDS of its clip. The game plays all
// of them at one volume.
std::vector<Placement> PlayOrder(const LevelPlan& plan)
{
    std::vector<Placement> order;
    double start = 0;
    auto place = [&](const std::string& track)
    {
        order.push_back({track, static_cast<std::size_t>(std::lround(start * SynthRenderer::SAMPLE_RATE))});
    };
    for (const PlannedSection& section : plan.sections)
    {
        place(section.preTrack);
        start += section.preSeconds;
        for (const std::string& name : section.verses)
        {
            const PlannedVerse& verse = plan.verses.at(name);
            place(verse.backTrack);
            place(verse.left.track);
            place(verse.right.track);
            start += verse.seconds;
        }
    }
    place(plan.postTrack);
    return order;
}

// The clips summed where they play, by track with the frames where the track starts; `load` gives a
// clip's sound by its track's resource path and is asked once for each track.
std::vector<float> Mix(const std::map<std::string, std::vector<std::size_t>>& places,
                       const std::function<SoundFile::Sound(const std::string&)>& load)
{
    std::vector<float> mix;
    for (const auto& [track, frames] : places)
    {
        const SoundFile::Sound sound = load(track);
        for (const std::size_t frame : frames)
        {
            const std::size_t offset = frame * SynthRenderer::CHANNELS;
            mix.resize(std::max(mix.size(), offset + sound.samples.size()), 0.0f);
            for (std::size_t i = 0; i < sound.samples.size(); ++i)
            {
                mix[offset + i] += sound.samples[i];
            }
        }
    }
    return mix;
}

// A clip's share of the mix's limiter envelope: where the clip plays more than once, each frame takes
// the lowest gain of all its places.
std::vector<float> ClipEnvelope(const std::vector<float>& mixEnvelope, const std::vector<std::size_t>& frames,
                                long length)
{
    std::vector<float> envelope(static_cast<std::size_t>(length), 1.0f);
    for (const std::size_t start : frames)
    {
        for (std::size_t f = 0; f < envelope.size() && start + f < mixEnvelope.size(); ++f)
        {
            envelope[f] = std::min(envelope[f], mixEnvelope[start + f]);
        }
    }
    return envelope;
}

Loudness Measure(const SoundFile::Sound& sound)
{
    return LoudnessMeter::Measure(sound.samples, sound.sampleRate, sound.channels);
}

Loudness Measure(const std::vector<float>& mix)
{
    return LoudnessMeter::Measure(mix, SynthRenderer::SAMPLE_RATE, SynthRenderer::CHANNELS);
}

} // namespace

std::filesystem::path LevelGenerator::LevelFolder(const std::filesystem::path& contentRoot,
                                                  const CatalogueEntry& entry)
{
    return contentRoot / "Levels" / entry.pack / entry.resource;
}

GeneratorResult LevelGenerator::Generate(const GeneratorOptions& options)
{
    GeneratorResult result;
    const Catalogue catalogue = Catalogue::Load(options.catalogue.string());
    const CatalogueEntry* entry = catalogue.Find(options.resource);
    if (!entry)
    {
        throw ScoreError(options.catalogue.string(), 0, "lists no level '" + options.resource + "'");
    }
    result.entry = *entry;
    result.score = ScoreParser::ParseFile((options.sources / (options.resource + ".score")).string());
    const std::string audioBase = "Levels/" + entry->pack + "/" + entry->resource + "/" + AUDIO_FOLDER;
    result.plan = Arranger::Arrange(result.score, audioBase);
    LevelRules::Check(result.score, result.plan, entry->tutorial);

    const std::filesystem::path folder = LevelFolder(options.contentRoot, *entry);
    const std::filesystem::path audioFolder = folder / AUDIO_FOLDER;
    std::filesystem::create_directories(audioFolder);

    ClipProducer producer(options.cache, options.soundFont, options.toolIdentity);
    std::map<std::string, const ClipRecipe*> byTrack;
    for (const ClipRecipe& clip : result.plan.clips)
    {
        producer.Produce(clip);
        byTrack[audioBase + "/" + clip.name] = &clip;
    }
    const std::set<std::string> effects = EffectTracks(result.plan.effects);
    std::map<std::string, std::vector<std::size_t>> places;
    for (const Placement& part : PlayOrder(result.plan))
    {
        places[part.track].push_back(part.frame);
    }
    const auto rendered = [&](const std::string& track)
    {
        return producer.Load(*byTrack.at(track));
    };
    // The music's limiter works on the mix the player hears, raised, and each clip of the mix gets its
    // share of the envelope; a clip outside the mix (the demo loop) is limited on its own.
    std::vector<float> mixEnvelope;
    const auto turned = [&](const std::string& track, const LoudnessGain::Turn& turn)
    {
        SoundFile::Sound sound = rendered(track);
        const auto placed = places.find(track);
        if (placed == places.end())
        {
            LoudnessGain::Apply(sound.samples, sound.channels, sound.sampleRate, turn);
        }
        else
        {
            LoudnessGain::Apply(sound.samples, sound.channels, turn,
                                ClipEnvelope(mixEnvelope, placed->second, sound.Frames()));
        }
        return sound;
    };
    const std::vector<float> renderedMix = Mix(places, rendered);
    const auto heard = [&](const LoudnessGain::Turn& turn)
    {
        std::vector<float> raised = renderedMix;
        const float factor = LoudnessGain::Factor(turn.raise);
        for (float& sample : raised)
        {
            sample *= factor;
        }
        mixEnvelope = PeakLimiter::Envelope(raised, SynthRenderer::CHANNELS, SynthRenderer::SAMPLE_RATE,
                                            LoudnessGain::Factor(LoudnessGain::LIMIT_DBFS));
        // A clip heard on its own, as the menu's demo loop is, must clear the ceiling as well as the mix.
        double clipPeak = -std::numeric_limits<double>::infinity();
        const auto measured = [&](const std::string& track)
        {
            SoundFile::Sound sound = turned(track, turn);
            clipPeak = std::max(clipPeak, Measure(sound).truePeak);
            return sound;
        };
        Loudness loudness = Measure(Mix(places, measured));
        for (const auto& [track, clip] : byTrack)
        {
            if (!effects.contains(track) && !places.contains(track))
            {
                measured(track);
            }
        }
        loudness.truePeak = std::max(loudness.truePeak, clipPeak);
        return loudness;
    };
    result.renderedMix = Measure(renderedMix);
    result.musicTurn = LoudnessGain::TurnFor(result.renderedMix, heard);

    std::set<std::filesystem::path> written;
    for (const auto& [track, clip] : byTrack)
    {
        SoundFile::Sound sound = rendered(track);
        if (effects.contains(track))
        {
            // An effect sounds alone or over the music, so it is made as loud as the music on its own.
            const auto effect = [&](const LoudnessGain::Turn& turn)
            {
                SoundFile::Sound copy = sound;
                LoudnessGain::Apply(copy.samples, copy.channels, copy.sampleRate, turn);
                return copy;
            };
            sound = effect(LoudnessGain::TurnFor(Measure(sound), [&](const LoudnessGain::Turn& turn)
                                                 { return Measure(effect(turn)); }));
        }
        else
        {
            sound = turned(track, result.musicTurn);
        }
        const std::filesystem::path target = audioFolder / (clip->name + ".ogg");
        ClipProducer::Deliver(sound, target);
        if (effects.contains(track))
        {
            // The encoder's ringing can lift a short, sharp effect's peaks past the ceiling it was
            // limited to: such an effect is turned down by the excess and written again.
            const double encodedPeak = Measure(SoundFile::Read(target.string())).truePeak;
            if (encodedPeak > LoudnessGain::CEILING_DBTP)
            {
                LoudnessGain::Apply(sound.samples, sound.channels, sound.sampleRate,
                                    {0, LoudnessGain::CEILING_DBTP - encodedPeak});
                ClipProducer::Deliver(sound, target);
            }
        }
        written.insert(target);
    }
    for (const auto& path : LevelAssetWriter::Write(options.contentRoot, *entry, result.score, result.plan))
    {
        written.insert(path);
    }
    RemoveStale(folder, written);
    producer.PruneCache();
    result.clipsRendered = producer.Rendered();
    result.clipsReused = producer.Reused();
    return result;
}

std::string LevelGenerator::Describe(const GeneratorResult& result)
{
    const Score& score = result.score;
    const LevelPlan& plan = result.plan;
    std::ostringstream text;
    text.precision(1);
    text << std::fixed;
    int left = 0;
    int right = 0;
    for (const PlannedSection& section : plan.sections)
    {
        for (const std::string& name : section.verses)
        {
            left += static_cast<int>(plan.verses.at(name).left.notes.size());
            right += static_cast<int>(plan.verses.at(name).right.notes.size());
        }
    }
    const PartSound& l = score.GetPart(PartRole::Left);
    const PartSound& r = score.GetPart(PartRole::Right);
    text << result.entry.number << " " << result.entry.resource << ": " << score.tempo << " bpm, "
         << plan.LengthSeconds() << " s, " << plan.sections.size() << " sections, " << plan.NotesCount()
         << " notes (left " << left << ", right " << right << ", long " << plan.LongNotesCount()
         << ", inverted " << plan.InvertedNotesCount() << "); left "
         << GeneralMidi::InstrumentName(l.bank, l.program) << ", right "
         << GeneralMidi::InstrumentName(r.bank, r.program) << "; clips " << result.clipsRendered
         << " rendered, " << result.clipsReused << " reused; music " << result.renderedMix.integrated
         << " LUFS (true peak " << result.renderedMix.truePeak << " dBTP), raised by "
         << result.musicTurn.raise << " dB and trimmed by " << result.musicTurn.trim << " dB";
    for (std::size_t s = 0; s < plan.sections.size(); ++s)
    {
        if (plan.sections[s].diamondSeconds >= 0)
        {
            text << "; diamond in section " << s << " at " << plan.sections[s].diamondSeconds
                 << " s after its first verse begins ("
                 << plan.sections[s].preSeconds + plan.sections[s].diamondSeconds
                 << " s after its pre part begins)";
        }
    }
    return text.str();
}

} // namespace Korvale::Tavrine::Tools::LevelGen

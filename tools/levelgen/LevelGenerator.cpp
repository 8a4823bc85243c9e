#include "tools/levelgen/LevelGenerator.h"

#include "tools/levelgen/Arranger.h"
#include "tools/levelgen/ClipProducer.h"
#include "tools/levelgen/GeneralMidi.h"
#include "tools/levelgen/LevelAssetWriter.h"
#include "tools/levelgen/LevelRules.h"
#include "tools/levelgen/ScoreError.h"
#include "tools/levelgen/ScoreParser.h"

#include <algorithm>
#include <cmath>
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
    std::set<std::filesystem::path> written;
    for (const ClipRecipe& clip : result.plan.clips)
    {
        const std::filesystem::path target = audioFolder / (clip.name + ".ogg");
        producer.Produce(clip, target);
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
    result.loudestPeak = producer.LoudestPeak();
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
         << " rendered, " << result.clipsReused << " reused";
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

// A catalogue level's load and checks, as the game scene does them when it starts: the level's
// definition at the easy difficulty with its sections and verses, read from the build's content by
// a resource manager that has kept nothing yet, then its structural checks, and its specification
// with its checks; and what the check of every clip against its file's header adds before play.

#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/AudioTrackType.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelSpecification.h"
#include "game/level/LevelVerse.h"
#include "game/scene/audio/AudioClipFileLengths.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace
{

using namespace Korvale::Tavrine::Game;

class SilentLog final : public Korvale::Engine::ILogSink
{
public:
    void Write(Korvale::Engine::LogLevel, std::string_view) override {}
};

void LevelLoadAndValidation(benchmark::State& state)
{
    const auto levels = Level::LevelCatalogue::CreateLevels();
    const Level::LevelInfo& level = levels.at(static_cast<std::size_t>(state.range(0)));
    Korvale::Engine::MainThreadQueue mainThread;
    SilentLog log;
    int notes = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto resources =
            std::make_unique<Korvale::Engine::ResourceManager>(TAVRINE_CONTENT_DIR, mainThread, log);
        Level::LevelAssetLoader::RegisterAssetTypes(*resources);
        state.ResumeTiming();

        auto definition = Level::LevelLoader::LoadLevel(*resources, &level, General::GameDifficulty::Easy);
        definition->Validate();
        auto specification = Level::LevelLoader::LoadLevelSpecification(*resources, &level);
        specification->Validate();
        benchmark::DoNotOptimize(definition.get());
        benchmark::DoNotOptimize(specification.get());

        state.PauseTiming();
        notes = 0;
        for (const auto& section : definition->levelSections)
        {
            notes += section->NotesCount();
        }
        definition.reset();
        specification.reset();
        resources.reset();
        state.ResumeTiming();
    }
    state.SetLabel(level.ResourceName());
    state.counters["notes"] = notes;
}

// Every clip the level's checks ask for, measured from its file by a fresh reader as the planet does
// at start-up; the checks' own arithmetic is negligible beside the files' opening.
void LevelLoadClipFileLengths(benchmark::State& state)
{
    const auto levels = Level::LevelCatalogue::CreateLevels();
    const Level::LevelInfo& level = levels.at(static_cast<std::size_t>(state.range(0)));
    Korvale::Engine::MainThreadQueue mainThread;
    SilentLog log;
    Korvale::Engine::ResourceManager resources(TAVRINE_CONTENT_DIR, mainThread, log);
    Level::LevelAssetLoader::RegisterAssetTypes(resources);
    const auto definition = Level::LevelLoader::LoadLevel(resources, &level, General::GameDifficulty::Easy);
    int clips = 0;
    for (auto _ : state)
    {
        const Scene::Audio::AudioClipFileLengths lengths(resources, log);
        float total =
            lengths.GetAudioClipLogicalLength(definition->postTrackResource, Level::AudioTrackType::Back);
        clips = 1;
        for (const auto& section : definition->levelSections)
        {
            total +=
                lengths.GetAudioClipLogicalLength(section->preTrackResource, Level::AudioTrackType::Back);
            ++clips;
            for (const auto& verse : section->verses)
            {
                total +=
                    lengths.GetAudioClipLogicalLength(verse->backTrackResource, Level::AudioTrackType::Back);
                total += lengths.GetAudioClipLogicalLength(verse->GetStaffData(true).audioTrackResource,
                                                           Level::AudioTrackType::Left);
                total += lengths.GetAudioClipLogicalLength(verse->GetStaffData(false).audioTrackResource,
                                                           Level::AudioTrackType::Right);
                clips += 3;
            }
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetLabel(level.ResourceName());
    state.counters["clips"] = clips;
}

void EveryCatalogueLevel(benchmark::internal::Benchmark* benchmark)
{
    const auto count = static_cast<int>(Level::LevelCatalogue::CreateLevels().size());
    for (int index = 0; index < count; ++index)
    {
        benchmark->Arg(index);
    }
}

} // namespace

BENCHMARK(LevelLoadAndValidation)
    ->ArgName("level")
    ->Apply(EveryCatalogueLevel)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(LevelLoadClipFileLengths)
    ->ArgName("level")
    ->Apply(EveryCatalogueLevel)
    ->Unit(benchmark::kMillisecond);

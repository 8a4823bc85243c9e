// A catalogue level's load and checks, as the game scene does them when it starts: the level's
// definition at the easy difficulty with its sections and verses, read from the build's content by
// a resource manager that has kept nothing yet, then its structural checks, and its specification
// with its checks.

#include "engine/core/LogSink.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/resources/ResourceManager.h"
#include "game/level/LevelAssetLoader.h"
#include "game/level/LevelCatalogue.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelLoader.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelSpecification.h"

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

/*
 * Turns an audio spectrum into two half-rings of quad sections around a planet, one section per
 * frequency band and side. Initialize must run first: it checks the band count and the level's
 * visual config, then has BuildSection create a child object for each band, left side before
 * right. PerformUpdate then passes each band's current value to the section at the same index, and
 * HandleConfigUpdate passes each side's settings to that side's sections. The sections belong to
 * the scene objects they are added to; the two vectors only point at them.
 */
#include "game/scene/audio/visual/CircularQuadAudioVisualizer.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/CircularQuadsAudioVisualConfig.h"
#include "game/level/LevelDefinition.h"
#include "game/scene/planet/PlanetController.h"
#include "library/scene/audio/AudioSpectrumProvider.h"
#include "library/utils/Exceptions.h"

#include <string>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

CircularQuadAudioVisualizer::CircularQuadAudioVisualizer(CircularAudioSection::Settings sectionSettings,
                                                         AudioVisualMaterials materials)
    : sectionSettings(sectionSettings)
    , materials(std::move(materials))
{
}

void CircularQuadAudioVisualizer::Initialize(Library::Scene::Audio::AudioSpectrumProvider* provider,
                                             Planet::PlanetController* planet, Engine::Camera* camera)
{
    // The base call goes first because BuildSection reads the inherited planetController.
    CircularAudioVisualizer::Initialize(provider, planet, camera);
    const int count = provider->FreqBandsCount();
    if (count < MIN_FREQUENCIES_COUNT)
    {
        throw Library::Utils::InvalidOperationException(INVALID_FREQUENCIES_MESSAGE);
    }
    // A missing config and a config of another kind both come out of the cast as null, so the one
    // check below covers both.
    config = dynamic_cast<const Level::CircularQuadsAudioVisualConfig*>(
        planet->PlayedGame().LevelDefinition()->audioVisConfig.get());
    if (config == nullptr)
    {
        throw Library::Utils::InvalidOperationException(CONFIG_TYPE_MESSAGE);
    }
    partMaterial = materials.Resolve(config->partMaterial, materials.part);
    // Each side shares 180 degrees among its bands: with 60 bands and a fill ratio of 0.5, a slot
    // is 3 degrees and a part fills 1.5 of them.
    const float partAngle = 180.0F / static_cast<float>(count) * config->angleFillRatio;
    // Emptied first so that a repeated call keeps index k equal to band k.
    leftSections.clear();
    rightSections.clear();
    leftSections.reserve(static_cast<std::size_t>(count));
    rightSections.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
    {
        leftSections.push_back(&BuildSection(k, count, true, partAngle));
    }
    for (int k = 0; k < count; ++k)
    {
        rightSections.push_back(&BuildSection(k, count, false, partAngle));
    }
}

CircularQuadAudioSection& CircularQuadAudioVisualizer::BuildSection(int index, int count, bool isLeft,
                                                                    float partAngle)
{
    // The index goes into the child's name, as in LeftSection0.
    Engine::SceneObject& object =
        Owner().CreateChild((isLeft ? "LeftSection" : "RightSection") + std::to_string(index));
    object.GetTransform().SetLocalRotation(
        Engine::Quaternion::AngleAxis(SectionAngle(index, count, isLeft), {0, 0, 1}));
    auto& section = object.AddComponent<CircularQuadAudioSection>(sectionSettings);
    section.Build(planetController, partAngle, config, partMaterial, shapes);
    return section;
}

void CircularQuadAudioVisualizer::HandleConfigUpdate(
    const Level::LevelSection::SideAudioVisualConfig& leftConfig,
    const Level::LevelSection::SideAudioVisualConfig& rightConfig, bool changeImmediately,
    float changeDuration)
{
    for (CircularQuadAudioSection* section : leftSections)
    {
        section->HandleConfigUpdate(leftConfig, changeImmediately, changeDuration);
    }
    for (CircularQuadAudioSection* section : rightSections)
    {
        section->HandleConfigUpdate(rightConfig, changeImmediately, changeDuration);
    }
}

void CircularQuadAudioVisualizer::PerformUpdate(bool isRunning)
{
    // Runs before the isRunning check, so a camera change is followed even while the level stands
    // still.
    FitIfCameraMoved();
    if (!isRunning)
    {
        return;
    }
    const float deltaTime = Owner().OwningScene().Context().clock.DeltaTime();
    // One index serves both sides because Initialize gives them the same number of sections.
    for (std::size_t k = 0; k < leftSections.size(); ++k)
    {
        const int band = static_cast<int>(k);
        leftSections[k]->PerformUpdate(audioSpectrumProvider->GetRelativeBandValueLeft(band), deltaTime);
        rightSections[k]->PerformUpdate(audioSpectrumProvider->GetRelativeBandValueRight(band), deltaTime);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

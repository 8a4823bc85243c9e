/*
 * Lays out one bar per frequency band on either side of the planet and drives them from the audio
 * spectrum. Initialize checks the band count and the config's type, creates one division per side
 * and hands its address to that side's sections as it builds them. Settings changes and frame
 * updates then go to the divisions first and to the sections after, so that the bars of a side
 * work from the same blend offsets. Initialize has to come before HandleConfigUpdate and before a
 * running PerformUpdate, as both dereference the divisions it creates.
 */
#include "game/scene/audio/visual/CircularBandAudioVisualizer.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/CircularBandsAudioVisualConfig.h"
#include "game/level/LevelDefinition.h"
#include "game/scene/planet/PlanetController.h"
#include "library/scene/audio/AudioSpectrumProvider.h"
#include "library/utils/Exceptions.h"
#include "library/utils/MathUtils.h"

#include <string>

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

using Library::Utils::InvalidOperationException;

// The fade-in is taken off before the blend is placed, so the offsets are shares of the rest of
// the bar: a total of 10 with a fade-in of 2 leaves a base of 8, and the blend lies from 2 to 6
// until settings arrive. The checks are written as negated comparisons so that NaN fails them too.
CircularBandAudioVisualizer::BandDivisionInfo::BandDivisionInfo(float totalLength, float initPartLength)
    : totalLength(totalLength)
    , initPartLength(initPartLength)
    , baseLength(totalLength - initPartLength)
{
    if (!(totalLength > 5.0F))
    {
        throw InvalidOperationException("Invalid total length.");
    }
    if (!(initPartLength > Library::Utils::MathUtils::ZERO_THRESHOLD) || !(initPartLength < totalLength))
    {
        throw InvalidOperationException("Invalid init part length.");
    }
    dynamicStartChanger.ChangeImmediate(0.25F * baseLength);
    dynamicEndChanger.ChangeImmediate(0.75F * baseLength);
}

void CircularBandAudioVisualizer::BandDivisionInfo::HandleConfigUpdate(
    const Level::LevelSection::SideAudioVisualConfig& config, bool changeImmediately, float changeDuration)
{
    // The relative settings are shares of the bar without its fade-in: 0.5 of a base of 8 gives an
    // offset of 4.
    const float start = baseLength * config.colorChangeRelativeStart;
    const float end = baseLength * config.colorChangeRelativeEnd;
    if (changeImmediately)
    {
        dynamicStartChanger.ChangeImmediate(start);
        dynamicEndChanger.ChangeImmediate(end);
        return;
    }
    // Both ends get the same duration, so that the blend's start and end arrive together.
    dynamicStartChanger.StartChange(start, changeDuration);
    dynamicEndChanger.StartChange(end, changeDuration);
}

void CircularBandAudioVisualizer::BandDivisionInfo::PerformUpdate(float deltaTime)
{
    dynamicStartChanger.PerformUpdate(deltaTime);
    dynamicEndChanger.PerformUpdate(deltaTime);
}

CircularBandAudioVisualizer::CircularBandAudioVisualizer(CircularAudioSection::Settings sectionSettings,
                                                         AudioVisualMaterials materials)
    : sectionSettings(sectionSettings)
    , materials(std::move(materials))
{
}

void CircularBandAudioVisualizer::Initialize(Library::Scene::Audio::AudioSpectrumProvider* provider,
                                             Planet::PlanetController* planet, Engine::Camera* camera)
{
    CircularAudioVisualizer::Initialize(provider, planet, camera);
    const int count = provider->FreqBandsCount();
    if (count < MIN_FREQUENCIES_COUNT)
    {
        throw InvalidOperationException(INVALID_FREQUENCIES_MESSAGE);
    }
    config = dynamic_cast<const Level::CircularBandsAudioVisualConfig*>(
        planet->PlayedGame().LevelDefinition()->audioVisConfig.get());
    // The cast gives null for an absent config as well as for one of another kind, so one check
    // covers both.
    if (config == nullptr)
    {
        throw InvalidOperationException(CONFIG_TYPE_MESSAGE);
    }
    planetRadius = planet->Radius();
    // BuildSection takes the addresses of these two and reads config and planetRadius, so all of
    // them have to be set before the loops below.
    leftBandDivisionInfo.emplace(config->maxLenght, config->initPartLength);
    rightBandDivisionInfo.emplace(config->maxLenght, config->initPartLength);
    leftSections.clear();
    rightSections.clear();
    leftSections.reserve(static_cast<std::size_t>(count));
    rightSections.reserve(static_cast<std::size_t>(count));
    // A section's place in its list is its band's number, which PerformUpdate relies on when it
    // asks the provider for values.
    for (int k = 0; k < count; ++k)
    {
        leftSections.push_back(&BuildSection(k, count, true));
    }
    for (int k = 0; k < count; ++k)
    {
        rightSections.push_back(&BuildSection(k, count, false));
    }
}

CircularBandAudioSection& CircularBandAudioVisualizer::BuildSection(int index, int count, bool isLeft)
{
    Engine::SceneObject& object =
        Owner().CreateChild((isLeft ? "LeftSection" : "RightSection") + std::to_string(index));
    const Engine::Quaternion rotation =
        Engine::Quaternion::AngleAxis(SectionAngle(index, count, isLeft), {0, 0, 1});
    object.GetTransform().SetLocalRotation(rotation);
    // The up vector, turned by the section's angle and stretched to the radius, lands on the rim,
    // and the same rotation keeps the section's own up axis pointing away from the centre. At 180°
    // and a radius of 50 it stands at (0, -50, 0).
    object.GetTransform().SetLocalPosition(rotation * Engine::Vector3{0, 1, 0} * planetRadius);
    auto& section = object.AddComponent<CircularBandAudioSection>(sectionSettings);
    // Both sides share one rim, so the section is told twice the band count: 16 bands make 32
    // bars. The shapes go in by reference, which lets the first section built fill them for the
    // rest.
    section.Build(planetController, 2 * count, config->angleFillRatio, config,
                  materials.Resolve(config->partMaterial, materials.part),
                  materials.Resolve(config->gradientPartMaterial, materials.gradientPart), shapes,
                  isLeft ? &*leftBandDivisionInfo : &*rightBandDivisionInfo);
    return section;
}

void CircularBandAudioVisualizer::HandleConfigUpdate(
    const Level::LevelSection::SideAudioVisualConfig& leftConfig,
    const Level::LevelSection::SideAudioVisualConfig& rightConfig, bool changeImmediately,
    float changeDuration)
{
    leftBandDivisionInfo->HandleConfigUpdate(leftConfig, changeImmediately, changeDuration);
    rightBandDivisionInfo->HandleConfigUpdate(rightConfig, changeImmediately, changeDuration);
    for (CircularBandAudioSection* section : leftSections)
    {
        section->HandleConfigUpdate(leftConfig, changeImmediately, changeDuration);
    }
    for (CircularBandAudioSection* section : rightSections)
    {
        section->HandleConfigUpdate(rightConfig, changeImmediately, changeDuration);
    }
}

void CircularBandAudioVisualizer::PerformUpdate(bool isRunning)
{
    // Done before the running check, so that a moved camera is followed even while the bars stand
    // still.
    FitIfCameraMoved();
    if (!isRunning)
    {
        return;
    }
    const float deltaTime = Owner().OwningScene().Context().clock.DeltaTime();
    // Advanced once per frame here and not by the sections, which would otherwise move a shared
    // division once for each bar.
    leftBandDivisionInfo->PerformUpdate(deltaTime);
    rightBandDivisionInfo->PerformUpdate(deltaTime);
    // One index serves both lists, because Initialize gives them the same number of sections.
    for (std::size_t k = 0; k < leftSections.size(); ++k)
    {
        const int band = static_cast<int>(k);
        leftSections[k]->PerformUpdate(audioSpectrumProvider->GetRelativeBandValueLeft(band), deltaTime);
        rightSections[k]->PerformUpdate(audioSpectrumProvider->GetRelativeBandValueRight(band), deltaTime);
    }
}

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

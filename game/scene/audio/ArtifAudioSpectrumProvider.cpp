/*
 * Makes up spectrum values for the left and right side from game events instead of analysing
 * sound. A matched note starts an impulse on its side, and the bars of a long note hold it.
 * PerformUpdate then shapes the impulse over the bands with the curves of the active section and
 * adds random noise. The getters return the sum of both, so they show the state of the last
 * update. Initialize must come first, as it sizes the bands and subscribes to the level's
 * timeline.
 */
#include "game/scene/audio/ArtifAudioSpectrumProvider.h"

#include "engine/core/EngineContext.h"
#include "engine/core/FrameClock.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/general/LoadedGame.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelProgressDescription.h"
#include "game/scene/GameRandom.h"
#include "library/utils/MathUtils.h"

#include <algorithm>
#include <cmath>

namespace Korvale::Tavrine::Game::Scene::Audio
{

using Library::Utils::MathUtils;

ArtifAudioSpectrumProvider::SideInfo::SideInfo(int freqBandsCount)
    : freqRelative(static_cast<std::size_t>(freqBandsCount), 0.0F)
    , timesSinceLastNoise(static_cast<std::size_t>(freqBandsCount), 0.0F)
    , noise(static_cast<std::size_t>(freqBandsCount), 0.0F)
{
}

ArtifAudioSpectrumProvider::ArtifAudioSpectrumProvider(General::LoadedGame& playedGame, GameRandom& random)
    : playedGame(playedGame)
    , random(random)
{
}

// The handlers capture this object, so they must be gone before it is. Without a timeline there is
// nothing to unsubscribe from.
ArtifAudioSpectrumProvider::~ArtifAudioSpectrumProvider()
{
    if (Level::LevelProgressDescription* timeline = playedGame.LevelProgressDescription())
    {
        timeline->ActiveSectionChanged().Unsubscribe(sectionToken);
        timeline->NoteMatched().Unsubscribe(matchedToken);
        timeline->NoteLongBarMatched().Unsubscribe(barMatchedToken);
    }
}

// Needs a loaded level, since the timeline is dereferenced unchecked. The sides are sized before
// subscribing, so an event never meets old band counts. Call it once: another call would overwrite
// the tokens the destructor needs.
void ArtifAudioSpectrumProvider::Initialize(int freqBandsCount)
{
    AudioSpectrumProvider::Initialize(freqBandsCount);
    leftInfo = SideInfo(freqBandsCount);
    rightInfo = SideInfo(freqBandsCount);
    Level::LevelProgressDescription& timeline = *playedGame.LevelProgressDescription();
    sectionToken = timeline.ActiveSectionChanged().Subscribe([this](int, int newSection)
                                                             { HandleActiveSectionChanged(newSection); });
    matchedToken = timeline.NoteMatched().Subscribe(
        [this](const Level::StaffData::Note&, int, Level::PartCharacteristic, bool isLeft)
        { StartImpulse(isLeft ? leftInfo : rightInfo); });
    barMatchedToken = timeline.NoteLongBarMatched().Subscribe(
        [this](const Level::StaffData::Note&, int, Level::PartCharacteristic, bool isLeft, int)
        { HoldImpulse(isLeft ? leftInfo : rightInfo); });
}

void ArtifAudioSpectrumProvider::HandleActiveSectionChanged(int newSection)
{
    // A negative index means no section is active. The previous configuration stays, so an impulse
    // under way can run out on its own curves.
    if (newSection < 0)
    {
        return;
    }
    const Level::LevelSection& section =
        *playedGame.LevelDefinition()->levelSections.at(static_cast<std::size_t>(newSection));
    // These point into the level definition, which must outlive their use. A running impulse is
    // not reset; it goes on with the new section's curves and length.
    leftInfo.config = &section.audioVisualConfig.leftAudioVisualConfig;
    rightInfo.config = &section.audioVisualConfig.rightAudioVisualConfig;
}

void ArtifAudioSpectrumProvider::StartImpulse(SideInfo& side)
{
    side.inProgress = true;
    side.timeProgress = 0.0F;
}

void ArtifAudioSpectrumProvider::HoldImpulse(SideInfo& side)
{
    // Each bar of a held note freezes the impulse where it has got to, for as long as it has run.
    if (side.inProgress)
    {
        side.timeLeftToHold = side.timeProgress;
        side.timeToHold = side.timeProgress;
    }
    side.inProgress = true;
    // Restarting from zero lets the hold end without a jump. With a length of 1 second and a bar
    // at 0.3, the curve stays at 0.3 for 0.3 seconds; by then the progress has reached 0.3 again
    // and carries on from there.
    side.timeProgress = 0.0F;
}

void ArtifAudioSpectrumProvider::PerformUpdate()
{
    const float deltaTime = Owner().OwningScene().Context().clock.DeltaTime();
    UpdateSide(leftInfo, deltaTime);
    UpdateSide(rightInfo, deltaTime);
}

void ArtifAudioSpectrumProvider::UpdateSide(SideInfo& side, float deltaTime)
{
    // Until a section has supplied a configuration, the side's bands and noise stay as they are.
    if (side.config == nullptr)
    {
        return;
    }
    const Level::LevelSection::SideAudioVisualConfig& config = *side.config;
    if (side.inProgress)
    {
        side.timeProgress += deltaTime;
        // A length of zero or less cannot be divided by; 2 is simply beyond the end, so the
        // impulse finishes at once.
        float t = config.impulseLength > 0.0F ? side.timeProgress / config.impulseLength : 2.0F;
        if (t > 1.0F)
        {
            side.inProgress = false;
            // Zeroed bands also tell UpdateNoise that the side is silent.
            std::fill(side.freqRelative.begin(), side.freqRelative.end(), 0.0F);
            side.timeLeftToHold = 0.0F;
        }
        else
        {
            if (side.timeLeftToHold > MathUtils::ZERO_THRESHOLD)
            {
                t = side.timeToHold / config.impulseLength;
            }
            // One curve gives the strength over time, the other the shape across the bands. With
            // an amplitude of 0.8, the third of five bands is at position 0.5; a shape value of
            // 0.5 there gives 0.4.
            const float amplitude = config.impulseOverTime.Evaluate(t);
            const std::size_t count = side.freqRelative.size();
            for (std::size_t i = 0; i < count; ++i)
            {
                // A single band stands at the start of the curve.
                const float position =
                    count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.0F;
                side.freqRelative[i] =
                    std::clamp(amplitude * config.impulseCurve.Evaluate(position), 0.0F, 1.0F);
            }
            side.timeLeftToHold -= deltaTime;
        }
    }
    // Runs after the impulse because the noise depends on this frame's band values, and runs
    // without an impulse too, so leftover noise can die down.
    UpdateNoise(side, deltaTime);
}

void ArtifAudioSpectrumProvider::UpdateNoise(SideInfo& side, float deltaTime)
{
    const Level::LevelSection::SideAudioVisualConfig& config = *side.config;
    // Such an interval switches noise off, and leaving here also keeps a zero divisor from fmod.
    if (config.noiseAddInterval <= 0.0F)
    {
        std::fill(side.noise.begin(), side.noise.end(), 0.0F);
        return;
    }
    for (std::size_t i = 0; i < side.noise.size(); ++i)
    {
        float& noise = side.noise[i];
        side.timesSinceLastNoise[i] += deltaTime;
        if (side.timesSinceLastNoise[i] > config.noiseAddInterval)
        {
            // Keeps the remainder so the rhythm does not drift: at an interval of 0.1, a total of
            // 0.25 leaves 0.05. A long frame still gives one step at most, not one for each
            // interval missed.
            side.timesSinceLastNoise[i] = std::fmod(side.timesSinceLastNoise[i], config.noiseAddInterval);
            if (random.NextUnit() < config.noiseAddProb)
            {
                const float r = random.NextUnit();
                if (side.freqRelative[i] > MathUtils::ZERO_THRESHOLD)
                {
                    // Spreads the step evenly around zero: with a maximum of 0.2, r = 0.75 adds
                    // 0.1 and r = 0.25 takes 0.1 away.
                    noise += 2.0F * r * config.noiseAbsMaxAdd - config.noiseAbsMaxAdd;
                }
                else
                {
                    // In a silent band noise only moves towards zero and cannot cross it, as the
                    // step is capped by its own size: 0.05 with a drawn step of 0.1 ends at 0, and
                    // -0.3 ends at -0.2.
                    const float step = std::min(std::abs(noise), r * config.noiseAbsMaxAdd);
                    noise -= noise > 0.0F ? step : -step;
                }
            }
        }
        // Applied on every update, not just after a step, so a new section's limits take hold at
        // once. Should the limits be reversed, the maximum wins, where std::clamp would be
        // undefined.
        noise = std::min(std::max(noise, config.noiseMin), config.noiseMax);
    }
}

// Noise can be negative or push past the top, so the sum is clamped: 0.9 plus 0.2 gives 1. An
// index outside the bands throws, and so does a negative one, which turns into a huge unsigned
// value.
float ArtifAudioSpectrumProvider::BandValue(const SideInfo& side, int bandIndex)
{
    const auto index = static_cast<std::size_t>(bandIndex);
    return std::clamp(side.freqRelative.at(index) + side.noise.at(index), 0.0F, 1.0F);
}

float ArtifAudioSpectrumProvider::GetRelativeBandValueLeft(int bandIndex) const
{
    return BandValue(leftInfo, bandIndex);
}

float ArtifAudioSpectrumProvider::GetRelativeBandValueRight(int bandIndex) const
{
    return BandValue(rightInfo, bandIndex);
}

} // namespace Korvale::Tavrine::Game::Scene::Audio

#pragma once

// A spectrum made from the game itself rather than measured: every matched note sends an impulse
// through its side's bands, shaped over the bands and over time by the active section's curves, and a
// slow random noise drifts on top while a band is lit and settles back to nothing while it is dark.
// For music whose measured spectrum would be too busy to read.

#include "game/level/LevelSection.h"
#include "library/scene/audio/AudioSpectrumProvider.h"
#include "library/utils/Event.h"

#include <vector>

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene
{
class GameRandom;
}

namespace Korvale::Tavrine::Game::Scene::Audio
{

class ArtifAudioSpectrumProvider final : public Library::Scene::Audio::AudioSpectrumProvider
{
public:
    // One side's impulse and noise.
    struct SideInfo
    {
        explicit SideInfo(int freqBandsCount);

        // The active section's settings for this side; none before the first section.
        const Level::LevelSection::SideAudioVisualConfig* config = nullptr;
        // The impulse's contribution per band.
        std::vector<float> freqRelative;
        bool inProgress = false;
        // Seconds into the impulse.
        float timeProgress = 0.0F;
        // While above 0.001 the impulse holds the level it had reached `timeToHold` seconds in.
        float timeLeftToHold = 0.0F;
        float timeToHold = 0.0F;
        std::vector<float> timesSinceLastNoise;
        std::vector<float> noise;
    };

    // `playedGame` and `random` outlive the provider.
    ArtifAudioSpectrumProvider(General::LoadedGame& playedGame, GameRandom& random);
    ~ArtifAudioSpectrumProvider() override;

    // After the level is loaded: subscribes to its timeline's section and match events.
    void Initialize(int freqBandsCount) override;
    void PerformUpdate() override;
    float GetRelativeBandValueLeft(int bandIndex) const override;
    float GetRelativeBandValueRight(int bandIndex) const override;

    const SideInfo& LeftInfo() const { return leftInfo; }
    const SideInfo& RightInfo() const { return rightInfo; }

private:
    void HandleActiveSectionChanged(int newSection);
    static void StartImpulse(SideInfo& side);
    static void HoldImpulse(SideInfo& side);
    void UpdateSide(SideInfo& side, float deltaTime);
    void UpdateNoise(SideInfo& side, float deltaTime);
    static float BandValue(const SideInfo& side, int bandIndex);

    General::LoadedGame& playedGame;
    GameRandom& random;
    SideInfo leftInfo{0};
    SideInfo rightInfo{0};
    Library::Utils::Event<int, int>::Token sectionToken = 0;
    Library::Utils::Event<int, int>::Token matchedToken = 0;
    Library::Utils::Event<int, int>::Token barMatchedToken = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio

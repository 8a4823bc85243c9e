#pragma once

// The band kind of visualizer: one bar per band and side at the planet's rim, growing in four coloured
// segments as the band's value rises; where the blend between the colours lies moves with the
// sections.

#include "game/scene/audio/visual/AudioVisualMaterials.h"
#include "game/scene/audio/visual/CircularAudioVisualizer.h"
#include "game/scene/audio/visual/CircularBandAudioSection.h"
#include "game/scene/audio/visual/IBandsDivisionInfo.h"
#include "library/utils/LinearFloatChanger.h"

#include <vector>

namespace Korvale::Tavrine::Game::Level
{
class CircularBandsAudioVisualConfig;
}

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularBandAudioVisualizer final : public CircularAudioVisualizer
{
public:
    static constexpr const char* CONFIG_TYPE_MESSAGE =
        "Audio visual config has to be not null CircularBandsAudioVisualConfig.";

    // One side's division of its bars; the blend's offsets move at a section change.
    class BandDivisionInfo final : public IBandsDivisionInfo
    {
    public:
        // Invalid operations when the total length is not above 5 ("Invalid total length.") or the
        // fade-in is not above 0.001 and below the total ("Invalid init part length.").
        BandDivisionInfo(float totalLength, float initPartLength);

        float InitPartLength() const override { return initPartLength; }
        float DynamicStartOffset() const override { return dynamicStartChanger.CurrentValue(); }
        float DynamicEndOffset() const override { return dynamicEndChanger.CurrentValue(); }
        float TotalLength() const override { return totalLength; }

        void HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& config,
                                bool changeImmediately, float changeDuration);
        void PerformUpdate(float deltaTime);

    private:
        float totalLength;
        float initPartLength;
        float baseLength;
        Library::Utils::LinearFloatChanger dynamicStartChanger;
        Library::Utils::LinearFloatChanger dynamicEndChanger;
    };

    CircularBandAudioVisualizer(CircularAudioSection::Settings sectionSettings,
                                AudioVisualMaterials materials);

    void Initialize(Library::Scene::Audio::AudioSpectrumProvider* audioSpectrumProvider,
                    Planet::PlanetController* planetController, Engine::Camera* sceneCamera) override;
    void PerformUpdate(bool isRunning) override;
    void HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& leftConfig,
                            const Level::LevelSection::SideAudioVisualConfig& rightConfig,
                            bool changeImmediately, float changeDuration) override;

    const std::vector<CircularBandAudioSection*>& LeftSections() const { return leftSections; }
    const std::vector<CircularBandAudioSection*>& RightSections() const { return rightSections; }
    const BandDivisionInfo& LeftBandDivisionInfo() const { return *leftBandDivisionInfo; }
    const BandDivisionInfo& RightBandDivisionInfo() const { return *rightBandDivisionInfo; }

private:
    CircularBandAudioSection& BuildSection(int index, int count, bool isLeft);

    CircularAudioSection::Settings sectionSettings;
    AudioVisualMaterials materials;
    const Level::CircularBandsAudioVisualConfig* config = nullptr;
    float planetRadius = 0.0F;
    std::optional<BandDivisionInfo> leftBandDivisionInfo;
    std::optional<BandDivisionInfo> rightBandDivisionInfo;
    CircularBandAudioSection::Shapes shapes;
    std::vector<CircularBandAudioSection*> leftSections;
    std::vector<CircularBandAudioSection*> rightSections;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

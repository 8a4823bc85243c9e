#pragma once

// A visualizer whose bands stand in angular slots around the planet, the left side's from the top
// down the left, the right side's down the right, each section drawing one band of its side. It
// follows the active section's colours: at once for the first section, over the new section's
// pre part afterwards.

#include "game/level/LevelSection.h"
#include "game/scene/audio/visual/AudioVisualizer.h"
#include "library/utils/Event.h"

namespace Korvale::Tavrine::Game::Scene::Audio::Visual
{

class CircularAudioVisualizer : public AudioVisualizer
{
public:
    // The fewest bands a side is drawn with.
    static constexpr int MIN_FREQUENCIES_COUNT = 5;
    static constexpr const char* INVALID_FREQUENCIES_MESSAGE = "Invalid freqencies count.";

    ~CircularAudioVisualizer() override;

    // Also subscribes to the timeline's section changes.
    void Initialize(Library::Scene::Audio::AudioSpectrumProvider* audioSpectrumProvider,
                    Planet::PlanetController* planetController, Engine::Camera* sceneCamera) override;
    virtual void HandleConfigUpdate(const Level::LevelSection::SideAudioVisualConfig& leftConfig,
                                    const Level::LevelSection::SideAudioVisualConfig& rightConfig,
                                    bool changeImmediately, float changeDuration) = 0;

    // The turn about the view axis of section `index` of `count` on its side, in degrees: half a slot
    // past the top for section 0, a slot further for each next one, to the left (positive) or the
    // right (negative).
    static float SectionAngle(int index, int count, bool isLeft);

private:
    void HandleActiveSectionChanged(int oldSection, int newSection);

    Library::Utils::Event<int, int>::Token sectionToken = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::Audio::Visual

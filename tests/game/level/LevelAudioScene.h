#pragma once

// A headless scene for the level's audio checks: the planet's scene object with its staff timing and
// the level validator, and the clips' lengths as the
// game's audio manager would give them once loaded.

#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "game/level/AudioTrackType.h"
#include "game/level/IAudioClipLengths.h"
#include "game/level/IStaffTimingProvider.h"
#include "game/level/LevelValidator.h"
#include "support/HeadlessEngine.h"

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Korvale::Tavrine::Game::Level::Testing
{

// The planet's tuning values as the planet controller would give them.
class StaffTiming final : public Engine::Component, public IStaffTimingProvider
{
public:
    float AppearanceRatio() const override { return appearanceRatio; }
    float DisappearanceRatio() const override { return disappearanceRatio; }
    float NoteFocusTimeSpan() const override { return noteFocusTimeSpan; }

    float appearanceRatio = 0.5F;
    float disappearanceRatio = 0.25F;
    float noteFocusTimeSpan = 0.2F;
};

// Clip lengths by resource path; asking for a clip that was never added fails the test.
class ClipLengths final : public IAudioClipLengths
{
public:
    float GetAudioClipLogicalLength(std::string_view resourcePath, AudioTrackType) const override
    {
        const auto found = lengths.find(std::string(resourcePath));
        if (found == lengths.end())
        {
            throw std::out_of_range("No clip at " + std::string(resourcePath));
        }
        return found->second;
    }

    std::map<std::string, float> lengths;
};

class LevelAudioScene
{
public:
    LevelAudioScene()
        : scene(engine.OpenScene("LevelAudioScene", [](Engine::Scene&) {}))
        , planet(scene.CreateObject("Planet"))
    {
        timing = &planet.AddComponent<StaffTiming>();
        validator = &planet.AddComponent<LevelValidator>();
    }

    Korvale::Testing::HeadlessEngine& Headless() { return engine; }
    const ClipLengths& Clips() const { return clips; }
    StaffTiming& Timing() { return *timing; }
    LevelValidator& Validator() { return *validator; }
    Engine::SceneObject& Planet() { return planet; }

    // A clip at the resource path whose logical length as a track of its type is `seconds`.
    void AddClip(const std::string& path, double seconds, AudioTrackType)
    {
        clips.lengths[path] = static_cast<float>(seconds);
    }

private:
    ClipLengths clips;
    Korvale::Testing::HeadlessEngine engine;
    Engine::Scene& scene;
    Engine::SceneObject& planet;
    StaffTiming* timing = nullptr;
    LevelValidator* validator = nullptr;
};

} // namespace Korvale::Tavrine::Game::Level::Testing

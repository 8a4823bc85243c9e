#pragma once

// A playable level at one difficulty: the level-wide settings and its sections in play order. It is
// read-only data; everything that plays the level reads it through the current game.

#include "engine/core/Vector.h"
#include "game/level/MovingLayerConfig.h"
#include "library/utils/SceneUtils.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{

class AudioVisualBaseConfig;
struct LevelSection;

struct LevelDefinition
{
    struct AppearanceConfig
    {
        // Resource paths of materials; the gizmo material is given to both gizmos when set.
        std::string backgroundMaterial;
        std::string planetCrustMaterial;
        std::string gizmoMaterial;
        // Where the background gradient is anchored.
        Library::Utils::SceneUtils::Anchor backGradientAnchor = Library::Utils::SceneUtils::Anchor::Top;
        float backGradientScaleRatio = 1.0F;
    };

    struct LightConfig
    {
        // Euler degrees.
        Engine::Vector3 defaultRotation;
        float defaultIntensity = 0.6F;
        // Also the base colour of torches and of the tutorial hand's touch circle.
        Engine::Color defaultColor;
        Engine::Color defaultAmbientColor;
    };

    struct MovingLayerFullConfig
    {
        MovingLayerConfig basicConfig;
        // Resource path of the layer's material.
        std::string material;
        float distanceFromCamera = 0.0F;
        int materialRenderQueue = 0;
    };

    // Resource paths of the sound effects' clips.
    struct AudioConfig
    {
        std::string noteLeftFailClip;
        std::string noteRightFailClip;
        std::string winBackClip;
        std::string lossBackClip;
        std::string rewardGainClip;
        std::string diamondAppearanceAudioClip;
        std::string diamondCollectAudioClip;
    };

    struct PrizesConfig
    {
        // Chance that a diamond is emitted, 0..0.5.
        float diamondEmissionProb = 0.0F;
        // 0..999.
        int maxDiamondsEmitted = 0;
    };

    struct EvaluationConfig
    {
        float shortNoteFailCost = 0.0F;
        float longNoteBarFailCost = 0.0F;
        float twoStarsMaxFail = 0.0F;
        float threeStarsMaxFail = 0.0F;
    };

    // In play order; at least one.
    std::vector<std::shared_ptr<const LevelSection>> levelSections;
    AppearanceConfig appearanceConfig;
    LightConfig lightConfig;
    // Names of the scene templates of the level's particle effects (rain, snow).
    std::vector<std::string> particleEffects;
    std::vector<MovingLayerFullConfig> movingLayersConfig;
    std::shared_ptr<const AudioVisualBaseConfig> audioVisConfig;
    std::optional<PrizesConfig> prizesConfig;
    std::optional<AudioConfig> audioConfig;
    std::optional<EvaluationConfig> evaluationConfig;
    // Resource path of the post track, played once after the last section.
    std::string postTrackResource;
    // The file the level was read from, named by its failures; empty for a level built in code.
    std::string assetFile;

    // The structural checks of the level, then of every section in order; the first failure wins. The
    // failures of records read from files name the file (and the staff of a verse).
    void Validate() const;

    // Seconds into a part of the given duration at which the following part must be scheduled so
    // that its staves appear appearanceRatio of a cycle ahead. Section -1 with verse 0 is the post
    // part (never: the largest float), verse -1 a section's pre part.
    float GetNextAppearanceTime(int sectionIndex, int verseIndex, float trackDuration,
                                float appearanceRatio) const;
    // Seconds a staff needs to disappear.
    static float GetVerseDisapearanceTime(float bpm, int beatsPerCycle, float disappearanceRatio);
    // The longer of the verse's two staves.
    float GetVerseDisapearanceTime(int sectionIndex, int verseIndex, float disappearanceRatio) const;
    // Seconds into a verse part (or the post part) until the staves of the part before it have
    // surely disappeared.
    float GetPreviousDisappearanceTime(int sectionIndex, int verseIndex, float disappearanceRatio) const;
};

} // namespace Korvale::Tavrine::Game::Level

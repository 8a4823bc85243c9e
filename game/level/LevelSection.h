#pragma once

// One section of a level: a pre track played each time the section is entered, then its verses,
// repeated in cycles until all of the section's notes are matched within one cycle; and the looks,
// effects and prizes of the level while the section is active. A section is an asset of its own.

#include "engine/core/Vector.h"
#include "engine/render/AnimationCurve.h"
#include "engine/render/Gradient.h"
#include "game/level/MovingLayerConfig.h"
#include "game/level/PulseConfig.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{

struct LevelDefinition;
struct LevelVerse;

struct LevelSection
{
    // Colours of one side's notes, gizmo, background gradient and torches.
    struct SideAppearanceConfig
    {
        Engine::Color noteColor;
        Engine::Color noteFadeColor;
        Engine::Color noteOutlineColor;
        Engine::Color noteOutlineFadeColor;
        Engine::Color noteGlowColor;
        Engine::Color noteGlowFadeColor;
        float noteGlowZDistance = 0.0F;
        float noteOutlineWidth = 0.0F;
        float powerNoteColorCoef = 0.0F;
        Engine::Color powerNoteOutlineColor;
        Engine::Color powerNoteOutlineFadeColor;
        float powerNoteOutlineWidth = 0.0F;
        Engine::Color gizmoColor;
        Engine::Color gizmoDisabledColor;
        Engine::Color gizmoHighlightedColor;
        Engine::Color gizmoOutlineColor;
        float gizmoOutlineWidth = 10.0F;
        Engine::Color gizmoGlowColor;
        Engine::Color gizmoGlowDisabledColor;
        Engine::Color gizmoGlowHighlightedColor;
        float gizmoGlowZDistance = 0.0F;
        Engine::Color backGradColor;
        Engine::Color backGradActiveColor;
        Engine::Color torchColor;
        Engine::Color torchMatchColor;

        // What a collapsing note fades to: the colours with alpha 0.
        Engine::Color NoteCollapsedColor() const { return Transparent(noteColor); }
        Engine::Color NoteOutlineCollapsedColor() const { return Transparent(noteOutlineColor); }
        Engine::Color PowerNoteOutlineCollapsedColor() const { return Transparent(powerNoteOutlineColor); }
        Engine::Color NoteGlowCollapsedColor() const { return Transparent(noteGlowColor); }

    private:
        static Engine::Color Transparent(Engine::Color color) { return {color.r, color.g, color.b, 0.0F}; }
    };

    struct PrizesApearanceConfig
    {
        Engine::Color diamondColor;
        Engine::Color diamondGlowColor;
        Engine::Color diamondRingColor;

        Engine::Color DiamondGlowStartColor() const
        {
            return {diamondGlowColor.r, diamondGlowColor.g, diamondGlowColor.b, diamondGlowColor.a * 0.5F};
        }
    };

    struct AppearanceConfig
    {
        SideAppearanceConfig leftAppearanceConfig;
        SideAppearanceConfig rightAppearanceConfig;
        PrizesApearanceConfig prizesApearanceConfig;
        Engine::Color planetColor;
        Engine::Color backgroundColor;
        Engine::Color backgroundGradColor;
        // Also the outline of note bars.
        Engine::Color outlineColor;
        float planetOutlineWidth = 0.7F;
    };

    struct UIApearanceConfig
    {
        Engine::Color progressBaseColor;
        Engine::Color progressLeftMatchColor;
        Engine::Color progressRightMatchColor;
        Engine::Color progressCursorColor;
        Engine::Color energyBarBackColor;
        Engine::Color energyBarBorderColor;
        Engine::Color energyColor;
        Engine::Color foreTextColor;
        Engine::Color sideForeColor;
    };

    // Lifetimes in seconds and colour gradients of a note bar's trail for its three kinds.
    struct NoteTrailConfig
    {
        float jumpTrailDuration = 0.0F;
        Engine::Gradient jumpTrailGradient;
        float matchedJumpTrailDuration = 0.0F;
        Engine::Gradient matchedJumpTrailGradient;
        float explodeTrailDuration = 0.0F;
        Engine::Gradient explodeTrailGradient;
    };

    struct TouchEffectConfig
    {
        Engine::Color color;
    };

    struct GizmoEffectsConfig
    {
        Engine::Color sparksColor;
    };

    struct SideEffectsConfig
    {
        NoteTrailConfig noteTrailConfig;
        TouchEffectConfig touchEffectConfig;
        GizmoEffectsConfig gizmoEffectsConfig;
    };

    struct ParticleEffectConfig
    {
        Engine::Color particleStartColor;
        float emittingIntensity = 0.0F;
        // Settings of the particular effect, as JSON text.
        std::string effectSpecificJson;
    };

    struct BackDecorationConfig
    {
        enum class Type
        {
            Screw = 0,
            Central = 1,
        };
        enum class CentralType
        {
            Ngon = 0,
        };

        Type type = Type::Screw;
        // Settings of the particular decoration, as JSON text that the decoration parses.
        std::string specificJson;
        // Resource paths of the decoration's materials.
        std::vector<std::string> materials;
        Engine::Color startVertexColor;
        Engine::Color endVertexColor;
        // At least one.
        std::vector<Engine::Color> colors;
        float period = 0.0F;
        float timeShift = 0.0F;
        bool isInverted = false;
        Engine::Gradient colorGradient;
        Engine::Gradient geometryColorGradient;
    };

    struct EffectsConfig
    {
        // Index-parallel to the level's moving layers.
        std::vector<MovingLayerConfig> movingLayersConfig;
        // Index-parallel to the level's particle effects.
        std::vector<ParticleEffectConfig> particleEffectsConfig;
        std::vector<BackDecorationConfig> backDecorationsConfig;
        SideEffectsConfig leftEffectsConfig;
        SideEffectsConfig rightEffectsConfig;
    };

    struct SideAudioVisualConfig
    {
        Engine::AnimationCurve impulseCurve;
        Engine::AnimationCurve impulseOverTime;
        float impulseLength = 0.0F;
        float noiseAddInterval = -1.0F;
        float noiseAddProb = 0.0F;
        float noiseAbsMaxAdd = 0.0F;
        float noiseMax = 0.0F;
        float noiseMin = 0.0F;
        Engine::Color startColor;
        Engine::Color endColor;
        float colorChangeRelativeStart = 0.0F;
        float colorChangeRelativeEnd = 0.0F;
    };

    struct AudioVisualConfig
    {
        SideAudioVisualConfig leftAudioVisualConfig;
        SideAudioVisualConfig rightAudioVisualConfig;
    };

    struct PrizesConfig
    {
        // Seconds; greater than 0.1.
        float diamondsPulsePeriod = 0.0F;
    };

    // Resource path of the pre track.
    std::string preTrackResource;
    // In play order; the same verse may appear more than once.
    std::vector<std::shared_ptr<const LevelVerse>> verses;
    PulseConfig pulseConfig;
    AppearanceConfig appearanceConfig;
    UIApearanceConfig uIApearanceConfig;
    EffectsConfig effectsConfig;
    AudioVisualConfig audioVisualConfig;
    std::optional<PrizesConfig> prizesConfig;
    // The file the section was read from, named by its failures; empty for a section built in code.
    std::string assetFile;

    // The notes of one pass of the section; a verse played twice counts twice.
    int NotesCount() const;
    // Checks the section against its level, then every verse in order; a section read from a file
    // names the file in its failures.
    void Validate(const LevelDefinition& parent) const;
    // Appends the pre track, then each verse's back, left and right tracks, skipping those the list
    // already holds, as views that last as long as the section.
    void CollectTracks(std::vector<std::string_view>& tracks) const;
    // The note after the given one on the same side within one pass of the section; false (and the
    // outputs untouched) after the last note of the last verse.
    bool GetNextNoteIndex(int noteIndex, int verseIndex, bool isLeft, int& nextNoteIndex,
                          int& nextNoteVerseIndex) const;
};

} // namespace Korvale::Tavrine::Game::Level

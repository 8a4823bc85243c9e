#pragma once

// A staff laid out on the planet's circle: it turns beats into angles, places its arc so that a note
// touches its gizmo exactly when the timing window closes, binds a pooled note object to each note
// that enters its visible span and unbinds it when the note leaves, routes the player's touches and
// the power rule's automatic actions to the right note, and collapses with a canceled cycle. One pair
// (left and right) stands for every verse part on screen; they come from the staff pool.

#include "game/level/LevelSection.h"
#include "game/scene/planet/CircularOrientation.h"
#include "game/scene/planet/JumpType.h"
#include "game/scene/staff/StaffController.h"

#include <optional>
#include <vector>

namespace Korvale::Engine
{
class Camera;
}

namespace Korvale::Tavrine::Game::Scene::Planet
{

class CircularNoteController;
class IGizmoController;
class NotesReservoir;
class PlanetController;

class CircularStaffController final : public Staff::StaffController
{
public:
    // A press that reached a note's object: beats from the note's start (early negative) and the
    // note's best answer over its bars.
    struct JudgedPress
    {
        double beatsFromNote = 0.0;
        JumpType verdict = JumpType::None;
    };

    // Share of the room behind a matched bar kept free of its trail.
    static constexpr float JUMP_TRAIL_REL_RESERVE = 0.1F;

    // maxControlledNotesCount: the most notes one staff may hold, a tuning value of the scene.
    explicit CircularStaffController(int maxControlledNotesCount);

    using StaffController::Initialize;

    // Once per pooled object.
    void Initialize(PlanetController* planetController, NotesReservoir* noteObjectsReservoir);
    // For each new verse part, after the part's staffLeft or staffRight has been set to this staff.
    void Initialize(IGizmoController* gizmo, const Level::StaffData* staffData,
                    Level::ActivePartDescription* levelPart, float timeToStart);

    void PerformUpdate(float timeDelta) override;
    void StartCollapsing() override;
    // False when collapsing or without a next note at the press's beat; otherwise the touch is used up,
    // by the next note's object when it is on screen, judged at that beat.
    bool StartAction(double pressBeat) override;
    // After the frame's presses: bars behind the window's late edge collide with the gizmo and the next
    // note moves on. Misses are settled only here, so a press inside the window always matches.
    void ResolveElapsed();
    // The same choice of note as a touch; its object matches it by power when it is suitable. True
    // whenever the staff has a next note.
    bool ResolvePowerAction();
    // The game's one judge of a touch on a bar of a note: None while the note collapses, without the
    // energy to match (when it counts) or when the note is not the next one; Hop when the next note is
    // not focused yet; Match when it is focused and so is the bar, a long note's bar only while the side
    // is held or a power action runs.
    JumpType Judge(const CircularNoteController& noteController, double barBeat, bool checkEnergy) const;
    // The press the last StartAction handed to a note object; none when it found no object.
    const std::optional<JudgedPress>& LastJudgedPress() const { return lastJudgedPress; }
    // This staff's part is the timeline's current part.
    bool CheckIfCurrent() const;
    void PerformPostCameraUpdate(const Engine::Camera& sceneCamera);
    bool IsNextNoteFirstBarRunning() const;

    // The visible span ahead of and behind the current beat; invalid-operation failures when the
    // planet's ratios make it too short or too long for the staff.
    double CalculateFrontBeats(const Level::StaffData& staffData) const;
    double CalculateBackBeats(const Level::StaffData& staffData) const;
    // Half the angle the gizmo covers on the rim, as seen from the planet's centre.
    float CalculateGizmoDevAngleDeg() const;
    // Half the angle a bar of that width covers on the rim.
    float CalculateNoteDevAngleDeg(float noteDim) const;

    CircularOrientation DefaultDirection() const { return defaultDirection; }
    float Radius() const;
    PlanetController* GetPlanetController() const { return planetController; }
    IGizmoController* Gizmo() const { return gizmo; }
    float AngleDeg() const { return angleDeg; }
    float InverseAngleDeg() const { return inverseAngleDeg; }
    float BeatsPerDegree() const { return beatsPerDegree; }
    float AngleDegPerSecond() const { return angleDegPerSecond; }
    float AngleIncrementPerBeatDeg() const { return angleIncrementPerBeatDeg; }
    float NoteBaseAngleDeg() const { return noteBaseAngleDeg; }
    float InverseNoteBaseAngleDeg() const { return inverseNoteBaseAngleDeg; }
    float FrontAngleDeg() const { return frontAngleDeg; }
    float BackAngleDeg() const { return backAngleDeg; }
    float ShortNoteDevAngleDeg() const { return shortNoteDevAngleDeg; }
    float LongNoteBarDevAngleDeg() const { return longNoteBarDevAngleDeg; }
    float LongNoteBarBeatSpan() const { return longNoteBarBeatSpan; }
    float GizmoAngleDeg() const;
    float RelativeBackJumpTrailEnd() const { return relativeBackJumpTrailEnd; }
    float JumpTrailMaxDuration() const { return jumpTrailMaxDuration; }
    // The player holds this staff's side.
    bool ActionInProgress() const;
    const Level::LevelSection::SideAppearanceConfig* ApperanceConfig() const { return appearanceConfig; }
    const Level::LevelSection::SideEffectsConfig* EffectsConfig() const { return effectsConfig; }
    // This staff's gizmo is the planet's left one.
    bool IsLeft() const;
    // The note object bound to the note at the index, or none.
    CircularNoteController* BoundNoteObject(int noteIndex) const;

private:
    void InitializeSectionDependentData();
    void InitializeCachedStaffDependentData();
    void RecalculateNoteDevAnglesDeg();
    void RecalculateNoteBeatSpans();
    void InitializeTrailData(float gizmoDevAngleDeg, float noteDevAngleDeg);
    void UpdateAngle();
    void ProcessActiveNotesChange(int oldFirstActiveNoteIndex, int oldLastActiveNoteIndex);
    void BindNote(int index);
    void UnbindNote(int index);
    void UnbindNote(CircularNoteController& noteObjectController, int index);
    void UpdateInner(float timeDelta, int oldFirstActiveNoteIndex, int oldLastActiveNoteIndex);
    void PerformNotesUpdate(float timeDelta);
    JumpType JudgeBar(const CircularNoteController& noteController, double barBeat, bool checkEnergy) const;

    int maxControlledNotesCount;
    PlanetController* planetController = nullptr;
    IGizmoController* gizmo = nullptr;
    CircularOrientation defaultDirection = CircularOrientation::Clockwise;
    NotesReservoir* noteObjectsReservoir = nullptr;
    const Level::LevelSection::SideAppearanceConfig* appearanceConfig = nullptr;
    const Level::LevelSection::SideEffectsConfig* effectsConfig = nullptr;
    std::vector<CircularNoteController*> notes;
    float angleDeg = 0.0F;
    float inverseAngleDeg = 0.0F;
    float beatsPerDegree = 0.0F;
    float angleDegPerSecond = 0.0F;
    float angleIncrementPerBeatDeg = 0.0F;
    float noteBaseAngleDeg = 0.0F;
    float inverseNoteBaseAngleDeg = 0.0F;
    float frontAngleDeg = 0.0F;
    float backAngleDeg = 0.0F;
    float shortNoteDevAngleDeg = 0.0F;
    float longNoteBarDevAngleDeg = 0.0F;
    float longNoteBarBeatSpan = 0.0F;
    float relativeBackJumpTrailEnd = 0.0F;
    float jumpTrailMaxDuration = 0.0F;
    std::optional<JudgedPress> lastJudgedPress;
    // The best answer of the note's bars to the press being judged; Judge keeps it, hence mutable.
    mutable JumpType pressVerdict = JumpType::None;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet

#pragma once

// Each side's pulse that climbs to 1 during the last pulseChangeDuration seconds before that side's
// next note reaches its gizmo and slides back to 0 over the same time when no note is near. The
// gizmos and the background brighten with it.

#include "game/level/PartCharacteristic.h"
#include "game/level/StaffType.h"
#include "game/scene/pulse/IStaffPulseProvider.h"

namespace Korvale::Tavrine::Game::Scene::Pulse
{

class StaffPulseProvider final : public IStaffPulseProvider
{
public:
    static constexpr float DEFAULT_PULSE_CHANGE_DURATION = 0.25F;

    // A note of a part; the undefined part and index -1 stand for none.
    struct NoteCharacteristic
    {
        Level::PartCharacteristic part = Level::PartCharacteristic::Undefined();
        int noteIndex = -1;

        friend bool operator==(const NoteCharacteristic&, const NoteCharacteristic&) = default;
    };

    struct StaffPulseCharacteristic
    {
        Level::StaffType staffType = Level::StaffType::Left;
        float relativePulse = 0.0F;
        float changeTimeProgress = 0.0F;
        NoteCharacteristic changeTargetNote;
        float changeStartPulse = 0.0F;

        float GetTargetPulse() const { return changeTargetNote.noteIndex >= 0 ? 1.0F : 0.0F; }
    };

    // Seconds the pulse takes to rise before a note and to fall after it; above 0.
    explicit StaffPulseProvider(float pulseChangeDuration = DEFAULT_PULSE_CHANGE_DURATION);

    void Initialize(Planet::PlanetController* planetController) override;
    void PerformUpdate() override;
    void UpdatePulse(StaffPulseCharacteristic& characteristic, float deltaTime) const;
    // The next note of that side when it starts within pulseChangeDuration (or has already started).
    NoteCharacteristic GetNextNote(Level::StaffType staffType) const;

    float LeftRelativePulse() const { return leftPulseCharacteristic.relativePulse; }
    float RightRelativePulse() const { return rightPulseCharacteristic.relativePulse; }
    float RelativePulse(bool isLeft) const { return isLeft ? LeftRelativePulse() : RightRelativePulse(); }

private:
    static StaffPulseCharacteristic MakeCharacteristic(Level::StaffType staffType)
    {
        StaffPulseCharacteristic characteristic;
        characteristic.staffType = staffType;
        return characteristic;
    }

    float pulseChangeDuration;
    Planet::PlanetController* planetController = nullptr;
    StaffPulseCharacteristic leftPulseCharacteristic = MakeCharacteristic(Level::StaffType::Left);
    StaffPulseCharacteristic rightPulseCharacteristic = MakeCharacteristic(Level::StaffType::Right);
};

} // namespace Korvale::Tavrine::Game::Scene::Pulse

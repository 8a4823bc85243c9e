#pragma once

// One part of the level on the timeline: what it is, which audio sub plays it, its staves, how long
// it lasts and how far it has played. The timeline owns ten of these and reuses them.

#include "game/level/PartCharacteristic.h"
#include "game/level/StaffType.h"

#include <string>

namespace Korvale::Tavrine::Game::Level
{

class IPartStaffController;
class LevelProgressDescription;

struct ActivePartDescription
{
    enum class PartType
    {
        Pre = 0,
        Verse = 1,
        // A verse of a cycle that was already scheduled when its section finished: its staves
        // collapse without sound.
        VerseCanceled = 2,
        Post = 3,
    };

    static constexpr const char* DESC_FORMAT = "{0};{1};{2}";

    PartType type = PartType::Pre;
    PartCharacteristic characteristic = PartCharacteristic::Undefined();
    // Which of the two alternating audio subs plays the part; -1 when unset.
    int audioSubIndex = -1;
    // The staves of a verse part; none for pre and post parts.
    IPartStaffController* staffLeft = nullptr;
    IPartStaffController* staffRight = nullptr;
    // Logical length in seconds of the part's track.
    float duration = 0.0F;
    // Seconds played; never decreases.
    float timeProgress = 0.0F;
    // The progress from which the following part may be added.
    float nextAppearanceTime = 0.0F;
    bool nextPartAdded = false;
    // On a pre part: the section's clips are loaded.
    bool sectionTracksLoaded = false;
    bool sectionFinalized = false;

    // Section, verse and cycle as "2;1;0".
    std::string GetStringDescription() const;
    void Clear() { *this = ActivePartDescription{}; }
    IPartStaffController* GetStaffController(StaffType staffType) const
    {
        return staffType == StaffType::Left ? staffLeft : staffRight;
    }
    // Stores the new progress and returns the increase; going back is an invalid-operation failure.
    float UpdateTimeProgress(float newTimeProgress);
    // Stores the characteristic and derives the type from it.
    void UpdateTypeAndCharacteristic(PartCharacteristic newCharacteristic);
    // Turns a verse part other than the timeline's current one into a canceled verse.
    void Cancel(const LevelProgressDescription& levelProgress);
};

} // namespace Korvale::Tavrine::Game::Level

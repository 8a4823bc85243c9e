#pragma once

// The checks of a level that need its audio: every part's track must be long enough for the next
// part's staves to appear only after the previous part's staves have gone, and every note must lie
// inside its tracks with room for the matching window. It sits on the planet's scene object, beside
// the planet's staff timing, and checks one section against whichever clip lengths it was given: the
// planet checks every section against its clips' files before play, and each section again as soon as
// its clips are loaded. A level that does not fit fails with a LevelValidationException that names
// the clip (missing, or how long it lasts), its section and verse, and the asset that names it.

#include "engine/scene/Component.h"

#include <memory>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{

struct LevelDefinition;
struct LevelVerse;
struct StaffData;
class IStaffTimingProvider;
class IAudioClipLengths;
enum class AudioTrackType;

class LevelValidator : public Engine::Component
{
public:
    // Verses one section may hold without the check allocating.
    static constexpr std::size_t VALIDATED_VERSES_CAPACITY = 128;

    LevelValidator();

    // Argument-null failures naming audioManager or level; an invalid-operation failure when the
    // scene object has no staff timing (the planet controller). Called again, it checks against the
    // new lengths from then on.
    void Initialize(const IAudioClipLengths* audioManager, std::shared_ptr<const LevelDefinition> level);
    // Checks the section against the logical lengths of its clips, which must be known (a missing clip
    // measures no time); the first failing check ends it. An index outside the level's sections is an
    // argument-out-of-range failure.
    void Validate(int levelSectionIndex);

private:
    void ValidatePreTrack(int sectionIndex, float appearanceRatio) const;
    void ValidateStaff(int sectionIndex, int verseIndex, const LevelVerse& verse, const StaffData& staff,
                       AudioTrackType type, double backTrackLength, double focusTimeSpan) const;

    const IAudioClipLengths* audioManager = nullptr;
    const IStaffTimingProvider* planetController = nullptr;
    std::shared_ptr<const LevelDefinition> level;
    std::vector<const LevelVerse*> validatedVerses;
};

} // namespace Korvale::Tavrine::Game::Level

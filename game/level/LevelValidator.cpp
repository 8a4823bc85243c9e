#include "game/level/LevelValidator.h"

#include "engine/scene/SceneObject.h"
#include "game/level/AudioTrackType.h"
#include "game/level/IAudioClipLengths.h"
#include "game/level/IStaffTimingProvider.h"
#include "game/level/LevelDefinition.h"
#include "game/level/LevelSection.h"
#include "game/level/LevelValidationException.h"
#include "game/level/LevelVerse.h"
#include "library/logging/MessageFormat.h"
#include "library/utils/ExceptionUtils.h"

#include <algorithm>
#include <string>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using Library::Logging::MessageFormat;

constexpr double ZERO_THRESHOLD = 0.001;

[[noreturn]] void FailTrackLength(int sectionIndex, int verseIndex)
{
    throw LevelValidationException(
        MessageFormat::Fill("Insufficient track length (section: {0}, verse: {1})",
                            {std::to_string(sectionIndex), std::to_string(verseIndex)}));
}

[[noreturn]] void FailStaff(const char* format, AudioTrackType type)
{
    throw LevelValidationException(MessageFormat::Fill(format, {ToString(type)}));
}

} // namespace

using Library::Utils::ArgumentOutOfRangeException;
using Library::Utils::ExceptionUtils;
using Library::Utils::InvalidOperationException;

LevelValidator::LevelValidator()
{
    validatedVerses.reserve(VALIDATED_VERSES_CAPACITY);
}

void LevelValidator::Initialize(const IAudioClipLengths* gameAudioManager,
                                std::shared_ptr<const LevelDefinition> levelDefinition)
{
    ExceptionUtils::AssertArgumentNotNull(gameAudioManager, "audioManager");
    ExceptionUtils::AssertArgumentNotNull(levelDefinition, "level");
    const auto* timing = Owner().GetComponent<IStaffTimingProvider>();
    if (timing == nullptr)
    {
        throw InvalidOperationException(
            "The level validator needs the planet's staff timing on its scene object.");
    }
    audioManager = gameAudioManager;
    level = std::move(levelDefinition);
    planetController = timing;
}

void LevelValidator::Validate(int levelSectionIndex)
{
    if (level == nullptr)
    {
        throw InvalidOperationException("The level validator is not initialized.");
    }
    const int sectionsCount = static_cast<int>(level->levelSections.size());
    if (levelSectionIndex < 0 || levelSectionIndex >= sectionsCount)
    {
        throw ArgumentOutOfRangeException("levelSectionIndex");
    }
    validatedVerses.clear();
    const float appearanceRatio = planetController->AppearanceRatio();
    const float disappearanceRatio = planetController->DisappearanceRatio();
    const double focusTimeSpan = planetController->NoteFocusTimeSpan();

    ValidatePreTrack(levelSectionIndex, appearanceRatio);
    if (levelSectionIndex < sectionsCount - 1)
    {
        ValidatePreTrack(levelSectionIndex + 1, appearanceRatio);
    }
    else
    {
        const float postLength =
            audioManager->GetAudioClipLogicalLength(level->postTrackResource, AudioTrackType::Back);
        if (postLength <= level->GetPreviousDisappearanceTime(-1, 0, disappearanceRatio))
        {
            throw LevelValidationException("Insufficient post track length");
        }
    }

    const LevelSection& section = *level->levelSections[static_cast<std::size_t>(levelSectionIndex)];
    for (std::size_t v = 0; v < section.verses.size(); ++v)
    {
        const LevelVerse& verse = *section.verses[v];
        const int verseIndex = static_cast<int>(v);
        const float backLength =
            audioManager->GetAudioClipLogicalLength(verse.backTrackResource, AudioTrackType::Back);
        // Which staves come before and after a verse depends on where it stands, so a verse listed
        // twice is timed at each place; its notes are the same wherever it stands.
        const float appearance =
            level->GetNextAppearanceTime(levelSectionIndex, verseIndex, backLength, appearanceRatio);
        const float disappearance =
            level->GetPreviousDisappearanceTime(levelSectionIndex, verseIndex, disappearanceRatio);
        if (appearance <= disappearance)
        {
            FailTrackLength(levelSectionIndex, verseIndex);
        }
        if (std::find(validatedVerses.begin(), validatedVerses.end(), &verse) != validatedVerses.end())
        {
            continue;
        }
        ValidateStaff(verse.GetStaffData(true), AudioTrackType::Left, backLength, focusTimeSpan);
        ValidateStaff(verse.GetStaffData(false), AudioTrackType::Right, backLength, focusTimeSpan);
        validatedVerses.push_back(&verse);
    }
}

void LevelValidator::ValidatePreTrack(int sectionIndex, float appearanceRatio) const
{
    const LevelSection& section = *level->levelSections[static_cast<std::size_t>(sectionIndex)];
    const float preLength =
        audioManager->GetAudioClipLogicalLength(section.preTrackResource, AudioTrackType::Back);
    if (level->GetNextAppearanceTime(sectionIndex, -1, preLength, appearanceRatio) <= 0.0F)
    {
        FailTrackLength(sectionIndex, -1);
    }
}

void LevelValidator::ValidateStaff(const StaffData& staff, AudioTrackType type, double backTrackLength,
                                   double focusTimeSpan) const
{
    const double bps = static_cast<double>(staff.bpm) / 60.0;
    const double staffTrackLength = audioManager->GetAudioClipLogicalLength(staff.audioTrackResource, type);
    const double backEnd = bps * backTrackLength;
    const double staffEnd = bps * staffTrackLength;
    const double safeEnd = bps * (backTrackLength - 0.5 * focusTimeSpan) - ZERO_THRESHOLD;
    double previousEnd = -1.0;
    for (const StaffData::Note& note : staff.notes)
    {
        const double end = note.PositionEnd();
        if (note.position < 0.0 || note.position <= previousEnd)
        {
            FailStaff("Invalid note position, staff: {0}", type);
        }
        if (note.duration != 0.0F && !note.IsLong())
        {
            FailStaff("Invalid short note duration, staff: {0}", type);
        }
        if (end >= backEnd || end >= staffEnd)
        {
            FailStaff("Invalid note track position, staff: {0}", type);
        }
        previousEnd = end;
        if (end >= safeEnd)
        {
            FailStaff("Note exceeds track safe end, staff: {0}", type);
        }
    }
}

} // namespace Korvale::Tavrine::Game::Level

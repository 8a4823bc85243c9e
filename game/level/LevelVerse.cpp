/*
 * Checks a verse's own data and hands out its staves and tracks. Validate reports an empty track,
 * a missing staff or a bad shift under the verse's file, then passes each staff to its own check.
 * GetStaffData gives a missing staff the same message, and CollectTracks reads both staves through
 * it.
 */
#include "game/level/LevelVerse.h"

#include "game/level/LevelValidationException.h"

#include <algorithm>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

constexpr const char* LEFT_STAFF_MISSING = "Level verse left staff cannot be null.";
constexpr const char* RIGHT_STAFF_MISSING = "Level verse right staff cannot be null.";

// Compares the text of the paths, so a track shared by hands or verses goes in once, in the order
// first met.
void AddTrack(std::vector<std::string_view>& tracks, std::string_view track)
{
    if (std::find(tracks.begin(), tracks.end(), track) == tracks.end())
    {
        tracks.push_back(track);
    }
}

} // namespace

int LevelVerse::NotesCount() const
{
    const auto count = [](const std::optional<StaffData>& staff)
    {
        return staff ? static_cast<int>(staff->notes.size()) : 0;
    };
    return count(leftStaffData) + count(rightStaffData);
}

const StaffData& LevelVerse::GetStaffData(bool isLeft) const
{
    const auto& staff = isLeft ? leftStaffData : rightStaffData;
    if (!staff)
    {
        throw LevelValidationException(isLeft ? LEFT_STAFF_MISSING : RIGHT_STAFF_MISSING);
    }
    return *staff;
}

// A missing staff throws after the tracks before it were added, so the list can be left partly
// filled.
void LevelVerse::CollectTracks(std::vector<std::string_view>& tracks) const
{
    AddTrack(tracks, backTrackResource);
    AddTrack(tracks, GetStaffData(true).audioTrackResource);
    AddTrack(tracks, GetStaffData(false).audioTrackResource);
}

void LevelVerse::Validate() const
{
    LevelValidationException::InAsset(
        assetFile, "",
        [this]
        {
            if (backTrackResource.empty())
            {
                throw LevelValidationException("Level verse back track cannot be null or empty.");
            }
            if (!leftStaffData)
            {
                throw LevelValidationException(LEFT_STAFF_MISSING);
            }
            if (!rightStaffData)
            {
                throw LevelValidationException(RIGHT_STAFF_MISSING);
            }
            // Written as a negated comparison so that a NaN shift fails as well.
            if (!(timeShift >= 0.0F))
            {
                throw LevelValidationException("Level verse time shift cannot be negative.");
            }
            if (!(briefShift >= 0.0F))
            {
                throw LevelValidationException("Level verse brief shift cannot be negative.");
            }
        });
    // Reached only when both staves exist, as the checks above have thrown otherwise.
    LevelValidationException::InAsset(assetFile, "leftStaffData", [this] { leftStaffData->Validate(); });
    LevelValidationException::InAsset(assetFile, "rightStaffData", [this] { rightStaffData->Validate(); });
}

} // namespace Korvale::Tavrine::Game::Level

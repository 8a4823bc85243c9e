#pragma once

// The stored facts about this installation and the player's history: how often the game was started,
// the level last shown in level selection, which help screens were shown, and whether the player was
// asked for a review.

#include <optional>
#include <string>

namespace Korvale::Tavrine::Common::Persistency::Model
{

class GeneralPersistentInfo
{
public:
    // A new record with every field at its default.
    static GeneralPersistentInfo Default() { return GeneralPersistentInfo(); }

    int RunCount() const { return runCount; }
    void SetRunCount(int value) { runCount = value; }
    const std::optional<std::string>& LastLevelId() const { return lastLevelId; }
    void SetLastLevelId(std::optional<std::string> value) { lastLevelId = std::move(value); }
    bool NonSustainedHelpShown() const { return nonSustainedHelpShown; }
    void SetNonSustainedHelpShown(bool value) { nonSustainedHelpShown = value; }
    bool BlindNonSustainedHelpShown() const { return blindNonSustainedHelpShown; }
    void SetBlindNonSustainedHelpShown(bool value) { blindNonSustainedHelpShown = value; }
    bool PerfectHelpShown() const { return perfectHelpShown; }
    void SetPerfectHelpShown(bool value) { perfectHelpShown = value; }
    bool AskedForReview() const { return askedForReview; }
    void SetAskedForReview(bool value) { askedForReview = value; }

private:
    int runCount = 0;
    std::optional<std::string> lastLevelId;
    bool nonSustainedHelpShown = false;
    bool blindNonSustainedHelpShown = false;
    bool perfectHelpShown = false;
    bool askedForReview = false;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model

#pragma once

// The player's stored progress in one level: whether it is locked, the best stars, the diamonds
// collected, the badges of the harder modes and how often it was started and won. The plain setters
// store what they are given; the reader of stored records and the callers keep the bounds.

namespace Korvale::Tavrine::Game::Level
{
class LevelSpecification;
}

namespace Korvale::Tavrine::Common::Persistency::Model
{

class LevelPersistentInfo
{
public:
    // The most diamonds one level record holds.
    static constexpr int MAX_DIAMONDS = 10000;

    // Locked unless the level's requirements are met with no stars, badges or diamonds at all.
    static LevelPersistentInfo GetDefault(const Game::Level::LevelSpecification* levelSpecification);

    bool Locked() const { return locked; }
    void SetLocked(bool value) { locked = value; }
    int StarsCount() const { return starsCount; }
    void SetStarsCount(int value) { starsCount = value; }
    int DiamondsCount() const { return diamondsCount; }
    void SetDiamondsCount(int value) { diamondsCount = value; }
    bool NotSustainedFinished() const { return notSustainedFinished; }
    void SetNotSustainedFinished(bool value) { notSustainedFinished = value; }
    bool BlindNotSustainedFinished() const { return blindNotSustainedFinished; }
    void SetBlindNotSustainedFinished(bool value) { blindNotSustainedFinished = value; }
    bool PerfectFinished() const { return perfectFinished; }
    void SetPerfectFinished(bool value) { perfectFinished = value; }
    int StartedCount() const { return startedCount; }
    void SetStartedCount(int value) { startedCount = value; }
    int FinishedCount() const { return finishedCount; }
    void SetFinishedCount(int value) { finishedCount = value; }

    // One more; after the largest int the count starts again at 1, never negative.
    void IncrementStartedSafe();
    void IncrementFinishedSafe();
    // Adds 0 to 9999 diamonds, capped at MAX_DIAMONDS; anything else is an argument-out-of-range
    // failure naming `diamondsToAdd`.
    void AddDiamondsSafe(int diamondsToAdd);

private:
    bool locked = false;
    int starsCount = 0;
    int diamondsCount = 0;
    bool notSustainedFinished = false;
    bool blindNotSustainedFinished = false;
    bool perfectFinished = false;
    int startedCount = 0;
    int finishedCount = 0;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model

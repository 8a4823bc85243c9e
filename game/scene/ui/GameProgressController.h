#pragma once

// The progress bar of the running game: a thin strip along the top or bottom edge in the active
// section's colour, a cursor running from the section's first note to its end, and one span per
// note of each hand that lights in that hand's colour when the note is matched. The spans are
// unlit at every new cycle unless the game's rules are power-based; the bar is rebuilt for every
// section. Everything it shows is made when the level starts, sized for the level's densest section.

#include "engine/core/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneTemplate.h"
#include "game/level/PartCharacteristic.h"
#include "game/scene/ui/IGameProgressController.h"
#include "game/scene/ui/ProgressPartition.h"
#include "library/utils/LinearColorChanger.h"
#include "library/utils/SceneUtils.h"

#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace Korvale::Engine
{
class SpriteRenderer;
}

namespace Korvale::Tavrine::Game::Level
{
struct ActivePartDescription;
class LevelProgressDescription;
struct LevelSection;
} // namespace Korvale::Tavrine::Game::Level

namespace Korvale::Tavrine::Game::General
{
class LoadedGame;
}

namespace Korvale::Tavrine::Game::Scene::UI
{

class ProgressPartitionController;
class ProgressPartitionReservoir;

class GameProgressController final : public Engine::Component, public IGameProgressController
{
public:
    enum class ProgressAnchor : int
    {
        Top = 0,
        Bottom = 1,
    };

    // The least number of lit segments the pool holds, whatever the level.
    static constexpr int MIN_PARTITION_OBJECTS = 16;
    static constexpr int INITIAL_PENDING_MATCHES = 16;
    // The bar's height as a share of the screen's when the pause button gives none.
    static constexpr float DEFAULT_VERTICAL_RATIO = 0.025F;

    // The notes of one hand that own a run of spans: one, or two where the note's span was split.
    struct NotePartitionInfo
    {
        NotePartitionInfo() = default;
        // An argument failure when end < start.
        NotePartitionInfo(int startPartitionIndex, int endPartitionIndex);

        int startPartitionIndex = -1;
        int endPartitionIndex = -1;
    };

    // A note matched before its part became current, lit once it is.
    struct PendingMatchInfo
    {
        Level::PartCharacteristic targetPart;
        bool isLeft = false;
        int noteIndex = -1;
    };

    struct Wiring
    {
        Engine::SpriteRenderer* background = nullptr;
        Engine::SpriteRenderer* cursor = nullptr;
        ProgressAnchor anchor = ProgressAnchor::Top;
        // The bar's height relative to the pause button's.
        float referenceHeightCoef = 0.0F;
        // A lit segment: an object with a sprite and a ProgressPartitionController.
        Engine::SceneTemplate partitionTemplate;
        // The least pool size; the pool grows to what the level's densest section needs.
        int partitionObjectsCapacity = MIN_PARTITION_OBJECTS;
        // The game being played.
        const General::LoadedGame* playedGame = nullptr;
    };

    // The two sprites must be given (argument-null failures naming them).
    explicit GameProgressController(Wiring wiring);
    ~GameProgressController() override;

    // Needs the loaded level (invalid-operation failure); sizes the spans and the pool for its densest
    // section, makes the pool and follows the level's parts, sections and matches from now on.
    void Initialize(GameUIController& gameUIController) override;
    void PerformUpdate(bool isRunning) override;
    void SetShown(bool shown) override;

    // Where the cursor stands on the bar, 0 at the section's first note and 1 at its end; -1 before
    // the section's first verse (left of the bar) and 2 during the level's ending part (right of it).
    float RelativeProgress() const { return relativeProgress; }
    Library::Utils::SceneUtils::Anchor SceneAnchor() const;
    // Lays `sprite` over the bar from `relativeStart` to `relativeEnd`.
    void PlaceProgressObject(Engine::SpriteRenderer& sprite, float relativeStart, float relativeEnd) const;

    bool IsActiveSectionProgressSetup() const { return isActiveSectionProgressSetup; }
    float ProgressStartTime() const { return progressStartTime; }
    float ProgressDuration() const { return progressDuration; }
    int LeftPartitionsCount() const { return partitionCounts[0]; }
    int RightPartitionsCount() const { return partitionCounts[1]; }
    const ProgressPartition& GetPartition(bool isLeft, int index) const;
    NotePartitionInfo GetNotePartitionInfo(Level::PartCharacteristic part, bool isLeft, int noteIndex) const;
    // The lit segments now shown.
    const std::vector<ProgressPartitionController*>& PartitionObjects() const
    {
        return progressPartitionObjects;
    }
    int PendingMatchesCount() const { return static_cast<int>(pendingMatches.size()); }
    const ProgressPartitionReservoir& Reservoir() const { return *partitionReservoir; }
    Engine::SpriteRenderer& Background() const { return *wiring.background; }
    Engine::SpriteRenderer& Cursor() const { return *wiring.cursor; }

private:
    using Partitions = std::vector<ProgressPartition>;

    void Fit();
    void FitBackground();
    void ResolveRelativeProgress();
    void PlaceCursor();
    float RelativeOf(float partStartTime, float partProgress) const;
    float RelativeOfTime(float time) const;
    float NoteTime(Level::PartCharacteristic part, bool isLeft, int noteIndex) const;

    void SetupPartitions();
    void SetupSidePartitions(bool isLeft, float sectionEndTime);
    void AddPartition(bool isLeft, float relativeStart, float relativeEnd);
    int SplitPartitions(bool isLeft, float splitTime);
    void ShiftPartitions(bool isLeft, int startPartitionIndex);
    void UpdateSectionNotePartitionInfos(int splitIndex, bool isLeft);

    void HandleNoteMatched(int noteIndex, Level::PartCharacteristic parentPart, bool isLeft);
    void UpdateBasedOnMatched(Level::PartCharacteristic part, int noteIndex, bool isLeft);
    void AddPartitionObject(ProgressPartition& partition, bool isLeft);
    void ResolvePendingMatches();
    void HandleCurrentPartChanged(const Level::ActivePartDescription* newPart);
    void HandleActiveSectionChanged(int oldSectionIndex, int newSectionIndex);
    void ReturnPartitionObjects();

    std::vector<NotePartitionInfo>& NoteInfos(int section, int verse, bool isLeft);
    const std::vector<NotePartitionInfo>& NoteInfos(int section, int verse, bool isLeft) const;

    Wiring wiring;
    GameUIController* gameUIController = nullptr;
    Level::LevelProgressDescription* levelProgress = nullptr;
    ProgressPartitionReservoir* partitionReservoir = nullptr;
    int activeSectionIndex = -1;
    const Level::LevelSection* activeLevelSection = nullptr;
    std::optional<Library::Utils::LinearColorChanger> backgroundColorChanger;
    std::optional<Library::Utils::LinearColorChanger> cursorColorChanger;
    bool powerBased = false;
    bool isActiveSectionProgressSetup = false;
    float progressStartTime = -1.0F;
    float progressDuration = -1.0F;
    float relativeProgress = -1.0F;
    std::array<Partitions, 2> partitions;
    std::array<int, 2> partitionCounts{0, 0};
    // [section][verse][side][note], side 0 left and 1 right.
    std::vector<std::vector<std::array<std::vector<NotePartitionInfo>, 2>>> notePartitionInfos;
    std::vector<ProgressPartitionController*> progressPartitionObjects;
    std::vector<PendingMatchInfo> pendingMatches;
    Engine::Color progressPartitionLeftMatchColor;
    Engine::Color progressPartitionRightMatchColor;
    int leftOrderNumber = 0;
    int rightOrderNumber = 0;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

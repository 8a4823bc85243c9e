#pragma once

// The object of a long note: a row of bars borrowed from the bar pool, one every long-note bar span of
// the staff. The player matches the first bar within the window and holds the side; every following
// bar is then matched as it reaches the point at which the first one was.

#include "game/scene/planet/CircularNoteController.h"

#include <vector>

namespace Korvale::Tavrine::Game::Scene::Planet
{

namespace Reservoir
{
class LongNoteBarsReservoir;
}

class LongNoteBarController;

class LongNoteController final : public CircularNoteController
{
public:
    static constexpr std::size_t INITIAL_BARS_CAPACITY = 100;

    explicit LongNoteController(float collapseTimeRatio);

    using CircularNoteController::Initialize;
    using CircularNoteController::StartAction;
    void Initialize(Reservoir::LongNoteBarsReservoir* noteBarsReservoir);

    bool PowerActionRunning() const override { return powerActionStarted; }
    void ResolveElapsed() override;
    bool IsSuitableForPowerAction() const override;
    bool IsFirstBarRunning() const override;
    void PerformPowerActionStart() override;
    void HandleBarMatched(CircularNoteBarController& matchedNoteBar) override;
    void HandleBarFailed(CircularNoteBarController& failedNoteBar) override;
    void PerformPostCameraUpdate(const Engine::Camera& sceneCamera) override;
    void PerformUpdate(float deltaTime) override;
    void ForceFail() override;

    // The larger of 1 and the note's duration in bar spans, to the nearest whole (halves to even).
    static int CalculateBarsCount(const CircularStaffController& staff, const Note& note);
    // The staff's note failed bar by bar, then as a whole.
    static void ForceFailLongNote(CircularStaffController& staff, const Note& note, int noteIndex,
                                  int barsCountToFail, int barsCount);

    // None when every bar is resolved or past the late window edge.
    LongNoteBarController* FirstUnresolvedBar() const;
    const std::vector<LongNoteBarController*>& NoteBars() const { return noteBars; }
    bool ActionInProgressOnNote() const { return actionInProgress; }
    int ResolvedNoteBarsCount() const { return resolvedNoteBarsCount; }
    int MatchedNoteBarsCount() const { return matchedNoteBarsCount; }

private:
    void SwitchFromIdleToRunningState() override;
    void SwitchFromRunningToMatchedState() override;
    void ResetToIdle() override;
    void PerformStartAction() override;

    void UpdateFirstUnresolvedBarIndex();
    // The first running bar not yet behind the window's late edge at the judged beat: the bar a press
    // concerns.
    LongNoteBarController* BarToJudge() const;
    // A hold begins with its first matched bar.
    void StartAction(const CircularNoteBarController& firstMatchedBar);
    void ProceedAction(float deltaTime);
    void EndAction();
    bool SideHeld() const;

    Reservoir::LongNoteBarsReservoir* noteBarsReservoir = nullptr;
    std::vector<LongNoteBarController*> noteBars;
    int firstUnresolvedBarIndex = 0;
    bool actionInProgress = false;
    int resolvedNoteBarsCount = 0;
    int matchedNoteBarsCount = 0;
    double matchStartBeatDistance = -1.0;
    float matchJumpDuration = 0.0F;
    bool powerActionStarted = false;
    bool isContinousUserMatch = false;
};

} // namespace Korvale::Tavrine::Game::Scene::Planet

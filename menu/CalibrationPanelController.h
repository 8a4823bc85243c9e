#pragma once

// The settings' calibration screen: a steady click on the audio clock and a mark pulsing with it;
// the player taps along (a touch, a click, Space or an arrow key), and the taps' median lag becomes
// the audio offset of the player's record, shown with its spread.

#include "engine/scene/Component.h"
#include "library/utils/TapOffsetEstimator.h"

#include <memory>
#include <optional>

namespace Korvale::Engine
{
class AudioClip;
class AudioSource;
class AudioSystem;
class IInput;
class Image;
class Text;
} // namespace Korvale::Engine

namespace Korvale::Library::Localization
{
class ILocalizationManager;
}

namespace Korvale::Library::Scene::UI
{
class TextButtonController;
}

namespace Korvale::Tavrine::Common::Persistency
{
class IPersistencyManager;
}

namespace Korvale::Tavrine::Menu
{

class MenuAppearanceManager;

class CalibrationPanelController final : public Engine::Component
{
public:
    static constexpr double CLICK_PERIOD = 0.5;
    // Clicks in a run: room for the taps a player misses.
    static constexpr int CLICKS_COUNT = 40;
    // The first click sounds this long after the run starts, so the player is ready for it.
    static constexpr double LEAD_IN = 1.0;
    // Spreads up to this show as a good calibration.
    static constexpr double GOOD_SPREAD_MILLISECONDS = 25.0;
    static constexpr const char* TITLE_KEY = "calibration_title_text";
    static constexpr const char* START_KEY = "calibration_start_text";
    static constexpr const char* BACK_KEY = "calibration_back_text";
    static constexpr const char* PROGRESS_KEY = "calibration_progress_text";
    static constexpr const char* RESULT_KEY = "calibration_result_text";
    static constexpr const char* GOOD_KEY = "calibration_good_text";
    static constexpr const char* POOR_KEY = "calibration_poor_text";
    static constexpr const char* TOO_FEW_KEY = "calibration_too_few_text";

    struct Wiring
    {
        Library::Scene::UI::TextButtonController* startButtonController = nullptr;
        Library::Scene::UI::TextButtonController* backButtonController = nullptr;
        Engine::Text* titleText = nullptr;
        Engine::Text* statusText = nullptr;
        Engine::Image* markImage = nullptr;
        Engine::Image* panelImage = nullptr;
        // Plays the clicks, at the player's effects volume.
        Engine::AudioSource* clickSource = nullptr;
        Engine::AudioSystem* audio = nullptr;
        const Engine::IInput* input = nullptr;
        Common::Persistency::IPersistencyManager* persistencyManager = nullptr;
        const Library::Localization::ILocalizationManager* texts = nullptr;
    };

    // Every part must be given (argument-null failures naming the first missing one).
    explicit CalibrationPanelController(Wiring wiring);

    // A short tick at `sampleRate`, stereo.
    static std::shared_ptr<const Engine::AudioClip> CreateClickClip(int sampleRate);

    void Initialize();
    void UpdateAppearance(MenuAppearanceManager& menuAppearanceManager);
    // Starts a run from the next frame's clock; a running one starts over.
    void StartRun();
    // Ends a run without a result, as leaving the screen does.
    void StopRun();
    // Once per frame while the screen is shown: takes the frame's taps, schedules the next click,
    // pulses the mark, and ends the run when the taps are complete or the clicks are over.
    void PerformUpdate();
    bool IsRunning() const { return running; }
    int TapsCount() const { return estimator.TapsCount(); }
    // The last completed run's result; none before one and after a run with too few taps.
    const std::optional<Library::Utils::TapOffsetEstimator::Estimate>& LastEstimate() const
    {
        return lastEstimate;
    }
    const Wiring& Parts() const { return wiring; }

    // When the run's click `index` is mixed, on the audio clock.
    double ClickTime(int index) const { return firstClickTime + index * CLICK_PERIOD; }

private:
    void TakeTaps(double now);
    void AddTap(double audioTime);
    void ScheduleClicks(double now);
    void PulseMark(double now);
    void Finish();
    void ShowProgress();

    Wiring wiring;
    Library::Utils::TapOffsetEstimator estimator{0.0, CLICK_PERIOD};
    std::optional<Library::Utils::TapOffsetEstimator::Estimate> lastEstimate;
    double firstClickTime = 0.0;
    int scheduledClicks = 0;
    bool running = false;
};

} // namespace Korvale::Tavrine::Menu

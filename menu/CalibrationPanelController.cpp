/*
 * Measures how late the player taps against a steady click and stores the result as the audio
 * offset. StartRun fixes the time of the first click and gives the estimator the same start and
 * period, so taps and clicks share one grid on the audio clock. PerformUpdate then reads that
 * clock once per frame and passes it to the tap, click and mark steps, until the estimator is full
 * or the clicks are over and Finish shows the outcome. StopRun ends a run early and leaves the
 * last estimate as it was.
 */
#include "menu/CalibrationPanelController.h"

#include "common/persistency/IPersistencyManager.h"
#include "common/persistency/model/GeneralPersistentInfo.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/LevelSpecification.h"
#include "library/localization/ILocalizationManager.h"
#include "library/scene/ui/TextButtonController.h"
#include "library/utils/ExceptionUtils.h"
#include "menu/MenuAppearanceManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Menu
{

using Library::Utils::ExceptionUtils;
using Library::Utils::TapOffsetEstimator;

namespace
{

constexpr double CLICK_SECONDS = 0.03;
constexpr double CLICK_FREQUENCY = 1760.0;
constexpr float CLICK_AMPLITUDE = 0.6F;
// The mark grows this much on a click and shrinks back within the period.
constexpr float MARK_PULSE = 0.6F;
constexpr std::array<Engine::Key, 5> TAP_KEYS = {Engine::Key::Space, Engine::Key::Left, Engine::Key::Right,
                                                 Engine::Key::Up, Engine::Key::Down};

// Replaces the first occurrence only; a text without the placeholder comes back unchanged, so a
// translation may leave one out.
std::string Replaced(std::string text, std::string_view placeholder, const std::string& value)
{
    if (const auto at = text.find(placeholder); at != std::string::npos)
    {
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

// 12 gives "+12", -7 gives "-7", and 0 stays "0" without a sign.
std::string SignedMilliseconds(int value)
{
    std::string text = std::to_string(value);
    if (value > 0)
    {
        text.insert(text.begin(), '+');
    }
    return text;
}

} // namespace

CalibrationPanelController::CalibrationPanelController(Wiring panelWiring)
    : wiring(panelWiring)
{
    ExceptionUtils::AssertArgumentNotNull(wiring.startButtonController, "startButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.backButtonController, "backButtonController");
    ExceptionUtils::AssertArgumentNotNull(wiring.titleText, "titleText");
    ExceptionUtils::AssertArgumentNotNull(wiring.statusText, "statusText");
    ExceptionUtils::AssertArgumentNotNull(wiring.markImage, "markImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.panelImage, "panelImage");
    ExceptionUtils::AssertArgumentNotNull(wiring.clickSource, "clickSource");
    ExceptionUtils::AssertArgumentNotNull(wiring.audio, "audio");
    ExceptionUtils::AssertArgumentNotNull(wiring.input, "input");
    ExceptionUtils::AssertArgumentNotNull(wiring.persistencyManager, "persistencyManager");
    ExceptionUtils::AssertArgumentNotNull(wiring.texts, "texts");
}

std::shared_ptr<const Engine::AudioClip> CalibrationPanelController::CreateClickClip(int sampleRate)
{
    // At 48000 Hz this is 1440 frames, so 2880 samples, as each frame holds a left and a right
    // value.
    const int frames = static_cast<int>(CLICK_SECONDS * sampleRate);
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    for (int i = 0; i < frames; ++i)
    {
        // The decay's time constant is 0.03 / 6 = 0.005 s, so by the end of the clip the amplitude
        // has dropped to about 0.6 * e^-6 = 0.0015, close to silence.
        const double t = static_cast<double>(i) / sampleRate;
        // A fast decay gives the tick a sharp start to tap against.
        const auto value = static_cast<float>(CLICK_AMPLITUDE * std::exp(-t / (CLICK_SECONDS / 6.0)) *
                                              std::sin(2.0 * std::numbers::pi * CLICK_FREQUENCY * t));
        samples[static_cast<std::size_t>(i) * 2] = value;
        samples[static_cast<std::size_t>(i) * 2 + 1] = value;
    }
    return std::make_shared<const Engine::AudioClip>(std::move(samples), 2, sampleRate);
}

void CalibrationPanelController::Initialize()
{
    wiring.startButtonController->Initialize();
    wiring.backButtonController->Initialize();
    // The handler captures this, so the controller must outlive the button's clicks. The back
    // button gets no handler here.
    wiring.startButtonController->Clicked().Subscribe([this] { StartRun(); });
    wiring.statusText->SetText("");
}

void CalibrationPanelController::UpdateAppearance(MenuAppearanceManager& menuAppearanceManager)
{
    const auto material = menuAppearanceManager.UIMaterial();
    const Engine::Color textColor =
        menuAppearanceManager.CurrentLevelSpecification().appearanceConfig.textColor;
    wiring.panelImage->SetMaterial(material);
    wiring.startButtonController->UpdateMaterial(material, textColor);
    wiring.backButtonController->UpdateMaterial(material, textColor);
    wiring.titleText->SetColor(textColor);
    wiring.statusText->SetColor(textColor);
    wiring.markImage->SetColor(textColor);
}

void CalibrationPanelController::StartRun()
{
    firstClickTime = wiring.audio->ClockTime() + LEAD_IN;
    // Needs the new first click time from the line above. Replacing the estimator also drops an
    // earlier run's taps, so ShowProgress below starts from a fresh count.
    estimator = TapOffsetEstimator(firstClickTime, CLICK_PERIOD);
    scheduledClicks = 0;
    running = true;
    ShowProgress();
}

void CalibrationPanelController::StopRun()
{
    running = false;
    wiring.clickSource->Stop();
    // PulseMark no longer runs after this, so without the reset the mark would keep its size from
    // the last frame.
    wiring.markImage->Owner().GetTransform().SetLocalScale({1, 1, 1});
}

void CalibrationPanelController::PerformUpdate()
{
    if (!running)
    {
        return;
    }
    const double now = wiring.audio->ClockTime();
    TakeTaps(now);
    ScheduleClicks(now);
    PulseMark(now);
    // The last click has index 39, 19.5 s after the first, so a run that does not fill the
    // estimator ends 20 s after its first click. Taps were taken above, so one that fills it ends
    // the run in the same frame.
    if (estimator.IsFull() || now > ClickTime(CLICKS_COUNT - 1) + CLICK_PERIOD)
    {
        Finish();
    }
}

void CalibrationPanelController::TakeTaps(double now)
{
    const Engine::IInput& input = *wiring.input;
    // A change's age on the input's clock carries over to the audio clock, read at the same frame start.
    const auto audioTimeOf = [&](double changeTime)
    {
        // With now at 12.000, the poll at 5.010 and the change at 5.002, the tap is 0.008 s old
        // and lands at 11.992. A change stamped later than the poll counts as age 0, never as a
        // tap in the future.
        return now - std::max(0.0, input.PollTime() - changeTime);
    };
    for (const Engine::Touch& touch : input.Touches())
    {
        if (touch.phase == Engine::TouchPhase::Began)
        {
            AddTap(audioTimeOf(touch.beganTime));
        }
    }
    for (const Engine::Key key : TAP_KEYS)
    {
        if (input.WasKeyPressed(key))
        {
            AddTap(audioTimeOf(input.KeyChangeTime(key)));
        }
    }
}

// With the first click at 10.0, a tap at 9.74 is dropped here, while one at 9.75 goes to the
// estimator, which may still refuse it. A dropped or refused tap leaves the progress text alone.
void CalibrationPanelController::AddTap(double audioTime)
{
    // Taps before the first click has been heard are the player getting ready.
    if (audioTime < firstClickTime - CLICK_PERIOD / 2 || !estimator.AddTap(audioTime))
    {
        return;
    }
    ShowProgress();
}

void CalibrationPanelController::ScheduleClicks(double now)
{
    // One source plays every click: the next is scheduled once the last has sounded.
    const bool previousDone =
        scheduledClicks == 0 || now > ClickTime(scheduledClicks - 1) + 2 * CLICK_SECONDS;
    // Schedules at most one click per call. With the first click at 10.0, the one for 10.5 is
    // scheduled in the first update after 10.06, up to 0.44 s ahead of its time.
    if (scheduledClicks < CLICKS_COUNT && previousDone)
    {
        wiring.clickSource->PlayScheduled(ClickTime(scheduledClicks));
        ++scheduledClicks;
    }
}

void CalibrationPanelController::PulseMark(double now)
{
    // Click times are when a click is mixed; taking off the output latency makes the mark pulse
    // when it is heard.
    const double heard = now - wiring.audio->OutputLatency() - firstClickTime;
    float scale = 1.0F;
    if (heard >= 0.0)
    {
        // Falls from 1 on a click towards 0 at the next, and the cube makes the mark shrink
        // quickly at first: the scale is 1.6 on the click and 1 + 0.6 * 0.125 = 1.075 half a
        // period later.
        const auto fading = static_cast<float>(1.0 - std::fmod(heard, CLICK_PERIOD) / CLICK_PERIOD);
        scale += MARK_PULSE * fading * fading * fading;
    }
    wiring.markImage->Owner().GetTransform().SetLocalScale({scale, scale, 1});
}

void CalibrationPanelController::Finish()
{
    StopRun();
    if (!estimator.CanEstimate())
    {
        // Keeps LastEstimate() from offering an older run's result. The offset in the player's
        // record stays as it was.
        lastEstimate.reset();
        wiring.statusText->SetText(wiring.texts->GetLocalizedText(TOO_FEW_KEY));
        return;
    }
    lastEstimate = estimator.Compute();
    // The taps lag the mixed clicks by the device's own latency too, which the game already counts.
    auto& general = wiring.persistencyManager->GeneralInfo();
    // A lag of 85 ms with an output latency of 0.02 s stores 65.
    general.SetAudioOffsetMilliseconds(static_cast<int>(
        std::lround(lastEstimate->offsetMilliseconds - wiring.audio->OutputLatency() * 1000.0)));
    wiring.persistencyManager->UpdateGeneralInfoAsync();

    const auto spread = static_cast<int>(std::lround(lastEstimate->spreadMilliseconds));
    std::string text = Replaced(wiring.texts->GetLocalizedText(RESULT_KEY), "{offset}",
                                SignedMilliseconds(general.AudioOffsetMilliseconds()));
    text = Replaced(std::move(text), "{spread}", std::to_string(spread));
    const char* verdict = lastEstimate->spreadMilliseconds <= GOOD_SPREAD_MILLISECONDS ? GOOD_KEY : POOR_KEY;
    wiring.statusText->SetText(text + "\n" + wiring.texts->GetLocalizedText(verdict));
}

void CalibrationPanelController::ShowProgress()
{
    wiring.statusText->SetText(Replaced(
        Replaced(wiring.texts->GetLocalizedText(PROGRESS_KEY), "{taps}", std::to_string(TapsCount())),
        "{total}", std::to_string(TapOffsetEstimator::MAX_TAPS)));
}

} // namespace Korvale::Tavrine::Menu

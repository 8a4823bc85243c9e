#pragma once

// The stored facts about this installation and the player's history: how often the game was started,
// the level last shown in level selection, which help screens were shown, whether the player was
// asked for a review, the player's timing offsets and the music and effects volumes.

#include <optional>
#include <string>

namespace Korvale::Tavrine::Common::Persistency::Model
{

class GeneralPersistentInfo
{
public:
    // Offsets beyond this are taken for a mistake and clamped to it.
    static constexpr int MAX_OFFSET_MILLISECONDS = 500;
    static constexpr int MAX_VOLUME_PERCENT = 100;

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
    // How much later than the device reports the player hears the music (a wireless headset:
    // positive); the game judges and draws on the clock the player hears.
    int AudioOffsetMilliseconds() const { return audioOffsetMilliseconds; }
    void SetAudioOffsetMilliseconds(int value) { audioOffsetMilliseconds = ClampOffset(value); }
    // How much later the screen shows a frame than it is drawn: the notes are drawn that far ahead.
    // It moves only what is drawn, never what is judged.
    int VisualOffsetMilliseconds() const { return visualOffsetMilliseconds; }
    void SetVisualOffsetMilliseconds(int value) { visualOffsetMilliseconds = ClampOffset(value); }
    // 0 … 100, clamped; full volume until the player moves the sliders.
    int MusicVolumePercent() const { return musicVolumePercent; }
    void SetMusicVolumePercent(int value) { musicVolumePercent = ClampVolume(value); }
    int EffectsVolumePercent() const { return effectsVolumePercent; }
    void SetEffectsVolumePercent(int value) { effectsVolumePercent = ClampVolume(value); }

private:
    static int ClampOffset(int value)
    {
        return value < -MAX_OFFSET_MILLISECONDS  ? -MAX_OFFSET_MILLISECONDS
               : value > MAX_OFFSET_MILLISECONDS ? MAX_OFFSET_MILLISECONDS
                                                 : value;
    }
    static int ClampVolume(int value)
    {
        return value < 0 ? 0 : value > MAX_VOLUME_PERCENT ? MAX_VOLUME_PERCENT : value;
    }

    int runCount = 0;
    std::optional<std::string> lastLevelId;
    bool nonSustainedHelpShown = false;
    bool blindNonSustainedHelpShown = false;
    bool perfectHelpShown = false;
    bool askedForReview = false;
    int audioOffsetMilliseconds = 0;
    int visualOffsetMilliseconds = 0;
    int musicVolumePercent = MAX_VOLUME_PERCENT;
    int effectsVolumePercent = MAX_VOLUME_PERCENT;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model

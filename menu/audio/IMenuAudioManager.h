#pragma once

// The menu's music as the menu controller and the level selection see it: the root theme, the
// selected level's demo loop, the pulse the scenery follows, and the fade of the whole output before
// a level starts.

namespace Korvale::Tavrine::Menu::LevelSelection::Model
{
class LevelSelectionItem;
}

namespace Korvale::Tavrine::Menu::Audio
{

class IMenuAudioManager
{
public:
    virtual ~IMenuAudioManager() = default;

    // Once, when the menu scene starts.
    virtual void Initialize() = 0;
    // When the main menu is shown.
    virtual void PlayRootMusic() = 0;
    // When the level selection is shown and whenever its selected level changes.
    virtual void PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* levelSelectionItem) = 0;
    // Once per frame.
    virtual void PerformUpdate() = 0;
    // Fades the whole output out over `duration` seconds, before the game scene is loaded.
    virtual void StartGlobalMute(float duration) = 0;
    // Ends the fade where it is.
    virtual void StopGlobalMute() = 0;
    // 0 … 1, the player's music volume: scales the menu's music from now on, a fade included.
    virtual void SetMusicVolume(float ratio) = 0;
    // 0 … 1, repeating with the playing piece's pulse period.
    virtual float RelativePulse() const = 0;
    // The size of the scenery's pulsing notes: 1 until a piece has been chosen.
    virtual float PulsingNoteScale() const = 0;
};

} // namespace Korvale::Tavrine::Menu::Audio

#pragma once

// What the menu asks of its music: the root theme on the main menu, the selected level's demo loop in
// level selection, the pulse its scenery follows, and a fade of the whole output before a game starts.
// Created and updated by the menu controller; the level selection asks for demo loops.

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
    virtual void PlayRootMusic() = 0;
    // A missing item is an argument-null failure naming `levelSelectionItem`.
    virtual void PlayLevelDemoLoop(const LevelSelection::Model::LevelSelectionItem* levelSelectionItem) = 0;
    // Once per frame.
    virtual void PerformUpdate() = 0;
    // Fades the whole output out over `duration` seconds (above 0.001, else an argument-out-of-range
    // failure naming `duration`).
    virtual void StartGlobalMute(float duration) = 0;
    // Ends the fade where it has got to.
    virtual void StopGlobalMute() = 0;
    // The playing piece's pulse phase, 0 to 1.
    virtual float RelativePulse() = 0;
    // The scale the menu's pulsing notes take now; 1 before any piece has played.
    virtual float PulsingNoteScale() = 0;
};

} // namespace Korvale::Tavrine::Menu::Audio

#pragma once

// Makes the tutorial's intro video: plays the shipped tutorial with the built-in player in a hidden
// window of the game's own renderer, at 30 frames a second, and keeps its opening (the planet and the
// first notes arriving) and four of its breaks (the hand touching the right half, the left half,
// collecting the diamond and holding a long note, each with its line of text), with the tutorial's
// music under them, as a portrait VP9/Vorbis WebM file.

#include <filesystem>
#include <string>

namespace Korvale::Tavrine::Tools::IntroVideo
{

class IntroVideoRecorder
{
public:
    static constexpr int WIDTH = 540;
    static constexpr int HEIGHT = 960;
    static constexpr int FRAMES_PER_SECOND = 30;
    // Frames of the opening, and of each break the hand shows before the player touches.
    static constexpr int OPENING_FRAMES = 60;
    static constexpr int BREAK_WAIT_FRAMES = 45;
    // Frames kept after a break ends, and at most of one break.
    static constexpr int BREAK_TAIL_FRAMES = 15;
    static constexpr int BREAK_MAX_FRAMES = 80;
    // The tutorial reaches its long notes well within this.
    static constexpr int MAX_PLAYED_FRAMES = FRAMES_PER_SECOND * 600;

    // `work` holds the pictures while the video is made.
    IntroVideoRecorder(std::filesystem::path content, std::filesystem::path work);

    // False with the reason when the game cannot be played or the file cannot be written.
    bool Record(const std::filesystem::path& file, std::string& reason);

private:
    std::filesystem::path content;
    std::filesystem::path work;
};

} // namespace Korvale::Tavrine::Tools::IntroVideo

#pragma once

// The three tracks a part of the music plays on one sub: the back track and one beat track per hand.
// The value is the second index of every per-sub table.

#include <string_view>

namespace Korvale::Tavrine::Game::Level
{

enum class AudioTrackType
{
    Back = 0,
    Left = 1,
    Right = 2,
};

constexpr std::string_view ToString(AudioTrackType type)
{
    switch (type)
    {
    case AudioTrackType::Back:
        return "Back";
    case AudioTrackType::Left:
        return "Left";
    case AudioTrackType::Right:
        return "Right";
    }
    return "Unknown";
}

} // namespace Korvale::Tavrine::Game::Level

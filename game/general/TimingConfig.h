#pragma once

// Timings shared by every visual change at a section change.

namespace Korvale::Tavrine::Game::General
{

struct TimingConfig
{
    // A change lasts this share of the new section's pre part, so it completes just before the
    // section's first verse starts.
    static constexpr float PRE_PART_COMPL_RATIO = 0.95F;
};

} // namespace Korvale::Tavrine::Game::General

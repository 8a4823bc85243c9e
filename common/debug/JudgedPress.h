#pragma once

// One press the game judged against a note: which side, how far from the note's beat it came (in
// milliseconds, early negative) and what the note made of it.

namespace Korvale::Tavrine::Common::Debug
{

struct JudgedPress
{
    enum class Outcome
    {
        // The note did not answer: out of energy, or a long note's bar while the side is not held.
        None,
        // Before the note's window: the note hops and the press costs energy.
        Hop,
        Match,
    };

    bool left = true;
    float offsetMilliseconds = 0.0F;
    Outcome outcome = Outcome::None;
};

} // namespace Korvale::Tavrine::Common::Debug

#pragma once

// One span of the progress bar on one hand's side: from one of that hand's notes to its next note
// (or to the section's end), in fractions of the bar. A span before the other hand's first note is
// whole: lit, it shows both hands' colours.

namespace Korvale::Tavrine::Game::Scene::UI
{

class ProgressPartition
{
public:
    // Argument failures for a negative border or a start after the end; an invalid-operation
    // failure while the span is matched.
    void Setup(float newRelativeStartTime, float newRelativeEndTime, bool newIsWhole);
    // Back to not in use.
    void Clear();
    // Unlit again, keeping its span.
    void Reset() { isMatched = false; }
    // An invalid-operation failure when it is lit already.
    void ProcessNoteMatch();
    void MarkWhole() { isWhole = true; }

    bool IsWhole() const { return isWhole; }
    bool IsMatched() const { return isMatched; }
    // -1 while not in use.
    float RelativeStartTime() const { return relativeStartTime; }
    float RelativeEndTime() const { return relativeEndTime; }

private:
    bool isWhole = false;
    bool isMatched = false;
    float relativeStartTime = -1.0F;
    float relativeEndTime = -1.0F;
};

} // namespace Korvale::Tavrine::Game::Scene::UI

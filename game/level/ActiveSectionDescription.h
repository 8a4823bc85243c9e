#pragma once

// The counters of the section being played: its notes and those matched in the current cycle, plus
// the notes of the next cycle's first verse matched early, carried over when that cycle begins.

namespace Korvale::Tavrine::Game::Level
{

struct ActiveSectionDescription
{
    // -1 before the first section and during the post part.
    int sectionIndex = -1;
    // 0 without an active section.
    int notesCount = 0;
    int matchedNotesCount = 0;
    int nextCycleMatchedNotesCount = 0;

    bool Finished() const { return notesCount != 0 && matchedNotesCount == notesCount; }
};

} // namespace Korvale::Tavrine::Game::Level

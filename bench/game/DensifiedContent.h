#pragma once

// A copy of the build's content in which one level's verses hold more notes: each doubling puts a
// short note halfway between every two notes that follow each other on a staff, so a doubling
// nearly doubles the notes and keeps the staff valid (every note starts after the previous one ends).
// Everything else is linked to the original; the copy is removed with the object.

#include "game/level/LevelInfo.h"

#include <filesystem>

namespace Korvale::Bench
{

class DensifiedContent
{
public:
    DensifiedContent(const std::filesystem::path& content, const Tavrine::Game::Level::LevelInfo& level,
                     int doublings);
    ~DensifiedContent();
    DensifiedContent(const DensifiedContent&) = delete;
    DensifiedContent& operator=(const DensifiedContent&) = delete;

    const std::filesystem::path& Root() const { return root; }
    // The level's notes in the copy over those in the original.
    double NoteFactor() const;

private:
    std::filesystem::path root;
    long long originalNotes = 0;
    long long notes = 0;
};

} // namespace Korvale::Bench

#pragma once

// A level's music as its author wrote it: tempo, instruments, grooves, patterns, the blocks of music
// (verses, pre tracks, the post track) and the sections that string them together. A theme, music of
// the game outside the levels, has the same instruments, grooves and patterns and one block of music
// that loops. Times inside a block are in beats from the block's first beat.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

// Who plays a line of music; each role has its own MIDI channel when a clip is rendered.
enum class PartRole
{
    Left,
    Right,
    Bass,
    Harmony,
    Lead,
    Drums,
};

// An instrument and how it sits in the mix. Volume, pan, reverb, chorus and velocity are MIDI values
// 0..127; ring is how long a short note of a hand sounds at most, in beats.
struct PartSound
{
    int bank = 0;
    int program = 0;
    int volume = 100;
    int pan = 64;
    int reverb = 40;
    int chorus = 0;
    int velocity = 96;
    double ring = 1.0;
    int transpose = 0;
};

// One chord symbol, with its notes as semitones above the root.
struct Chord
{
    int root = 0; // pitch class 0..11
    int bass = 0; // pitch class of the lowest note (differs from root for slash chords)
    std::vector<int> intervals;
};

struct ChordSpan
{
    double beat = 0;
    double length = 0;
    Chord chord;
};

// One note of a melodic line. A hand's notes are the notes the player plays.
struct MelodyNote
{
    double beat = 0;
    double held = 0;      // beats held for a long note, 0 for a short note
    double gapToNext = 0; // beats until the next note of the line starts, or until the block ends
    std::vector<int> pitches;
    bool inverted = false;
    bool brief = true;
    int line = 0;
};

struct DrumHit
{
    double beat = 0;
    int key = 0;
    int velocity = 0;
};

// A drum groove: hits over a whole number of bars, repeated through a block.
struct Groove
{
    std::string name;
    int bars = 1;
    std::vector<DrumHit> hits;
};

// A bass or harmony figure: symbols over a whole number of bars, each sounding until the next step
// that is not a hold, repeated through a block.
struct PatternStep
{
    double beat = 0;
    double length = 0;
    char symbol = 'x';
};

struct Pattern
{
    std::string name;
    int bars = 1;
    std::vector<PatternStep> steps;
};

// A stretch of music rendered into clips: a verse (back track and two hand tracks), a section's pre
// track or the level's post track (one back track each), or a theme's music (one clip, every line of
// it sounding, the hands' too).
struct Block
{
    enum class Kind
    {
        Verse,
        Pre,
        Post,
        Music,
    };

    std::string name;
    Kind kind = Kind::Verse;
    int bars = 0;
    std::vector<ChordSpan> chords;
    std::string groove;
    std::map<int, std::string> fills; // bar index (0-based) -> groove played in that bar instead
    std::string bass;
    std::string harmony;
    std::vector<MelodyNote> left;
    std::vector<MelodyNote> right;
    std::vector<MelodyNote> lead;
    double ringSeconds = 0; // post track: seconds the last sound may ring after its last bar
    int line = 0;
};

struct Rgb
{
    float r = 0;
    float g = 0;
    float b = 0;
};

// The colours a section is drawn in, from which every colour of its appearance is derived.
struct Palette
{
    std::string name;
    Rgb background;
    Rgb gradient;
    Rgb planet;
    Rgb outline;
    Rgb left;
    Rgb right;
    Rgb accent;
    int line = 0;
};

struct Section
{
    std::string name;
    std::string pre;
    std::vector<std::string> verses;
    int turn = 0; // beats per staff turn; 0 takes the level's
    bool flipDirections = false;
    std::string palette;
    double diamondSeconds = -1; // the tutorial's diamond: seconds after the section's first verse begins
    int line = 0;
};

struct Score
{
    std::string file;
    double tempo = 0;
    int turn = 8;
    int meter = 4;
    int keyRoot = 0;
    bool keyMinor = false;
    double swing = 0.5;
    std::map<PartRole, PartSound> parts;
    std::map<std::string, Groove> grooves;
    std::map<std::string, Pattern> patterns;
    std::map<std::string, Block> blocks;
    std::map<std::string, Palette> palettes;
    std::string post;
    std::string demo;
    std::vector<Section> sections;
    // A theme's looping block; empty in a level.
    std::string theme;

    const Block& GetBlock(const std::string& name) const;
    const PartSound& GetPart(PartRole role) const;
    double SecondsPerBeat() const { return 60.0 / tempo; }
};

} // namespace Korvale::Tavrine::Tools::LevelGen

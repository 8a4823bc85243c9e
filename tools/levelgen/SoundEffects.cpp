/*
 * Builds each effect as a list of timed notes with the instruments that play them; no sound is
 * rendered here. Create takes just the key's root and the two hands' parts from the score. Fail
 * and Cadence each return a finished recipe, while the reward and diamond clips are put together
 * in Create itself. Times are in seconds, and melodic keys are MIDI numbers shifted by the root,
 * so the effects transpose with the level.
 */
#include "tools/levelgen/SoundEffects.h"

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// General MIDI programs counted from zero, as the synthesizer takes them: the glockenspiel, tenth
// in the usual one-based charts, is 9 here.
constexpr int GLOCKENSPIEL = 9;
constexpr int CELESTA = 8;
constexpr int HARP = 46;
constexpr int STRINGS = 48;
constexpr int SLOW_STRINGS = 49;
constexpr int WARM_PAD = 89;
constexpr int DRUM_CHANNEL = 9;

PartSound Instrument(int program, int volume, int pan = 64, int reverb = 50)
{
    PartSound sound;
    sound.program = program;
    sound.volume = volume;
    sound.pan = pan;
    sound.reverb = reverb;
    return sound;
}

PartSound Kit(int volume, int pan)
{
    PartSound sound = Instrument(0, volume, pan, 30);
    // Bank 128 holds the percussion presets in a General MIDI sound font, so program 0 means the
    // standard kit here and not the piano.
    sound.bank = 128;
    return sound;
}

void Add(ClipRecipe& clip, int channel, double start, double end, int key, int velocity)
{
    clip.notes.push_back({start, end, channel, key, velocity});
}

// A fail: a dull drum thump under a muffled clash of two neighbouring notes in the hand's instrument,
// panned to the hand's side.
ClipRecipe Fail(const char* name, const PartSound& hand, int root, int pan)
{
    ClipRecipe clip;
    clip.name = name;
    clip.seconds = 0.6;
    clip.fadeOutSeconds = 0.1;
    PartSound sound = hand;
    sound.pan = pan;
    sound.reverb = 20;
    clip.channels = {{0, sound}, {DRUM_CHANNEL, Kit(110, pan)}};
    // With root 0 the hand plays keys 48 and 49, a semitone apart, which gives the clash.
    const int low = 48 + root;
    Add(clip, 0, 0.0, 0.18, low, 70);
    Add(clip, 0, 0.0, 0.18, low + 1, 70);
    // On the drum channel a key picks a drum and not a pitch, so the root is not added.
    Add(clip, DRUM_CHANNEL, 0.0, 0.2, 41, 110);
    Add(clip, DRUM_CHANNEL, 0.0, 0.2, 37, 70);
    return clip;
}

// Arpeggiated chords over a held string chord, one per beat at 100 bpm.
ClipRecipe Cadence(const char* name, int root, const std::vector<std::vector<int>>& chords, int pad,
                   double tail)
{
    constexpr double BEAT = 0.6;
    ClipRecipe clip;
    clip.name = name;
    clip.channels = {{0, Instrument(HARP, 100, 64, 70)}, {1, Instrument(pad, 78, 64, 80)}};
    double time = 0;
    for (const auto& chord : chords)
    {
        for (std::size_t i = 0; i < chord.size(); ++i)
        {
            // Each chord lasts two beats, 1.2 s, and its notes enter 0.3 s apart. Four notes start
            // at 0, 0.3, 0.6 and 0.9 s and so fit before the next chord; a fifth would start
            // together with it.
            const double start = time + static_cast<double>(i) * BEAT / 2;
            Add(clip, 0, start, start + BEAT * 2, 60 + root + chord[i], 82);
        }
        for (int interval : chord)
        {
            // Released after 1.176 s of the 1.2, so a key shared with the next chord has stopped
            // before it is struck again.
            Add(clip, 1, time, time + BEAT * 2 * 0.98, 48 + root + interval, 64);
        }
        time += BEAT * 2;
    }
    // The fade covers the whole tail. Four chords and a tail of 2.5 s make 7.3 s, with the fade
    // starting at 4.8 s, while the last harp notes are still held.
    clip.seconds = time + tail;
    clip.fadeOutSeconds = tail;
    return clip;
}

} // namespace

std::vector<ClipRecipe> SoundEffects::Create(const Score& score)
{
    const int root = score.keyRoot;
    std::vector<ClipRecipe> clips;
    clips.push_back(Fail(NOTE_LEFT_FAIL, score.GetPart(PartRole::Left), root, 24));
    clips.push_back(Fail(NOTE_RIGHT_FAIL, score.GetPart(PartRole::Right), root, 104));

    // The win rises to the major tonic, the loss sinks to the minor one, whatever the level's mode.
    clips.push_back(
        Cadence(WIN_BACK, root, {{0, 4, 7}, {5, 9, 12}, {7, 11, 14}, {0, 4, 7, 12}}, STRINGS, 2.5));
    clips.push_back(Cadence(LOSS_BACK, root, {{0, 3, 7}, {-4, 0, 3}, {-7, -4, 0}, {-5, -1, 2}, {0, 3, 7}},
                            SLOW_STRINGS, 2.5));

    ClipRecipe reward;
    reward.name = REWARD_GAIN;
    reward.seconds = 0.9;
    reward.fadeOutSeconds = 0.3;
    reward.channels = {{0, Instrument(GLOCKENSPIEL, 110, 64, 60)}};
    Add(reward, 0, 0.0, 0.3, 79 + root, 100);
    Add(reward, 0, 0.08, 0.4, 84 + root, 110);
    clips.push_back(reward);

    ClipRecipe appearance;
    appearance.name = DIAMOND_APPEARANCE;
    appearance.seconds = 1.4;
    appearance.fadeOutSeconds = 0.5;
    appearance.channels = {{0, Instrument(CELESTA, 105, 64, 80)},
                           {1, Instrument(WARM_PAD, 70, 64, 80)},
                           {DRUM_CHANNEL, Kit(80, 64)}};
    const int rising[] = {0, 4, 7, 11, 12, 16};
    for (int i = 0; i < 6; ++i)
    {
        // The notes start 0.06 s apart and grow louder, from velocity 70 to 100. The last runs
        // from 0.3 to 0.8 s and ends with the pad, before the fade begins at 0.9 s.
        Add(appearance, 0, i * 0.06, i * 0.06 + 0.5, 72 + root + rising[i], 70 + i * 6);
    }
    Add(appearance, 1, 0.0, 0.8, 60 + root, 70);
    Add(appearance, DRUM_CHANNEL, 0.0, 0.5, 84, 80);
    clips.push_back(appearance);

    ClipRecipe collect;
    collect.name = DIAMOND_COLLECT;
    collect.seconds = 1.0;
    collect.fadeOutSeconds = 0.4;
    collect.channels = {{0, Instrument(GLOCKENSPIEL, 115, 64, 60)}, {DRUM_CHANNEL, Kit(90, 64)}};
    for (int interval : {12, 16, 19, 24})
    {
        Add(collect, 0, 0.0, 0.4, 72 + root + interval - 12, 112);
    }
    Add(collect, DRUM_CHANNEL, 0.0, 0.4, 81, 100);
    clips.push_back(collect);
    return clips;
}

} // namespace Korvale::Tavrine::Tools::LevelGen

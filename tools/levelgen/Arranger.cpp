/*
 * Turns a score into a level plan: recipes of timed notes for the audio clips, and note charts for
 * the verses, both timed by the same beat arithmetic so that what is seen matches what is heard.
 * One LevelArranger serves one call and fills a single plan, going through the sections in order,
 * then the post part, the demo and the effects, and checking the lengths last. Pre blocks and
 * verses used more than once are arranged once and shared by name. A broken playing rule throws a
 * ScoreError, so no plan comes out. The counts at the end follow the sections' verse lists, so a
 * repeated verse counts at each play.
 */
#include "tools/levelgen/Arranger.h"

#include "tools/levelgen/ScoreError.h"
#include "tools/levelgen/SoundEffects.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// Notes name their instrument by channel number alone, and AddChannel ties that number to a part's
// sound, so two parts of one clip must not share a number.
constexpr int LEFT_CHANNEL = 0;
constexpr int RIGHT_CHANNEL = 1;
constexpr int BASS_CHANNEL = 2;
constexpr int HARMONY_CHANNEL = 3;
constexpr int LEAD_CHANNEL = 4;
constexpr int DRUM_CHANNEL = 9;
// A short note of a hand sounds for this share of the time until the next note, at most its ring.
constexpr double SHORT_NOTE_GATE = 0.9;
// Drum hits get a fixed length in seconds, whatever the tempo; the other notes get theirs from
// beats.
constexpr double DRUM_NOTE_SECONDS = 0.3;
// Chords are voiced around this key, bass roots in the octave from BASS_LOW.
constexpr int VOICING_LOW = 53;
// Before transposing, roots therefore lie in keys 36 to 47.
constexpr int BASS_LOW = 36;
constexpr double POST_FADE_SECONDS = 0.6;

// Formats a length for error messages with three decimals: 0.125 gives "0.125 s".
std::string Seconds(double value)
{
    std::ostringstream text;
    text.precision(3);
    text << std::fixed << value << " s";
    return text.str();
}

// Holds the working state of one arrangement. It keeps a reference to the score, which must
// outlive it, and the plan it builds is moved out at the end, so an instance arranges one level.
class LevelArranger
{
public:
    LevelArranger(const Score& score, std::string resourceBase)
        : score(score)
        , base(std::move(resourceBase))
        , spb(score.SecondsPerBeat())
    {
    }

    // Sections come first because CheckTimeline reads their planned lengths and turns, and it
    // needs the post part's length as well; it therefore runs last.
    LevelPlan Arrange()
    {
        plan.bpm = score.tempo;
        for (std::size_t s = 0; s < score.sections.size(); ++s)
        {
            ArrangeSection(score.sections[s]);
        }
        ArrangePost();
        ArrangeDemo();
        ArrangeEffects();
        CheckTimeline();
        // The plan is a member, not a local, so without the explicit move it would be copied.
        return std::move(plan);
    }

    ClipRecipe ArrangeTheme(const std::string& name) const
    {
        return LoopClip(score.GetBlock(score.theme), name);
    }

private:
    // Stops the arrangement with an error at the given line of the score, so the author of a level
    // can find the note, verse or section that breaks a rule.
    [[noreturn]] void Fail(const std::string& message, int line) const
    {
        throw ScoreError(score.file, line, message);
    }

    // Callers pass the same stem that they give the clip as its name; if the two differed, the
    // plan would point at a track that no clip fills.
    std::string Track(const std::string& stem) const { return base + "/" + stem; }

    // Moves only notes that lie on the half of a beat: with a swing of 0.66, beat 2.5 becomes
    // 2.66, while 2.25 and 2.75 stay. A swing of 0.5 leaves the rhythm straight. The tolerance
    // catches half beats that rounding has put slightly off.
    double Swing(double beat) const
    {
        const double whole = std::floor(beat);
        if (std::abs(beat - whole - 0.5) < 1e-9)
        {
            return whole + score.swing;
        }
        return beat;
    }

    // Seconds from the start of a track to a beat of its block.
    double Time(double beat) const { return (Arranger::LEAD_BEATS + Swing(beat)) * spb; }

    // Takes the first span that ends after the beat, so spans must be in time order. A beat on a
    // change belongs to the new chord, and one past the last span keeps the last chord. The block
    // needs at least one chord.
    const Chord& ChordAt(const Block& block, double beat) const
    {
        for (const ChordSpan& span : block.chords)
        {
            if (beat < span.beat + span.length - 1e-9)
            {
                return span.chord;
            }
        }
        return block.chords.back().chord;
    }

    // Splits [from, to) at the block's chord changes.
    std::vector<std::pair<double, double>> SplitAtChords(const Block& block, double from, double to) const
    {
        // A step from beat 3 to 5 over a change at 4 gives 3 to 4 and 4 to 5. A change right at
        // either end makes no piece, so no empty notes arise.
        std::vector<std::pair<double, double>> pieces;
        double start = from;
        for (const ChordSpan& span : block.chords)
        {
            const double change = span.beat + span.length;
            if (change > start + 1e-9 && change < to - 1e-9)
            {
                pieces.emplace_back(start, change);
                start = change;
            }
        }
        pieces.emplace_back(start, to);
        return pieces;
    }

    // Gives the key of the pitch class within the twelve keys from low: class 7 from 53 gives 55.
    // The second remainder is needed because % is negative in C++ when the class is below low.
    static int PlaceInOctave(int pitchClass, int low) { return low + ((pitchClass - low) % 12 + 12) % 12; }

    // Builds each inversion upwards from its lowest note and compares the mean keys. For root 0
    // with intervals 0, 4, 7 and no previous voicing, the candidates are 60 64 67, 64 67 72 and 55
    // 60 64; their means lie 1.67, 5.67 and 2.33 from the starting centre 62, so the first is
    // kept. Root 7 with the same intervals then gives 59 62 67, one key from the last mean. The
    // choice is also stored in previous, so calls must follow the music's order.
    std::vector<int> Voice(const Chord& chord, std::vector<int>& previous) const
    {
        // Every inversion is tried in the voicing range and the one nearest the previous voicing kept,
        // so the harmony moves smoothly rather than jumping with each root.
        std::vector<int> best;
        double bestDistance = 1e9;
        const double previousCentre = previous.empty()
                                          ? VOICING_LOW + 9.0
                                          : std::accumulate(previous.begin(), previous.end(), 0.0) /
                                                static_cast<double>(previous.size());
        for (std::size_t inversion = 0; inversion < chord.intervals.size(); ++inversion)
        {
            std::vector<int> notes;
            int last = -1;
            for (std::size_t i = 0; i < chord.intervals.size(); ++i)
            {
                const int interval = chord.intervals[(inversion + i) % chord.intervals.size()];
                // Only the lowest note is placed in the octave from VOICING_LOW. Every later one
                // starts just above its predecessor and climbs to its own pitch class, so the keys
                // rise strictly and may go beyond that octave.
                int key = last < 0 ? PlaceInOctave(chord.root + interval, VOICING_LOW) : last + 1;
                while ((key - chord.root - interval) % 12 != 0)
                {
                    ++key;
                }
                notes.push_back(key);
                last = key;
            }
            const double centre =
                std::accumulate(notes.begin(), notes.end(), 0.0) / static_cast<double>(notes.size());
            const double distance = std::abs(centre - previousCentre);
            // The strict comparison lets the earlier inversion win a tie, which keeps the result
            // repeatable.
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = notes;
            }
        }
        previous = best;
        return best;
    }

    // Turns one pattern symbol into keys, transposed by the part's amount. An empty voicing means
    // an unvoiced line such as the bass; the letters and the digits 3, 5, 7 and 8 other than 'x'
    // are counted from the root or bass in the octave at low, even when a voicing is given.
    std::vector<int> PatternKeys(char symbol, const Chord& chord, const std::vector<int>& voicing, int low,
                                 int transpose) const
    {
        const int root = PlaceInOctave(chord.root, low);
        const auto& iv = chord.intervals;
        // Interval by its place in the chord, or the fallback when the chord has too few notes:
        // '7' on a triad plays the octave above the root.
        auto tone = [&](std::size_t index, int fallback)
        {
            return index < iv.size() ? root + iv[index] : root + fallback;
        };
        int key = root;
        switch (symbol)
        {
        // The whole chord as voiced, or just the root on an unvoiced line.
        case 'x':
            if (!voicing.empty())
            {
                std::vector<int> keys = voicing;
                for (int& k : keys)
                {
                    k += transpose;
                }
                return keys;
            }
            key = root;
            break;
        case 'R':
            key = root;
            break;
        case 'b':
            key = PlaceInOctave(chord.bass, low);
            break;
        case '3':
            key = tone(1, 12);
            break;
        case '5':
            // A perfect fifth is preferred wherever it stands in the chord. Without one, the third
            // interval serves, so intervals 0, 3, 6 give root + 6.
            key = std::find(iv.begin(), iv.end(), 7) != iv.end() ? root + 7 : tone(2, 7);
            break;
        case '7':
            key = tone(3, 12);
            break;
        case '8':
            key = root + 12;
            break;
        default:
        {
            // The remaining digits count chord notes from 1. With a voicing they pick from its
            // lowest key up and stop at its top, so '4' on a three-note voicing repeats the
            // highest; without one, '4' on a triad becomes the octave.
            const std::size_t index = static_cast<std::size_t>(symbol - '1');
            if (!voicing.empty())
            {
                key = voicing[std::min(index, voicing.size() - 1)];
                return {key + transpose};
            }
            key = tone(index, 12);
        }
        }
        return {key + transpose};
    }

    // Repeats the pattern from the start of the block until the block is full, cutting the last
    // pass at its end. An empty name means that the part rests; an unknown name throws from the
    // map lookup.
    void AddPattern(ClipRecipe& clip, const Block& block, const std::string& patternName, int channel,
                    bool voiced, int velocity, int transpose) const
    {
        if (patternName.empty())
        {
            return;
        }
        const Pattern& pattern = score.patterns.at(patternName);
        const double patternBeats = pattern.bars * score.meter;
        const double blockBeats = block.bars * score.meter;
        // The voicing carries over from chord to chord within this call only. Starting each block
        // afresh makes its clip independent of which blocks were arranged before it.
        std::vector<int> voicing;
        // The tolerance keeps rounding in the summed offsets from starting one more pass at the
        // very end of the block.
        for (double offset = 0; offset < blockBeats - 1e-9; offset += patternBeats)
        {
            for (const PatternStep& step : pattern.steps)
            {
                const double from = offset + step.beat;
                const double to = std::min(from + step.length, blockBeats);
                if (from >= blockBeats - 1e-9)
                {
                    continue;
                }
                // A step held over a chord change is struck again with the new chord, so the
                // harmony never holds notes of the old one into it.
                for (const auto& [pieceFrom, pieceTo] : SplitAtChords(block, from, to))
                {
                    const Chord& chord = ChordAt(block, pieceFrom);
                    std::vector<int> chordVoicing;
                    if (voiced)
                    {
                        chordVoicing = Voice(chord, voicing);
                    }
                    // Symbols that ignore the voicing take their root from the octave starting at
                    // key 65, twelve above the lowest voicing key; bass lines start at 36.
                    const int low = voiced ? VOICING_LOW + 12 : BASS_LOW;
                    for (int key : PatternKeys(step.symbol, chord, chordVoicing, low, transpose))
                    {
                        // Swing moves the start but not the length. The factor 0.98 leaves a small
                        // gap before the next note: two beats at 0.5 s per beat sound for 0.98 s.
                        clip.notes.push_back({Time(pieceFrom),
                                              Time(pieceFrom) + (pieceTo - pieceFrom) * spb * 0.98, channel,
                                              key, velocity});
                    }
                }
            }
        }
    }

    // Works bar by bar so that a fill can replace the groove for a single bar, counted from 0 in
    // the block. A bar with neither stays silent.
    void AddDrums(ClipRecipe& clip, const Block& block) const
    {
        for (int bar = 0; bar < block.bars; ++bar)
        {
            const auto fill = block.fills.find(bar);
            const std::string& name = fill != block.fills.end() ? fill->second : block.groove;
            if (name.empty())
            {
                continue;
            }
            const Groove& groove = score.grooves.at(name);
            // The bar within the groove follows the block's bar number, for fills as well: a
            // two-bar fill at bar 7 plays its second bar. The groove must have at least one bar,
            // as its count is the divisor.
            const double grooveBar = static_cast<double>(bar % groove.bars) * score.meter;
            for (const DrumHit& hit : groove.hits)
            {
                // Keeps the hits of this one bar of the groove, its end excluded, so a hit on a
                // bar line sounds once.
                if (hit.beat < grooveBar - 1e-9 || hit.beat >= grooveBar + score.meter - 1e-9)
                {
                    continue;
                }
                // In a meter of 4, bar 5 of the block plays bar 1 of a two-bar groove, which
                // starts at beat 4; a hit at beat 5.5 there lands at 20 + 5.5 - 4 = 21.5.
                const double beat = bar * score.meter + hit.beat - grooveBar;
                clip.notes.push_back(
                    {Time(beat), Time(beat) + DRUM_NOTE_SECONDS, DRUM_CHANNEL, hit.key, hit.velocity});
            }
        }
    }

    // A note of a melodic line: a held note sounds while held, a short one until shortly before the
    // next note, at most its part's ring.
    std::pair<double, double> SoundOf(const MelodyNote& note, const PartSound& sound) const
    {
        // Only the start is swung. For short notes both limits are in beats: with a gap of 0.5 and
        // a ring of 1 the note sounds 0.45 beats, and with a gap of 4 the ring cuts it to 1.
        const double start = Time(note.beat);
        const double beats =
            note.held > 0 ? note.held : std::min(note.gapToNext * SHORT_NOTE_GATE, sound.ring);
        return {start, start + beats * spb};
    }

    // Writes one clip note per pitch, so the notes of a chord stand next to each other with
    // identical times; HandClip relies on this to merge them.
    void AddMelody(ClipRecipe& clip, const std::vector<MelodyNote>& notes, PartRole role, int channel) const
    {
        const PartSound& sound = score.GetPart(role);
        for (const MelodyNote& note : notes)
        {
            const auto [start, end] = SoundOf(note, sound);
            for (int pitch : note.pitches)
            {
                clip.notes.push_back({start, end, channel, pitch + sound.transpose, sound.velocity});
            }
        }
    }

    // A part that the score does not define gets no channel, so scores may leave parts out.
    void AddChannel(ClipRecipe& clip, int channel, PartRole role) const
    {
        if (score.parts.contains(role))
        {
            clip.channels.push_back({channel, score.GetPart(role)});
        }
    }

    // Drums, bass, harmony and the lead line of a block; pre and post blocks may also carry the hands'
    // instruments, which there are music only and no notes to play.
    ClipRecipe BackClip(const Block& block, const std::string& name, double seconds) const
    {
        ClipRecipe clip;
        clip.name = name;
        clip.seconds = seconds;
        AddChannel(clip, DRUM_CHANNEL, PartRole::Drums);
        AddChannel(clip, BASS_CHANNEL, PartRole::Bass);
        AddChannel(clip, HARMONY_CHANNEL, PartRole::Harmony);
        AddChannel(clip, LEAD_CHANNEL, PartRole::Lead);
        if (score.parts.contains(PartRole::Drums))
        {
            AddDrums(clip, block);
        }
        if (score.parts.contains(PartRole::Bass))
        {
            const PartSound& bass = score.GetPart(PartRole::Bass);
            AddPattern(clip, block, block.bass, BASS_CHANNEL, false, bass.velocity, bass.transpose);
        }
        if (score.parts.contains(PartRole::Harmony))
        {
            const PartSound& harmony = score.GetPart(PartRole::Harmony);
            AddPattern(clip, block, block.harmony, HARMONY_CHANNEL, true, harmony.velocity,
                       harmony.transpose);
        }
        AddMelody(clip, block.lead, PartRole::Lead, LEAD_CHANNEL);
        // A verse's hands get tracks of their own from HandClip. Adding them here too would make
        // them sound even when the player misses.
        if (block.kind != Block::Kind::Verse)
        {
            AddChannel(clip, LEFT_CHANNEL, PartRole::Left);
            AddChannel(clip, RIGHT_CHANNEL, PartRole::Right);
            AddMelody(clip, block.left, PartRole::Left, LEFT_CHANNEL);
            AddMelody(clip, block.right, PartRole::Right, RIGHT_CHANNEL);
        }
        return clip;
    }

    // Makes the chart of one hand from the same notes and the same SoundOf times as its track.
    // There is one planned note per melody note, in the same order, however many pitches it has;
    // CheckStaff depends on that to find a note's score line.
    PlannedStaff Staff(const Block& block, bool left, int turn, bool flip, const std::string& track) const
    {
        const PartRole role = left ? PartRole::Left : PartRole::Right;
        const PartSound& sound = score.GetPart(role);
        PlannedStaff staff;
        // Left notes come down the left of the planet, right notes down its right; a flipped section
        // brings them up from below.
        const bool counterClockwise = left != flip;
        staff.direction =
            counterClockwise ? PlannedStaff::Direction::CounterClockwise : PlannedStaff::Direction::Clockwise;
        staff.beatsPerCycle = turn;
        staff.bpm = score.tempo;
        staff.track = track;
        for (const MelodyNote& note : left ? block.left : block.right)
        {
            const auto [start, end] = SoundOf(note, sound);
            PlannedNote planned;
            // The same sum as in Time, but left in beats. Changing one without the other would
            // shift the chart against the sound.
            planned.position = Arranger::LEAD_BEATS + Swing(note.beat);
            planned.duration = note.held;
            planned.inverted = note.inverted;
            // A held note is never brief, whatever the score marks.
            planned.brief = note.held == 0 && note.brief;
            planned.soundStart = start;
            planned.soundEnd = end;
            staff.notes.push_back(planned);
        }
        return staff;
    }

    // Besides the notes, the clip gets one gate window per note or chord, from 4 ms before it
    // starts to HAND_RELEASE_SECONDS after it ends. A note from 1.0 to 1.5 s gives 0.996 to 1.75
    // s.
    ClipRecipe HandClip(const Block& block, bool left, const std::string& name, double seconds) const
    {
        ClipRecipe clip;
        clip.name = name;
        clip.seconds = seconds;
        const int channel = left ? LEFT_CHANNEL : RIGHT_CHANNEL;
        const PartRole role = left ? PartRole::Left : PartRole::Right;
        AddChannel(clip, channel, role);
        AddMelody(clip, left ? block.left : block.right, role, channel);
        for (const ClipNote& note : clip.notes)
        {
            const std::pair<double, double> open{note.start - 0.004,
                                                 note.end + Arranger::HAND_RELEASE_SECONDS};
            // Exact comparison works here, since the pitches of a chord share one computed start.
            // Their windows become one that lasts to the latest end; windows of successive notes
            // may overlap and stay separate.
            if (!clip.gate.empty() && clip.gate.back().first == open.first)
            {
                clip.gate.back().second = std::max(clip.gate.back().second, open.second);
            }
            else
            {
                clip.gate.push_back(open);
            }
        }
        return clip;
    }

    void CheckStaff(const PlannedStaff& staff, const Block& block, bool left) const
    {
        const std::string side = left ? "left" : "right";
        const double bps = 1.0 / spb;
        const double verseBeats = block.bars * score.meter;
        // Leaves at least half a beat free, and more at fast tempos, where half of the widest
        // matching window takes more beats: at 2 beats per second both are 0.5, at 3 the window
        // asks for 0.75.
        const double safeEnd = verseBeats - std::max(0.5, bps * Arranger::MAX_FOCUS_SECONDS * 0.5);
        const auto& notes = left ? block.left : block.right;
        if (staff.notes.size() > static_cast<std::size_t>(Arranger::MAX_NOTES_PER_STAFF))
        {
            Fail("the " + side + " hand of verse '" + block.name + "' has " +
                     std::to_string(staff.notes.size()) + " notes; a staff holds at most " +
                     std::to_string(Arranger::MAX_NOTES_PER_STAFF),
                 block.line);
        }
        for (std::size_t i = 0; i < staff.notes.size(); ++i)
        {
            const PlannedNote& note = staff.notes[i];
            // The position already includes LEAD_BEATS. In a verse of 16 beats at 2 beats per
            // second the limit is 15.5, so a short note on beat 15 (15.125) passes and one on 15.5
            // does not.
            if (note.position + note.duration >= safeEnd)
            {
                Fail("the " + side + " note ends too near the end of verse '" + block.name +
                         "'; leave the last half beat free",
                     notes[i].line);
            }
            if (i > 0)
            {
                const PlannedNote& previous = staff.notes[i - 1];
                // Measured from the end of the previous note; a short note has no duration, so it
                // counts from its start. At 0.5 s per beat, short notes a quarter of a beat apart
                // leave 0.125 s and are refused, while half a beat leaves 0.25 s.
                const double rest = (note.position - previous.position - previous.duration) * spb;
                if (rest < Arranger::MIN_NOTE_SPACING_SECONDS - 1e-9)
                {
                    Fail("the " + side + " note follows the previous one after " + Seconds(rest) +
                             "; a hand needs at least " + Seconds(Arranger::MIN_NOTE_SPACING_SECONDS),
                         notes[i].line);
                }
            }
        }
    }

    // Plans one section, and renders its pre block and verses unless an earlier section already
    // did. The planned section is added at the end, keeping the plan's sections in step with the
    // score's, which CheckTimeline indexes together.
    void ArrangeSection(const Section& section)
    {
        PlannedSection planned;
        planned.name = section.name;
        // A section without a turn of its own takes the score's.
        planned.turn = section.turn > 0 ? section.turn : score.turn;
        // Points into the score, so the score has to stay alive and unchanged as long as the plan
        // is in use.
        planned.palette = &score.palettes.at(section.palette);
        planned.diamondSeconds = section.diamondSeconds;
        const Block& pre = score.GetBlock(section.pre);
        const std::string preName = "pre_" + pre.name;
        planned.preTrack = Track(preName);
        // The part's length leaves out the overlap, because the timeline adds up lengths; only the
        // clip runs longer.
        planned.preSeconds = pre.bars * score.meter * spb;
        // Sections with the same pre block share one track, so a second clip of that name must not
        // be added.
        if (!renderedBlocks.contains(preName))
        {
            plan.clips.push_back(BackClip(pre, preName, planned.preSeconds + Arranger::OVERLAP_SECONDS));
            renderedBlocks[preName] = planned.turn;
        }
        for (const std::string& verseName : section.verses)
        {
            // Added before the check for a known verse, so a repeat stays in the playing order
            // although it is not arranged again.
            planned.verses.push_back(verseName);
            const auto known = plan.verses.find(verseName);
            if (known != plan.verses.end())
            {
                // A verse has one chart, whose cycle is the turn it was first planned with, so it
                // cannot serve a section with another turn.
                if (known->second.left.beatsPerCycle != planned.turn)
                {
                    Fail("verse '" + verseName + "' is played in sections with different turns",
                         section.line);
                }
                continue;
            }
            const Block& block = score.GetBlock(verseName);
            PlannedVerse verse;
            verse.name = verseName;
            verse.seconds = block.bars * score.meter * spb;
            // Time from the track's start to its first beat: 0.0625 s at 0.5 s per beat.
            verse.timeShift = Arranger::LEAD_BEATS * spb;
            verse.backTrack = Track(verseName + "_back");
            verse.left = Staff(block, true, planned.turn, section.flipDirections, Track(verseName + "_left"));
            verse.right =
                Staff(block, false, planned.turn, section.flipDirections, Track(verseName + "_right"));
            // Checked before any clip of the verse is added, so a faulty hand stops the work with
            // the line of its note.
            CheckStaff(verse.left, block, true);
            CheckStaff(verse.right, block, false);
            const double clipSeconds = verse.seconds + Arranger::OVERLAP_SECONDS;
            plan.clips.push_back(BackClip(block, verseName + "_back", clipSeconds));
            plan.clips.push_back(HandClip(block, true, verseName + "_left", clipSeconds));
            plan.clips.push_back(HandClip(block, false, verseName + "_right", clipSeconds));
            plan.verses[verseName] = std::move(verse);
        }
        plan.sections.push_back(std::move(planned));
    }

    void ArrangePost()
    {
        const Block& post = score.GetBlock(score.post);
        plan.postTrack = Track("post");
        // The ring time counts as part of the post track, so it also enters the level's length and
        // the check against the last staves.
        plan.postSeconds = post.bars * score.meter * spb + post.ringSeconds;
        ClipRecipe clip = BackClip(post, "post", plan.postSeconds + Arranger::OVERLAP_SECONDS);
        // A short track spends at most half its length fading: 0.8 s gives a fade of 0.4 s instead
        // of 0.6 s.
        clip.fadeOutSeconds = std::min(POST_FADE_SECONDS, plan.postSeconds / 2);
        plan.clips.push_back(std::move(clip));
    }

    // Starts from the looping back track and adds the hands, which BackClip leaves out of a verse,
    // since nobody plays them in the demo.
    void ArrangeDemo()
    {
        const Block& block = score.GetBlock(score.demo);
        plan.demoTrack = Track("demo");
        plan.demoSeconds = block.bars * score.meter * spb;
        ClipRecipe clip = LoopClip(block, "demo");
        AddChannel(clip, LEFT_CHANNEL, PartRole::Left);
        AddChannel(clip, RIGHT_CHANNEL, PartRole::Right);
        AddMelody(clip, block.left, PartRole::Left, LEFT_CHANNEL);
        AddMelody(clip, block.right, PartRole::Right, RIGHT_CHANNEL);
        plan.clips.push_back(std::move(clip));
    }

    void ArrangeEffects()
    {
        for (ClipRecipe& clip : SoundEffects::Create(score))
        {
            plan.clips.push_back(std::move(clip));
        }
        // The tracks are matched to the plan's effects by position, so the order matters.
        plan.effects = {Track(SoundEffects::NOTE_LEFT_FAIL), Track(SoundEffects::NOTE_RIGHT_FAIL),
                        Track(SoundEffects::WIN_BACK),       Track(SoundEffects::LOSS_BACK),
                        Track(SoundEffects::REWARD_GAIN),    Track(SoundEffects::DIAMOND_APPEARANCE),
                        Track(SoundEffects::DIAMOND_COLLECT)};
    }

    // A block's back track as the menu loops it: it starts again OVERLAP_SECONDS before its end, like
    // any back track, so the clip is one pass of the block and the overlap.
    ClipRecipe LoopClip(const Block& block, const std::string& name) const
    {
        ClipRecipe clip = BackClip(block, name, block.bars * score.meter * spb + Arranger::OVERLAP_SECONDS);
        clip.loop = true;
        clip.loopOverlapSeconds = Arranger::OVERLAP_SECONDS;
        // A fade would be heard as a dip at every pass of the loop.
        clip.fadeOutSeconds = 0;
        return clip;
    }

    // The parts must be long enough for the staves of the next part to come in and the previous
    // part's staves to leave, whatever the game's staff tuning is.
    void CheckTimeline() const
    {
        const double bps = 1.0 / spb;
        for (std::size_t s = 0; s < plan.sections.size(); ++s)
        {
            const PlannedSection& section = plan.sections[s];
            const Section& source = score.sections[s];
            // Dividing by beats per second turns the staves' cycle into seconds: a turn of 8 beats
            // at 2 per second takes 4 s, and the pre track must last longer than that.
            const double cycleSeconds = section.turn / bps;
            if (section.preSeconds <= cycleSeconds * Arranger::MAX_APPEARANCE_RATIO)
            {
                Fail("the pre track of section '" + section.name + "' lasts " + Seconds(section.preSeconds) +
                         "; it has to be longer than one turn of its staves (" + Seconds(cycleSeconds) + ")",
                     source.line);
            }
            // The staves that leave during a section's first verse may belong to the section
            // before and turn more slowly. The first section has none before it and uses its own
            // turn.
            const int previousTurn = s > 0 ? plan.sections[s - 1].turn : section.turn;
            for (const std::string& name : section.verses)
            {
                const PlannedVerse& verse = plan.verses.at(name);
                // Room for the next staves to appear and the old ones to go: with both turns at 8
                // beats and 2 beats per second, 4 + 2 = 6 s. After a section with a turn of 16 it
                // is 4 + 4 = 8 s, asked of every verse in the section.
                const double needed =
                    cycleSeconds * Arranger::MAX_APPEARANCE_RATIO +
                    std::max(section.turn, previousTurn) / bps * Arranger::MAX_DISAPPEARANCE_RATIO;
                if (verse.seconds <= needed)
                {
                    Fail("verse '" + name + "' lasts " + Seconds(verse.seconds) + "; in section '" +
                             section.name + "' a verse has to last longer than " + Seconds(needed),
                         score.GetBlock(name).line);
                }
            }
        }
        // Only the leaving staves need room here, as nothing follows the post track. The score
        // must have at least one section for back() to be valid.
        const double lastCycle = plan.sections.back().turn / bps;
        if (plan.postSeconds <= lastCycle * Arranger::MAX_DISAPPEARANCE_RATIO)
        {
            Fail("the post track has to last longer than half a turn (" +
                     Seconds(lastCycle * Arranger::MAX_DISAPPEARANCE_RATIO) + ")",
                 score.GetBlock(score.post).line);
        }
    }

    const Score& score;
    std::string base;
    double spb;
    LevelPlan plan;
    std::map<std::string, int> renderedBlocks;
};

} // namespace

// The returned plan points to palettes inside the score, so the caller must keep the score for as
// long as it uses the plan.
LevelPlan Arranger::Arrange(const Score& score, const std::string& resourceBase)
{
    return LevelArranger(score, resourceBase).Arrange();
}

// Builds just the one clip, without a plan or the timeline checks. No resource folder is needed,
// since the recipe carries a name and no track path.
ClipRecipe Arranger::ArrangeTheme(const Score& score, const std::string& name)
{
    return LevelArranger(score, "").ArrangeTheme(name);
}

// Adds the parts without their overlaps, because each next part starts under the previous one's
// tail. Every play of a verse counts; the demo does not.
double LevelPlan::LengthSeconds() const
{
    double length = postSeconds;
    for (const PlannedSection& section : sections)
    {
        length += section.preSeconds;
        for (const std::string& name : section.verses)
        {
            length += verses.at(name).seconds;
        }
    }
    return length;
}

// Counts what a player meets in a whole run: a verse with 40 notes that is played twice adds 80.
int LevelPlan::NotesCount() const
{
    int count = 0;
    for (const PlannedSection& section : sections)
    {
        for (const std::string& name : section.verses)
        {
            count += verses.at(name).NotesCount();
        }
    }
    return count;
}

// Held notes of both hands, per play; a held chord is one planned note and counts once.
int LevelPlan::LongNotesCount() const
{
    int count = 0;
    for (const PlannedSection& section : sections)
    {
        for (const std::string& name : section.verses)
        {
            const PlannedVerse& verse = verses.at(name);
            for (const PlannedStaff* staff : {&verse.left, &verse.right})
            {
                count += static_cast<int>(std::count_if(staff->notes.begin(), staff->notes.end(),
                                                        [](const PlannedNote& n) { return n.duration > 0; }));
            }
        }
    }
    return count;
}

// Counted per play over both hands, like the long notes; a note that is both held and inverted is
// in both counts.
int LevelPlan::InvertedNotesCount() const
{
    int count = 0;
    for (const PlannedSection& section : sections)
    {
        for (const std::string& name : section.verses)
        {
            const PlannedVerse& verse = verses.at(name);
            for (const PlannedStaff* staff : {&verse.left, &verse.right})
            {
                count += static_cast<int>(std::count_if(staff->notes.begin(), staff->notes.end(),
                                                        [](const PlannedNote& n) { return n.inverted; }));
            }
        }
    }
    return count;
}

} // namespace Korvale::Tavrine::Tools::LevelGen

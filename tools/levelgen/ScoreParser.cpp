/*
 * Turns the text of a level or a theme into a Score, or throws a ScoreError at the first fault.
 * Reader cuts the text into lines of words, then walks them once with a cursor that its methods
 * share: a top-level word picks the method that reads it, and that method consumes its own lines
 * up to 'end'. Last, Finish checks what only the whole score can tell. Order matters in the
 * source: grooves and patterns must stand above the blocks that name them, and the meter above all
 * music, while sections may name blocks and palettes that come later.
 */
#include "tools/levelgen/ScoreParser.h"

#include "tools/levelgen/MusicNotation.h"
#include "tools/levelgen/ScoreError.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// Half a beat: the shortest hold the game accepts as a long note.
constexpr double LONG_NOTE_MIN_BEATS = 0.5;

// Any run of white space separates words, and the carriage return of a Windows line end goes with
// it. A blank line gives no words, which NextLine relies on to skip it.
std::vector<std::string> SplitWords(const std::string& line)
{
    std::vector<std::string> words;
    std::istringstream stream(line);
    std::string word;
    while (stream >> word)
    {
        words.push_back(word);
    }
    return words;
}

// One step of a bar-divided line: a symbol and where it lies.
struct Step
{
    // In beats from the start of the source line's music; ReadBlock shifts it when a part goes on
    // over several lines.
    double beat;
    double length;
    // One character in grooves and patterns, a whole word such as "C4+E4" in a line of notes.
    std::string symbol;
};

// A comment runs from a '#' that opens the line, or that stands alone after a space, to the end of
// the line; a '#' inside a word is a sharp or a colour.
std::size_t CommentStart(const std::string& line)
{
    // At the start of a line the '#' needs no space after it, so "#kick x..." is a comment too.
    const auto first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] == '#')
    {
        return first;
    }
    // Starts at 1 because the character before is looked at. In "left | C#4 # sharp" the first '#'
    // stays and the second, with a space on both sides, opens the comment.
    for (std::size_t i = 1; i < line.size(); ++i)
    {
        const bool afterSpace = line[i - 1] == ' ' || line[i - 1] == '\t';
        const bool beforeSpace = i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t';
        if (line[i] == '#' && afterSpace && beforeSpace)
        {
            return i;
        }
    }
    // The full length, so that cutting the line here leaves it whole.
    return line.size();
}

// What a score describes: a level, or a theme played outside the levels.
enum class ScoreKind
{
    // Needs both hands' parts, sections, a post track and a demo verse.
    Level,
    // Needs one music block to loop, and parts for the hands only where a block writes for them.
    Theme,
};

// The top-level words that only one kind of score has.
bool IsLevelWord(const std::string& keyword)
{
    // A top-level word in neither this list nor the theme's is allowed in both kinds. A new word
    // that suits one kind only belongs in one of the lists as well as in ReadTopLevel.
    return keyword == "turn" || keyword == "verse" || keyword == "pre" || keyword == "post" ||
           keyword == "section" || keyword == "palette" || keyword == "demo";
}

bool IsThemeWord(const std::string& keyword)
{
    return keyword == "music" || keyword == "theme";
}

// Reads one score and is then spent: Read moves the score out and leaves the cursor at the end, so
// each parse makes its own Reader.
class Reader
{
public:
    // Blank and comment lines are kept as empty lists, so that an index into the lines plus one is
    // still the line number in the source.
    Reader(const std::string& text, std::string fileName, ScoreKind kind)
        : file(std::move(fileName))
        , kind(kind)
    {
        std::istringstream stream(text);
        std::string line;
        while (std::getline(stream, line))
        {
            // Comments are cut before the split, because telling a comment from a sharp or a
            // colour takes the spaces around the '#'.
            line.resize(CommentStart(line));
            lines.push_back(SplitWords(line));
        }
    }

    Score Read()
    {
        score.file = file;
        // Methods that read a body stop on its 'end', so this loop only meets top-level lines.
        while (NextLine())
        {
            ReadTopLevel();
        }
        Finish();
        // A member is not moved by a plain return; without the move the whole score would be
        // copied.
        return std::move(score);
    }

private:
    [[noreturn]] void Fail(const std::string& message, int line = -1) const
    {
        throw ScoreError(file, line < 0 ? current + 1 : line, message);
    }

    // Moves the cursor to the next line that has words, so a caller may read words[0] unchecked
    // after true. After false the cursor is past the last line and Words must not be called; that
    // is why a missing 'end' is reported with a line the caller kept.
    bool NextLine()
    {
        while (++current < static_cast<int>(lines.size()))
        {
            if (!lines[static_cast<std::size_t>(current)].empty())
            {
                return true;
            }
        }
        return false;
    }

    // The lines do not change after construction, so a reference taken from here still shows its
    // own line once the cursor has moved on.
    const std::vector<std::string>& Words() const { return lines[static_cast<std::size_t>(current)]; }

    // Reads a whole word as a number: "4x" fails because characters are left over. The limits
    // themselves are allowed values.
    double Number(const std::string& word, double min, double max) const
    {
        double value = 0;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
        if (error != std::errc() || end != word.data() + word.size())
        {
            // Fractions such as 1/4 are welcome where a number of beats is asked for.
            const auto slash = word.find('/');
            if (slash != std::string::npos)
            {
                // 3/4 gives 0.75. Both sides are read by this method again, and 3/0 fails because
                // the part after the slash must be at least 1e-9.
                return Number(word.substr(0, slash), -1e9, 1e9) / Number(word.substr(slash + 1), 1e-9, 1e9);
            }
            Fail("'" + word + "' is not a number");
        }
        if (value < min || value > max)
        {
            std::ostringstream message;
            message << "'" << word << "' is outside " << min << ".." << max;
            Fail(message.str());
        }
        return value;
    }

    // Goes through Number, so "4.0" and "8/2" are 4 as well, while "2.5" is refused.
    int Integer(const std::string& word, int min, int max) const
    {
        const double value = Number(word, min, max);
        if (value != std::floor(value))
        {
            Fail("'" + word + "' is not a whole number");
        }
        return static_cast<int>(value);
    }

    // The count includes the keyword itself, which the message leaves out: "tempo 96" is two words
    // and takes one value.
    void ExpectWords(std::size_t count) const
    {
        if (Words().size() != count)
        {
            Fail("'" + Words()[0] + "' takes " + std::to_string(count - 1) + " value(s)");
        }
    }

    void ReadTopLevel()
    {
        const auto& words = Words();
        const std::string& keyword = words[0];
        // Both checks come before the choice below, because ReadBlock would take 'music' in a
        // level, or 'verse' in a theme, without complaint.
        if (kind == ScoreKind::Theme && IsLevelWord(keyword))
        {
            Fail("'" + keyword + "' belongs in a level; a theme is music blocks and the one it loops");
        }
        if (kind == ScoreKind::Level && IsThemeWord(keyword))
        {
            Fail("'" + keyword + "' belongs in a theme, not in a level");
        }
        if (keyword == "tempo")
        {
            ExpectWords(2);
            score.tempo = Number(words[1], 40, 240);
        }
        else if (keyword == "turn")
        {
            ExpectWords(2);
            score.turn = Integer(words[1], 5, 64);
        }
        else if (keyword == "meter")
        {
            ExpectWords(2);
            // Beats in a bar. Steps and chords are placed with it as soon as they are read, so
            // music above this line has been laid out with the default of 4.
            score.meter = Integer(words[1], 2, 12);
        }
        else if (keyword == "swing")
        {
            ExpectWords(2);
            score.swing = Number(words[1], 0.5, 0.75);
        }
        else if (keyword == "key")
        {
            ExpectWords(3);
            const auto root = MusicNotation::ParsePitchClass(words[1]);
            if (!root || (words[2] != "major" && words[2] != "minor"))
            {
                Fail("a key is a note letter and 'major' or 'minor'");
            }
            score.keyRoot = *root;
            score.keyMinor = words[2] == "minor";
        }
        else if (keyword == "part")
        {
            ReadPart();
        }
        else if (keyword == "groove")
        {
            ReadGroove();
        }
        else if (keyword == "pattern")
        {
            ReadPattern();
        }
        else if (keyword == "verse" || keyword == "pre" || keyword == "post" || keyword == "music")
        {
            ReadBlock();
        }
        else if (keyword == "theme")
        {
            ExpectWords(2);
            // Only kept here, since the block may be defined further down; FinishTheme looks it up
            // and uses the line to report a wrong name.
            score.theme = words[1];
            themeLine = current + 1;
        }
        else if (keyword == "section")
        {
            ReadSection();
        }
        else if (keyword == "palette")
        {
            ReadPalette();
        }
        else if (keyword == "demo")
        {
            ExpectWords(2);
            // The verse may still follow, so Finish looks it up and reports a wrong name at the
            // line kept here.
            score.demo = words[1];
            demoLine = current + 1;
        }
        else
        {
            Fail("unknown word '" + keyword + "'");
        }
    }

    void ReadPart()
    {
        const auto& words = Words();
        static const std::map<std::string, PartRole> ROLES{
            {"left", PartRole::Left},       {"right", PartRole::Right}, {"bass", PartRole::Bass},
            {"harmony", PartRole::Harmony}, {"lead", PartRole::Lead},   {"drums", PartRole::Drums},
        };
        // The keyword, the role and pairs of words always make an even number, so an odd count
        // means a setting without its value. The size is tested first because words[1] may not
        // exist.
        if (words.size() < 2 || !ROLES.contains(words[1]) || words.size() % 2 != 0)
        {
            Fail("a part is 'part ROLE' (left, right, bass, harmony, lead, drums) and pairs of setting "
                 "and value");
        }
        const PartRole role = ROLES.at(words[1]);
        PartSound sound;
        // Set before the settings are read, so that a 'bank' on the line still wins.
        sound.bank = role == PartRole::Drums ? 128 : 0;
        for (std::size_t i = 2; i + 1 < words.size(); i += 2)
        {
            const std::string& name = words[i];
            const std::string& value = words[i + 1];
            if (name == "program")
            {
                sound.program = Integer(value, 0, 127);
            }
            else if (name == "bank")
            {
                sound.bank = Integer(value, 0, 128);
            }
            else if (name == "volume")
            {
                sound.volume = Integer(value, 0, 127);
            }
            else if (name == "pan")
            {
                sound.pan = Integer(value, 0, 127);
            }
            else if (name == "reverb")
            {
                sound.reverb = Integer(value, 0, 127);
            }
            else if (name == "chorus")
            {
                sound.chorus = Integer(value, 0, 127);
            }
            else if (name == "velocity")
            {
                // Starts at 1, because MIDI takes a note-on of velocity 0 for a note-off.
                sound.velocity = Integer(value, 1, 127);
            }
            else if (name == "ring")
            {
                sound.ring = Number(value, 0.1, 16);
            }
            else if (name == "transpose")
            {
                sound.transpose = Integer(value, -36, 36);
            }
            else
            {
                Fail("unknown part setting '" + name + "'");
            }
        }
        // A second line for the same role replaces the first completely: what it does not set goes
        // back to the default, not to the earlier line's value.
        score.parts[role] = sound;
    }

    // Splits the steps of a line into bars at '|' and divides each bar evenly among its steps. With
    // singleChars every character is a step; otherwise steps are the words between spaces.
    std::vector<Step> ReadSteps(const std::vector<std::string>& words, std::size_t first, int bars,
                                bool singleChars, bool explicitBars) const
    {
        // Each '|' opens a new bar, so "| C4 D4 | E4 |" gives an empty bar, two filled ones and
        // another empty one. The empty ones are erased below, which lets a line start and end with
        // '|'. A silent bar therefore has to be written with a '.'.
        std::vector<std::vector<std::string>> barSteps(1);
        bool sawBar = false;
        for (std::size_t i = first; i < words.size(); ++i)
        {
            const std::string& word = words[i];
            std::string pending;
            // Ends the word gathered so far, so that "D4|E4" without spaces is still two steps in
            // two bars.
            auto flush = [&]()
            {
                if (!pending.empty())
                {
                    barSteps.back().push_back(pending);
                    pending.clear();
                }
            };
            for (char c : word)
            {
                if (c == '|')
                {
                    flush();
                    sawBar = true;
                    barSteps.emplace_back();
                }
                else if (singleChars)
                {
                    // Spaces between the words make no difference here: "x.x. x.x." is eight
                    // steps.
                    barSteps.back().emplace_back(1, c);
                }
                else
                {
                    pending += c;
                }
            }
            flush();
        }
        std::erase_if(barSteps, [](const auto& bar) { return bar.empty(); });
        // Asked of melodic lines only; grooves and patterns may leave the bar lines out.
        if (explicitBars && !sawBar && !words.empty() && first < words.size())
        {
            Fail("a line of notes marks its bars with '|'");
        }
        if (!sawBar && barSteps.size() == 1 && bars > 1)
        {
            // Without bar lines the steps spread evenly over all the bars.
            const auto& steps = barSteps[0];
            if (steps.size() % static_cast<std::size_t>(bars) != 0)
            {
                Fail(std::to_string(steps.size()) + " steps do not divide into " + std::to_string(bars) +
                     " bars");
            }
            const std::size_t perBar = steps.size() / static_cast<std::size_t>(bars);
            barSteps.clear();
            for (std::size_t b = 0; b < static_cast<std::size_t>(bars); ++b)
            {
                barSteps.emplace_back(steps.begin() + static_cast<std::ptrdiff_t>(b * perBar),
                                      steps.begin() + static_cast<std::ptrdiff_t>((b + 1) * perBar));
            }
        }
        std::vector<Step> steps;
        for (std::size_t b = 0; b < barSteps.size(); ++b)
        {
            // Each bar is divided on its own: at meter 4 a bar of eight steps has steps of 0.5
            // beats and the next, with three, steps of 4/3. No bar is empty after the erase above,
            // so this never divides by zero.
            const double length = static_cast<double>(score.meter) / static_cast<double>(barSteps[b].size());
            for (std::size_t s = 0; s < barSteps[b].size(); ++s)
            {
                // Each beat is worked out from its bar's start, so rounding does not add up along
                // the line: step 5 (from 0) of bar 1 (from 0), with steps of 0.5, lies at 4 + 2.5
                // = 6.5.
                steps.push_back({static_cast<double>(b * static_cast<std::size_t>(score.meter)) +
                                     static_cast<double>(s) * length,
                                 length, barSteps[b][s]});
            }
        }
        return steps;
    }

    // Takes the end of the last step as the length of the line. It rounds because steps such as
    // 4/3 beats may end a hair beside the bar line. No steps count as 0 bars, which never equals
    // the number a groove or pattern asks for.
    int CountBars(const std::vector<Step>& steps) const
    {
        if (steps.empty())
        {
            return 0;
        }
        return static_cast<int>(std::lround((steps.back().beat + steps.back().length) / score.meter));
    }

    void ReadGroove()
    {
        const auto& header = Words();
        if (header.size() < 2 || header.size() > 3)
        {
            Fail("a groove is 'groove NAME [BARS]'");
        }
        // Built aside and stored only once its 'end' is read and its name is known to be new.
        Groove groove;
        groove.name = header[1];
        groove.bars = header.size() == 3 ? Integer(header[2], 1, 16) : 1;
        const int start = current + 1;
        while (true)
        {
            if (!NextLine())
            {
                Fail("groove '" + groove.name + "' has no 'end'", start - 1);
            }
            const auto& words = Words();
            if (words[0] == "end")
            {
                break;
            }
            const auto key = MusicNotation::ParseDrum(words[0]);
            if (!key)
            {
                Fail("unknown drum '" + words[0] + "'");
            }
            // Each row is divided on its own, so a hat in sixteenths can stand over a kick in
            // quarters.
            const auto steps = ReadSteps(words, 1, groove.bars, true, false);
            // ReadSteps goes by the bar lines where there are any and does not compare them with
            // the number asked for, so it is done here.
            if (CountBars(steps) != groove.bars)
            {
                Fail("the row holds " + std::to_string(CountBars(steps)) + " bars, the groove " +
                     std::to_string(groove.bars));
            }
            for (const Step& step : steps)
            {
                const char c = step.symbol[0];
                if (c == '.')
                {
                    continue;
                }
                // MIDI velocities; -1 marks a character that is no step.
                const int velocity = c == 'x' ? 96 : c == 'X' ? 122 : c == 'o' ? 58 : -1;
                if (velocity < 0)
                {
                    Fail(std::string("a drum step is x, X (accent), o (soft) or '.', not '") + c + "'");
                }
                // Hits are added row by row, so the list is in order of time within a drum but not
                // over the whole groove.
                groove.hits.push_back({step.beat, *key, velocity});
            }
        }
        if (score.grooves.contains(groove.name))
        {
            Fail("groove '" + groove.name + "' is defined twice");
        }
        // The name is read as the key before the assignment moves the groove's contents away.
        score.grooves[groove.name] = std::move(groove);
    }

    void ReadPattern()
    {
        const auto& words = Words();
        if (words.size() < 3)
        {
            Fail("a pattern is 'pattern NAME [BARS] STEPS'");
        }
        Pattern pattern;
        pattern.name = words[1];
        std::size_t first = 2;
        double barsValue = 0;
        // Digits are steps too, so a number in third place is the bar count only when more words
        // follow it: in "pattern walk 1358" it is the steps, in "pattern walk 2 R-5-|R-5-" it is
        // two bars. Steps that begin with a separate word of digits therefore need a bar count in
        // front.
        const auto [end, error] =
            std::from_chars(words[2].data(), words[2].data() + words[2].size(), barsValue);
        if (error == std::errc() && end == words[2].data() + words[2].size() && words.size() > 3)
        {
            pattern.bars = Integer(words[2], 1, 16);
            first = 3;
        }
        const auto steps = ReadSteps(words, first, pattern.bars, true, false);
        if (CountBars(steps) != pattern.bars)
        {
            Fail("the pattern holds " + std::to_string(CountBars(steps)) + " bars, not " +
                 std::to_string(pattern.bars));
        }
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            const char c = steps[i].symbol[0];
            // Neither makes a step of its own. A '-' is counted into the symbol before it by the
            // loop below; after a '.' it has nothing to lengthen and stays silent, where a line of
            // notes would fail.
            if (c == '.' || c == '-')
            {
                continue;
            }
            if (std::string_view("R3578bx12345").find(c) == std::string_view::npos)
            {
                Fail(std::string("a pattern step is R, 3, 5, 7, 8, b, x, 1-5, '-' (hold) or '.', not '") + c +
                     "'");
            }
            double length = steps[i].length;
            // In "R---5---" at meter 4 each step is 0.5 beats, so R and 5 last 2 beats each. The
            // steps are one flat list, so a hold runs on over a bar line, but not from the
            // pattern's end to its start.
            for (std::size_t j = i + 1; j < steps.size() && steps[j].symbol == "-"; ++j)
            {
                length += steps[j].length;
            }
            pattern.steps.push_back({steps[i].beat, length, c});
        }
        if (score.patterns.contains(pattern.name))
        {
            Fail("pattern '" + pattern.name + "' is defined twice");
        }
        score.patterns[pattern.name] = std::move(pattern);
    }

    // One line of chords covers the whole block, repeated as often as it fits. Unlike a line of
    // notes, it always starts from the block's first beat and does not continue an earlier one.
    void ReadChords(Block& block, const std::vector<std::string>& words)
    {
        std::vector<std::vector<std::string>> bars(1);
        for (std::size_t i = 1; i < words.size(); ++i)
        {
            std::string pending;
            for (char c : words[i])
            {
                if (c == '|')
                {
                    if (!pending.empty())
                    {
                        bars.back().push_back(pending);
                        pending.clear();
                    }
                    bars.emplace_back();
                }
                else
                {
                    pending += c;
                }
            }
            if (!pending.empty())
            {
                bars.back().push_back(pending);
            }
        }
        // As with steps, the bar lines at either end leave empty bars, which do not count.
        std::erase_if(bars, [](const auto& bar) { return bar.empty(); });
        // Four bars of chords play twice in a block of eight; three would not come out even, nor
        // would sixteen. The empty case is tested first because it would divide by zero.
        if (bars.empty() || block.bars % static_cast<int>(bars.size()) != 0)
        {
            Fail("the chords hold " + std::to_string(bars.size()) +
                 " bars, which do not repeat evenly over " + std::to_string(block.bars));
        }
        for (int repeat = 0; repeat < block.bars / static_cast<int>(bars.size()); ++repeat)
        {
            for (std::size_t b = 0; b < bars.size(); ++b)
            {
                // In the second round of four bars at meter 4, the third bar starts at (1 * 4 + 2)
                // * 4 = beat 24.
                const double barStart = static_cast<double>(
                    (repeat * static_cast<int>(bars.size()) + static_cast<int>(b)) * score.meter);
                const double even = static_cast<double>(score.meter) / static_cast<double>(bars[b].size());
                double beat = barStart;
                for (const std::string& symbol : bars[b])
                {
                    std::string name = symbol;
                    double length = even;
                    // "C:3 G:1" gives the lengths in beats. A chord without one still gets the
                    // even share of the bar, so "C:3 G" at meter 4 makes 3 + 2 beats and fails
                    // below.
                    if (const auto colon = symbol.find(':'); colon != std::string::npos)
                    {
                        name = symbol.substr(0, colon);
                        length = Number(symbol.substr(colon + 1), 0.25, score.meter);
                    }
                    const auto chord = MusicNotation::ParseChord(name);
                    if (!chord)
                    {
                        Fail("unknown chord '" + name + "'");
                    }
                    block.chords.push_back({beat, length, *chord});
                    beat += length;
                }
                // The tolerance is for lengths such as 4/3, whose sum may miss the bar by a
                // rounding error.
                if (std::abs(beat - barStart - score.meter) > 1e-9)
                {
                    Fail("the chords of bar " + std::to_string(b + 1) + " do not fill the bar");
                }
            }
        }
    }

    // Makes a note from a step, taking its line from the cursor, which ReadMelody has put on the
    // step's own line.
    MelodyNote MakeNote(const Step& step) const
    {
        MelodyNote note;
        note.beat = step.beat;
        // For now the length of its own step; ReadMelody adds the holds, and FinishMelody turns it
        // to 0 if there were none.
        note.held = step.length;
        note.line = current + 1;
        std::string symbol = step.symbol;
        // The marks may come in either order before the first pitch, and they apply to the whole
        // chord.
        while (!symbol.empty() && (symbol[0] == '!' || symbol[0] == '\''))
        {
            if (symbol[0] == '!')
            {
                note.inverted = true;
            }
            else
            {
                note.brief = false;
            }
            symbol.erase(0, 1);
        }
        std::size_t start = 0;
        // "C4+E4+G4" is read as three pitches of one note. An empty name, from a '+' at the end or
        // from marks without a pitch, is no pitch and fails.
        while (true)
        {
            const auto plus = symbol.find('+', start);
            const std::string name =
                symbol.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
            const auto pitch = MusicNotation::ParsePitch(name);
            if (!pitch)
            {
                Fail("'" + step.symbol + "' is not a note");
            }
            note.pitches.push_back(*pitch);
            if (plus == std::string::npos)
            {
                return note;
            }
            start = plus + 1;
        }
    }

    // Settles which notes are long once all holds are counted. The two lists run in parallel:
    // stepLengths[i] is the step that notes[i] was written on.
    void FinishMelody(std::vector<MelodyNote>& notes, const std::vector<double>& stepLengths, bool isHand)
    {
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            MelodyNote& note = notes[i];
            // Only a '-' makes a note longer than its step. A note alone in its bar fills all of
            // it and is still a short note.
            if (note.held <= stepLengths[i] + 1e-9)
            {
                note.held = 0;
            }
            else if (isHand && note.held < LONG_NOTE_MIN_BEATS - 1e-9)
            {
                // With sixteen steps in a bar of 4 beats, one '-' makes 0.25 + 0.25 = 0.5 and
                // passes; with 32 steps it makes 0.25 and fails. Lines that are only heard may
                // hold for any time.
                Fail("a held note lasts " + std::to_string(note.held) +
                         " beats; a long note holds half a beat "
                         "or more",
                     note.line);
            }
        }
    }

    void ReadBlock()
    {
        const auto& header = Words();
        Block block;
        // Kept because the cursor moves on through the body, while faults of the whole block
        // belong to its first line.
        block.line = current + 1;
        if (header[0] == "post")
        {
            if (header.size() != 2 && header.size() != 4)
            {
                Fail("the post track is 'post BARS [ring SECONDS]'");
            }
            block.kind = Block::Kind::Post;
            // A fixed name, so a second post track fails as defined twice, as does any other block
            // called "post".
            block.name = "post";
            block.bars = Integer(header[1], 1, 64);
            if (header.size() == 4)
            {
                if (header[2] != "ring")
                {
                    Fail("the post track is 'post BARS [ring SECONDS]'");
                }
                block.ringSeconds = Number(header[3], 0, 10);
            }
            score.post = block.name;
        }
        else
        {
            ExpectWords(3);
            block.kind = header[0] == "verse" ? Block::Kind::Verse
                         : header[0] == "pre" ? Block::Kind::Pre
                                              : Block::Kind::Music;
            block.name = header[1];
            block.bars = Integer(header[2], 1, 64);
        }
        const double blockBeats = block.bars * score.meter;
        // For each melodic part, its steps and the source line each came from. They become notes
        // only after 'end', because a hold or the gap to the next note may reach into the part's
        // next line.
        std::map<std::string, std::pair<std::vector<Step>, std::vector<int>>> lines;
        while (true)
        {
            if (!NextLine())
            {
                Fail("'" + block.name + "' has no 'end'", block.line);
            }
            const auto& words = Words();
            const std::string& keyword = words[0];
            if (keyword == "end")
            {
                break;
            }
            if (keyword == "chords")
            {
                ReadChords(block, words);
            }
            else if (keyword == "drums" || keyword == "bass" || keyword == "harmony")
            {
                ExpectWords(2);
                const std::string& name = words[1];
                // Looked up at once, so the groove or pattern has to be defined above the block.
                if (keyword == "drums" ? !score.grooves.contains(name) : !score.patterns.contains(name))
                {
                    Fail("no " + std::string(keyword == "drums" ? "groove" : "pattern") + " is called '" +
                         name + "'");
                }
                (keyword == "drums" ? block.groove : keyword == "bass" ? block.bass : block.harmony) = name;
            }
            else if (keyword == "fill")
            {
                ExpectWords(3);
                // Bars count from 1 in the source and from 0 in the block. A second fill for the
                // same bar replaces the first.
                const int bar = Integer(words[1], 1, block.bars);
                if (!score.grooves.contains(words[2]))
                {
                    Fail("no groove is called '" + words[2] + "'");
                }
                block.fills[bar - 1] = words[2];
            }
            else if (keyword == "left" || keyword == "right" || keyword == "lead")
            {
                auto& [steps, stepLines] = lines[keyword];
                // A further line of the same part goes on where the last one ended: after four
                // bars at meter 4 the next starts at beat 16.
                const double offset = steps.empty() ? 0 : steps.back().beat + steps.back().length;
                // The bar count of 1 asks for no spreading of steps; a line of notes is held to
                // its own bar lines, and the total is checked after 'end'.
                auto more = ReadSteps(words, 1, 1, false, true);
                for (auto& step : more)
                {
                    step.beat += offset;
                    steps.push_back(step);
                    stepLines.push_back(current + 1);
                }
            }
            else
            {
                Fail("unknown word '" + keyword + "' in '" + block.name + "'");
            }
        }
        if (block.chords.empty())
        {
            Fail("'" + block.name + "' has no chords", block.line);
        }
        for (auto& [role, entry] : lines)
        {
            auto& [steps, stepLines] = entry;
            const double beats = steps.back().beat + steps.back().length;
            // A part must fill its block exactly, with rests if need be: eight bars at meter 4 are
            // 32 beats. The fault is reported at the last line of that part.
            if (std::abs(beats - blockBeats) > 1e-9)
            {
                Fail("the " + role + " part holds " + std::to_string(CountBars(steps)) + " bars, '" +
                         block.name + "' " + std::to_string(block.bars),
                     stepLines.back());
            }
            // Only in a verse are the hands' notes the ones the player plays, so only there do the
            // rules for long notes hold. In other blocks the same lines are just music.
            const bool isHand = role != "lead" && block.kind == Block::Kind::Verse;
            auto& notes = role == "left" ? block.left : role == "right" ? block.right : block.lead;
            // ReadMelody moves the cursor to the lines of its steps. Without putting it back, the
            // top level would go on inside this block and stumble over its remaining lines.
            const int saved = current;
            ReadMelody(notes, steps, stepLines, blockBeats, isHand);
            current = saved;
        }
        // Blocks of all kinds share one set of names, so a verse and a pre track cannot be called
        // the same.
        if (score.blocks.contains(block.name))
        {
            Fail("'" + block.name + "' is defined twice", block.line);
        }
        score.blocks[block.name] = std::move(block);
    }

    // Turns the steps of a melodic line into notes with their holds; a hand's held note must be a long
    // note and leave a rest before the next one. A fault names the line its step is on.
    void ReadMelody(std::vector<MelodyNote>& notes, const std::vector<Step>& steps,
                    const std::vector<int>& stepLines, double blockBeats, bool isHand)
    {
        std::vector<double> noteStepLengths;
        // The note that a '-' would lengthen. It points into the vector, which may move its notes
        // when it grows, so it is taken anew after every push_back.
        MelodyNote* open = nullptr;
        bool held = false;
        for (std::size_t i = 0; i < steps.size(); ++i)
        {
            // Fail and MakeNote read the line from the cursor, which has long passed this step.
            current = stepLines[i] - 1;
            const Step& step = steps[i];
            if (step.symbol == ".")
            {
                // A rest ends the note, so a '-' after it has nothing to hold and fails.
                open = nullptr;
                continue;
            }
            if (step.symbol == "-")
            {
                if (!open)
                {
                    Fail("'-' holds a note, but no note sounds here");
                }
                open->held += step.length;
                held = true;
                continue;
            }
            // For a hand, "C4 - . D4" passes and "C4 - D4" fails; a short note may be followed at
            // once.
            if (isHand && open && held)
            {
                // The bar is counted from 1: beat 9 at meter 4 is in bar 9 / 4 + 1 = 3.
                Fail("a held note needs a rest before the next note (bar " +
                     std::to_string(static_cast<int>(step.beat / score.meter) + 1) + ")");
            }
            notes.push_back(MakeNote(step));
            noteStepLengths.push_back(step.length);
            open = &notes.back();
            held = false;
        }
        for (std::size_t i = 0; i < notes.size(); ++i)
        {
            // Measured from start to start, rests and holds included; the last note's gap runs to
            // the end of the block.
            notes[i].gapToNext = (i + 1 < notes.size() ? notes[i + 1].beat : blockBeats) - notes[i].beat;
        }
        FinishMelody(notes, noteStepLengths, isHand);
    }

    Rgb Colour(const std::string& word) const
    {
        // The length is settled first, because the digits are read at fixed places up to the
        // seventh character.
        if (word.size() != 7 || word[0] != '#')
        {
            Fail("a colour is written #rrggbb, not '" + word + "'");
        }
        unsigned value = 0;
        // All six digits must be used up, so "#12g456" fails at the 'g'. Either case of letter is
        // taken.
        const auto [end, error] = std::from_chars(word.data() + 1, word.data() + 7, value, 16);
        if (error != std::errc() || end != word.data() + 7)
        {
            Fail("a colour is written #rrggbb, not '" + word + "'");
        }
        // Two digits to a channel, scaled to 0..1: #ff8000 gives 1, 128 / 255 = 0.502 and 0.
        return {static_cast<float>((value >> 16) & 0xFF) / 255.0f,
                static_cast<float>((value >> 8) & 0xFF) / 255.0f, static_cast<float>(value & 0xFF) / 255.0f};
    }

    void ReadPalette()
    {
        ExpectWords(2);
        Palette palette;
        palette.name = Words()[1];
        palette.line = current + 1;
        // Ties each word of the source to the field it fills. The pointers lead into the local
        // palette, so it must stay in place until the body is read.
        std::map<std::string, Rgb*> fields{
            {"background", &palette.background}, {"gradient", &palette.gradient}, {"planet", &palette.planet},
            {"outline", &palette.outline},       {"left", &palette.left},         {"right", &palette.right},
            {"accent", &palette.accent},
        };
        std::map<std::string, bool> seen;
        while (true)
        {
            if (!NextLine())
            {
                Fail("palette '" + palette.name + "' has no 'end'", palette.line);
            }
            const auto& words = Words();
            if (words[0] == "end")
            {
                break;
            }
            ExpectWords(2);
            if (!fields.contains(words[0]))
            {
                Fail("unknown palette colour '" + words[0] + "'");
            }
            *fields.at(words[0]) = Colour(words[1]);
            seen[words[0]] = true;
        }
        // There are no default colours: a palette that leaves one out is refused, at its first
        // line since no other line is to blame.
        for (const auto& [name, field] : fields)
        {
            if (!seen[name])
            {
                Fail("palette '" + palette.name + "' lacks its " + name + " colour", palette.line);
            }
        }
        // A later palette of the same name takes the earlier one's place.
        score.palettes[palette.name] = palette;
    }

    void ReadSection()
    {
        Section section;
        section.line = current + 1;
        if (Words().size() > 2)
        {
            Fail("a section is 'section [NAME]'");
        }
        // A section without a name is numbered by those before it: the third in the source becomes
        // "section2".
        section.name = Words().size() == 2 ? Words()[1] : "section" + std::to_string(score.sections.size());
        while (true)
        {
            if (!NextLine())
            {
                Fail("section '" + section.name + "' has no 'end'", section.line);
            }
            const auto& words = Words();
            const std::string& keyword = words[0];
            if (keyword == "end")
            {
                break;
            }
            if (keyword == "pre")
            {
                ExpectWords(2);
                // Only the name is kept; the blocks and palettes a section uses are looked up in
                // Finish, since they may be defined below it.
                section.pre = words[1];
            }
            else if (keyword == "verses")
            {
                if (words.size() < 2)
                {
                    Fail("a section plays at least one verse");
                }
                // Kept in playing order, and a verse may be listed more than once. A second
                // 'verses' line replaces the first.
                section.verses.assign(words.begin() + 1, words.end());
            }
            else if (keyword == "turn")
            {
                ExpectWords(2);
                section.turn = Integer(words[1], 5, 64);
            }
            else if (keyword == "flip")
            {
                ExpectWords(1);
                section.flipDirections = true;
            }
            else if (keyword == "palette")
            {
                ExpectWords(2);
                section.palette = words[1];
            }
            else if (keyword == "diamond")
            {
                ExpectWords(2);
                // 0 is a valid time, which is why a section without a diamond keeps -1.
                section.diamondSeconds = Number(words[1], 0, 600);
            }
            else
            {
                Fail("unknown word '" + keyword + "' in a section");
            }
        }
        score.sections.push_back(std::move(section));
    }

    // The kind must match as well: a verse named where a pre track belongs is reported as if no
    // such block existed.
    void RequireBlock(const std::string& name, Block::Kind kind, int line, const std::string& what) const
    {
        const auto found = score.blocks.find(name);
        if (found == score.blocks.end() || found->second.kind != kind)
        {
            Fail("no " + what + " is called '" + name + "'", line);
        }
    }

    void Finish()
    {
        // The tempo stays 0 until it is read, and SecondsPerBeat divides by it.
        if (score.tempo <= 0)
        {
            Fail(std::string("the ") + (kind == ScoreKind::Level ? "level" : "theme") + " has no tempo", 0);
        }
        if (kind == ScoreKind::Theme)
        {
            // A theme has none of what is asked for below, so it leaves here.
            FinishTheme();
            return;
        }
        for (PartRole role : {PartRole::Left, PartRole::Right})
        {
            if (!score.parts.contains(role))
            {
                Fail(std::string("the level has no ") + (role == PartRole::Left ? "left" : "right") + " part",
                     0);
            }
        }
        if (score.sections.empty())
        {
            Fail("the level has no section", 0);
        }
        if (score.post.empty())
        {
            Fail("the level has no post track", 0);
        }
        for (const Section& section : score.sections)
        {
            if (section.pre.empty() || section.verses.empty())
            {
                Fail("section '" + section.name + "' needs a pre track and verses", section.line);
            }
            RequireBlock(section.pre, Block::Kind::Pre, section.line, "pre track");
            for (const std::string& verse : section.verses)
            {
                RequireBlock(verse, Block::Kind::Verse, section.line, "verse");
            }
            if (section.palette.empty() || !score.palettes.contains(section.palette))
            {
                Fail("section '" + section.name + "' needs a palette that is defined", section.line);
            }
        }
        // Goes through all blocks, including those no section plays.
        for (const auto& [name, block] : score.blocks)
        {
            // The lists hold notes only, so a hand whose line is nothing but rests counts as
            // missing.
            if (block.kind == Block::Kind::Verse && (block.left.empty() || block.right.empty()))
            {
                Fail("verse '" + name + "' needs notes for both hands", block.line);
            }
            if (!block.lead.empty() && !score.parts.contains(PartRole::Lead))
            {
                Fail("'" + name + "' has a lead line but the level has no lead part", block.line);
            }
        }
        if (score.demo.empty())
        {
            Fail("the level names no demo verse", 0);
        }
        // The demo has to be a verse of this score but need not be played by a section.
        RequireBlock(score.demo, Block::Kind::Verse, demoLine, "verse");
    }

    void FinishTheme()
    {
        if (score.theme.empty())
        {
            Fail("the theme names no music block to loop ('theme NAME')", 0);
        }
        RequireBlock(score.theme, Block::Kind::Music, themeLine, "music block");
        for (const auto& [name, block] : score.blocks)
        {
            if (!block.lead.empty() && !score.parts.contains(PartRole::Lead))
            {
                Fail("'" + name + "' has a lead line but the theme has no lead part", block.line);
            }
            // The hands are optional in a theme, but a line written for one needs the part that
            // says how it sounds.
            if ((!block.left.empty() && !score.parts.contains(PartRole::Left)) ||
                (!block.right.empty() && !score.parts.contains(PartRole::Right)))
            {
                Fail("'" + name + "' has a hand's line but the theme has no part for that hand", block.line);
            }
        }
    }

    std::string file;
    ScoreKind kind;
    // One entry for each line of the source, with its words; empty for a blank line.
    std::vector<std::vector<std::string>> lines;
    // Index of the line being read; -1 so that the first NextLine lands on index 0.
    int current = -1;
    // 0 while no such word was read, which Fail would report without a line.
    int demoLine = 0;
    int themeLine = 0;
    Score score;
};

} // namespace

namespace
{

std::string ReadText(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        throw ScoreError(path, 0, "cannot be read");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

} // namespace

// The file name is not opened; it goes into the score and into the messages of faults.
Score ScoreParser::Parse(const std::string& text, const std::string& fileName)
{
    return Reader(text, fileName, ScoreKind::Level).Read();
}

Score ScoreParser::ParseFile(const std::string& path)
{
    return Parse(ReadText(path), path);
}

Score ScoreParser::ParseTheme(const std::string& text, const std::string& fileName)
{
    return Reader(text, fileName, ScoreKind::Theme).Read();
}

Score ScoreParser::ParseThemeFile(const std::string& path)
{
    return ParseTheme(ReadText(path), path);
}

const Block& Score::GetBlock(const std::string& name) const
{
    // Throws std::out_of_range for an unknown name. The names that a parsed score's sections,
    // post, demo and theme hold have been checked by then.
    return blocks.at(name);
}

const PartSound& Score::GetPart(PartRole role) const
{
    // What a role without a part gets: the defaults of PartSound, with program 0 and volume 100.
    // It is static because a reference to it is returned.
    static const PartSound SILENT{};
    const auto found = parts.find(role);
    return found == parts.end() ? SILENT : found->second;
}

} // namespace Korvale::Tavrine::Tools::LevelGen

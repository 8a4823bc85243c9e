#pragma once

// The names of the General MIDI instruments, for reports and the documentation of a level.

#include <string>

namespace Korvale::Tavrine::Tools::LevelGen
{

class GeneralMidi
{
public:
    // "Vibraphone (11)"; a bank other than 0 is a drum kit or a variation and is named by number.
    static std::string InstrumentName(int bank, int program);
};

} // namespace Korvale::Tavrine::Tools::LevelGen

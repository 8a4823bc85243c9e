#pragma once

// One storage problem of this run that the player is told about: progress that could not be saved, a
// record that could not be read and is left untouched, or a damaged record set aside.

#include "library/persistency/FileIOResult.h"

#include <string>

namespace Korvale::Tavrine::Common::Persistency
{

struct StorageProblem
{
    enum class Kind
    {
        // A write failed; the records stay in memory for a later write.
        NotSaved,
        // The file could not be read for a reason other than its text; it is not written this run.
        NotRead,
        // The text was damaged; the file was renamed and the record starts anew.
        SetAside,
    };

    Kind kind = Kind::NotSaved;
    // The record's file as stored ("general.dat", "levels/tutorial.dat"); for SetAside, the name it
    // was kept under ("levels/tutorial.dat.bad").
    std::string fileName;
    // How the storage failed; OK for SetAside.
    Library::Persistency::FileIOResult cause = Library::Persistency::FileIOResult::OK;

    bool operator==(const StorageProblem&) const = default;
};

} // namespace Korvale::Tavrine::Common::Persistency

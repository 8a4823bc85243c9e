#pragma once

// Tells analytics and the ads whether the player is in a region where personalised advertising needs
// consent (or in an unknown place), from the stored answer at once and from a fresh one later.

namespace Korvale::Library::Location
{

class IRoughLocationProvider
{
public:
    virtual ~IRoughLocationProvider() = default;

    virtual bool Initialized() const = 0;
    // Once, right after the user record has been loaded; a second call is an invalid-operation failure.
    virtual void Initialize() = 0;
};

} // namespace Korvale::Library::Location

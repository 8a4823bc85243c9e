#pragma once

// The stored facts about the user: whether personalised advertising needs consent where they are.

namespace Korvale::Tavrine::Common::Persistency::Model
{

class UserPersistentInfo
{
public:
    // A new record with the default: consent needed, until the location provider knows better.
    static UserPersistentInfo Default() { return UserPersistentInfo(); }

    // The user is in a region where personalised advertising needs consent, or the region is unknown.
    bool EuOrUnknownLocation() const { return euOrUnknownLocation; }
    void SetEuOrUnknownLocation(bool value) { euOrUnknownLocation = value; }

private:
    bool euOrUnknownLocation = true;
};

} // namespace Korvale::Tavrine::Common::Persistency::Model

#pragma once

// The consent service's answer about the user's consent to personalised advertising, in the service's
// order.

namespace Korvale::Library::Location
{

enum class ConsentStatus : int
{
    UNKNOWN = 0,
    NON_PERSONALIZED = 1,
    PERSONALIZED = 2,
};

} // namespace Korvale::Library::Location

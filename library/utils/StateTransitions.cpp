/*
 * Builds the failure for a switch the table does not list, with both state names filled into its
 * message.
 */
#include "library/utils/StateTransitions.h"

#include "library/logging/MessageFormat.h"
#include "library/utils/Exceptions.h"

namespace Korvale::Library::Utils
{

void StateTransitions::ThrowRefused(std::string_view fromName, std::string_view toName)
{
    throw ArgumentException(Logging::MessageFormat::Fill(REFUSED_MESSAGE, {fromName, toName}));
}

} // namespace Korvale::Library::Utils

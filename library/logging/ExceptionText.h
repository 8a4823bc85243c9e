#pragma once

// The full text of a failure as the logs and the crash reports give it: its type, its message, the
// parameter it names, and the failures nested in it, outermost first.

#include <exception>
#include <string>

namespace Korvale::Library::Logging
{

class ExceptionText
{
public:
    // For instance "Korvale::Library::Utils::ArgumentNullException: Value cannot be null. (Parameter
    // 'levelInfo')", followed by " ---> " and the text of a nested failure, if any.
    static std::string Describe(const std::exception& exception);
    // The type's readable name, for instance "std::runtime_error".
    static std::string TypeName(const std::exception& exception);
};

} // namespace Korvale::Library::Logging

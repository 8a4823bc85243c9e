/*
 * Builds a failure's text recursively: each level adds its dynamic type, message and parameter
 * name, then rethrows the nested exception to find out what it is and appends its description.
 */
#include "library/logging/ExceptionText.h"

#include "library/utils/Exceptions.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>
#include <typeinfo>

namespace Korvale::Library::Logging
{

std::string ExceptionText::TypeName(const std::exception& exception)
{
    const char* mangled = typeid(exception).name();
    int status = 0;
    // The demangler allocates its buffer with malloc, hence std::free as the deleter.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : std::string(mangled);
}

std::string ExceptionText::Describe(const std::exception& exception)
{
    std::string text = TypeName(exception) + ": " + exception.what();
    if (const auto* argument = dynamic_cast<const Utils::ArgumentException*>(&exception);
        argument != nullptr && !argument->ParamName().empty())
    {
        text += " (Parameter '" + argument->ParamName() + "')";
    }
    // std::nested_exception is not derived from std::exception, so this casts across the
    // hierarchy. The pointer check is needed because rethrow_nested terminates the program when it
    // holds nothing.
    if (const auto* nested = dynamic_cast<const std::nested_exception*>(&exception);
        nested != nullptr && nested->nested_ptr())
    {
        try
        {
            nested->rethrow_nested();
        }
        catch (const std::exception& inner)
        {
            text += " ---> " + Describe(inner);
        }
        catch (...)
        {
            text += " ---> a failure of unknown type";
        }
    }
    return text;
}

} // namespace Korvale::Library::Logging

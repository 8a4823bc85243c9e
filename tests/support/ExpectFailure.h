#pragma once

// Runs `action` and checks that it fails with exactly this failure type and message and, for an
// argument failure, with this parameter name.

#include "library/utils/Exceptions.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace Korvale::Testing
{

template <class Expected>
void ExpectFailure(const std::function<void()>& action, const std::string& message,
                   const std::string& paramName = {})
{
    try
    {
        action();
        ADD_FAILURE() << "Nothing was thrown; expected: " << message;
    }
    catch (const Expected& failure)
    {
        EXPECT_EQ(typeid(failure), typeid(Expected));
        EXPECT_EQ(failure.Message(), message);
        if constexpr (std::is_base_of_v<Library::Utils::ArgumentException, Expected>)
        {
            EXPECT_EQ(failure.ParamName(), paramName);
        }
    }
}

} // namespace Korvale::Testing

/*
 * Checks that one Set releases a single wait and that the next wait then times out.
 */
#include "engine/platform/AutoResetEvent.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

TEST(AutoResetEventTest, ASetIsKeptForOneWaitOnly)
{
    AutoResetEvent event;
    event.Set();
    EXPECT_TRUE(event.WaitFor(std::chrono::milliseconds(0)));
    EXPECT_FALSE(event.WaitFor(std::chrono::milliseconds(1)));
}

} // namespace
} // namespace Korvale::Engine

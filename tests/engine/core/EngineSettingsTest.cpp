/*
 * Checks that IsWebAddress accepts http and https in either case, but only with something after
 * the slashes and without spaces or line breaks.
 */
#include "engine/core/EngineSettings.h"

#include <gtest/gtest.h>

namespace Korvale::Engine
{
namespace
{

TEST(EngineSettingsTest, OnlyWebAddressesMayBeOpened)
{
    const struct
    {
        const char* address;
        bool allowed;
    } cases[] = {
        {"https://korvale.example/privacy", true},
        {"HTTP://korvale.example", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://korvale.example", false},
        {"https://a.example/x y", false},
        {"https://a.example/\n--flag", false},
        {"", false},
    };
    for (const auto& c : cases)
    {
        // The address is printed on failure, as the rows share this one line.
        EXPECT_EQ(IsWebAddress(c.address), c.allowed) << c.address;
    }
}

} // namespace
} // namespace Korvale::Engine

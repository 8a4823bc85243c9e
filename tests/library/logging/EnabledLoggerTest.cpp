/*
 * Checks EnabledLogger by letting it write into a std::ostringstream owned by the test and
 * comparing the resulting text exactly, so that level marks, placeholder filling, line ends and
 * order are pinned together. One test goes through the plain, formatted, warning and error calls,
 * another logs exceptions with and without a cause, and the last shares one logger between four
 * threads.
 */
#include "library/logging/EnabledLogger.h"

#include "library/utils/Exceptions.h"

#include <gtest/gtest.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Korvale::Library::Logging
{
namespace
{

TEST(EnabledLogger, WritesOneLinePerMessageMarkedWithItsLevel)
{
    std::ostringstream output;
    EnabledLogger logger(output);
    logger.Log("Level loaded");
    logger.LogFormat("Section {0} of {1}", {"2", "5"});
    logger.LogWarning("Slow frame");
    logger.LogError("Write failed");
    logger.LogErrorFormat("Error writing file '{0}': {1}", {"persist/user.dat", "disk full"});
    EXPECT_EQ(output.str(), "[info] Level loaded\n"
                            "[info] Section 2 of 5\n"
                            "[warning] Slow frame\n"
                            "[error] Write failed\n"
                            "[error] Error writing file 'persist/user.dat': disk full\n");
}

TEST(EnabledLogger, GivesAFailuresTypeMessageParameterAndCause)
{
    std::ostringstream output;
    EnabledLogger logger(output);
    logger.LogException("Game start failed:", Utils::ArgumentNullException("levelInfo"));
    try
    {
        try
        {
            throw std::runtime_error("disk full");
        }
        catch (...)
        {
            // Must run inside the handler: std::throw_with_nested captures the exception being
            // handled, here the runtime_error, as the cause.
            std::throw_with_nested(Utils::InvalidOperationException("Unable to save."));
        }
    }
    catch (const std::exception& failure)
    {
        logger.LogException("Saving:", failure);
    }
    // The wrapper name std::_Nested_exception comes from libstdc++, so this text depends on that
    // standard library. The cause follows the arrow with its own type and message.
    EXPECT_EQ(output.str(),
              "[error] Game start failed: Korvale::Library::Utils::ArgumentNullException: Value "
              "cannot be null. (Parameter 'levelInfo')\n"
              "[error] Saving: std::_Nested_exception<Korvale::Library::Utils::"
              "InvalidOperationException>: Unable to save. ---> std::runtime_error: disk full\n");
}

// The background writer logs from its own thread while the game logs from the main thread.
TEST(EnabledLogger, KeepsLinesWholeWhenThreadsLogAtOnce)
{
    std::ostringstream output;
    EnabledLogger logger(output);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
    {
        threads.emplace_back(
            [&logger]
            {
                for (int i = 0; i < 200; ++i)
                {
                    logger.Log("a message that must stay in one piece");
                }
            });
    }
    for (auto& thread : threads)
    {
        // Joining first ends the writes before output is read; str() knows nothing of any lock in
        // the logger.
        thread.join();
    }
    std::istringstream lines(output.str());
    int count = 0;
    for (std::string line; std::getline(lines, line); ++count)
    {
        ASSERT_EQ(line, "[info] a message that must stay in one piece");
    }
    // 4 threads times 200 messages. A lost line lowers the count, and a torn one fails the
    // assertion in the loop.
    EXPECT_EQ(count, 800);
}

} // namespace
} // namespace Korvale::Library::Logging

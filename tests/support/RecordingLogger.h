/*
 * Each logging call is turned into finished text and passed to Add, which appends it with its
 * level under the lock. Readers work on copies, so a test can go through the lines while other
 * threads go on logging.
 */
#pragma once

// A logger for tests that keeps every line, formatted, so a test can check what was reported and at
// which level. Safe to call from the background writer's thread. Also used by the game's tests.

#include "library/logging/ILogger.h"
#include "library/logging/MessageFormat.h"

#include <mutex>
#include <string>
#include <vector>

namespace Korvale::Testing
{

class RecordingLogger final : public Library::Logging::ILogger
{
public:
    enum class Level
    {
        Info,
        Warning,
        Error,
    };
    struct Line
    {
        Level level;
        std::string text;
        // Lets a test compare a line, or a whole vector of them, with what it expects in one
        // check.
        bool operator==(const Line&) const = default;
    };

    void Log(std::string_view message) override { Add(Level::Info, message); }
    void LogFormat(std::string_view format, FormatArgs args) override
    {
        // The text is filled in before Add takes the lock, so the arguments are not needed after
        // this call.
        Add(Level::Info, Library::Logging::MessageFormat::Fill(format, args));
    }
    void LogError(std::string_view errorMessage) override { Add(Level::Error, errorMessage); }
    void LogErrorFormat(std::string_view format, FormatArgs args) override
    {
        Add(Level::Error, Library::Logging::MessageFormat::Fill(format, args));
    }
    void LogException(std::string_view message, const std::exception& ex) override
    {
        // Recorded as an error with a space between the parts: "Save failed" and "disk full"
        // become "Save failed disk full".
        Add(Level::Error, Library::Logging::MessageFormat::Fill("{0} {1}", {message, ex.what()}));
    }
    void LogWarning(std::string_view warning) override { Add(Level::Warning, warning); }

    std::vector<Line> Lines() const
    {
        const std::lock_guard guard(lock);
        return lines;
    }
    std::vector<std::string> Texts(Level level) const
    {
        std::vector<std::string> texts;
        // Lines() locks and copies by itself; holding the lock here as well would lock a
        // non-recursive mutex twice.
        for (const Line& line : Lines())
        {
            if (line.level == level)
            {
                texts.push_back(line.text);
            }
        }
        return texts;
    }
    void Clear()
    {
        const std::lock_guard guard(lock);
        lines.clear();
    }

private:
    void Add(Level level, std::string_view text)
    {
        const std::lock_guard guard(lock);
        // Copies the text, since the view may not outlive the call.
        lines.push_back({level, std::string(text)});
    }

    mutable std::mutex lock;
    std::vector<Line> lines;
};

} // namespace Korvale::Testing

#pragma once

// Reads an analytics journal back for tests: one JSON object per line; the time each line carries is
// checked for its form and then left out, so tests compare what was reported.

#include <cctype>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Korvale::Testing
{

// "2024-05-01T12:34:56.789Z"
inline bool IsUtcTime(const std::string& text)
{
    const std::string form = "dddd-dd-ddTdd:dd:dd.dddZ";
    if (text.size() != form.size())
    {
        return false;
    }
    for (std::size_t i = 0; i < form.size(); ++i)
    {
        const bool matches =
            form[i] == 'd' ? std::isdigit(static_cast<unsigned char>(text[i])) != 0 : text[i] == form[i];
        if (!matches)
        {
            return false;
        }
    }
    return true;
}

inline std::vector<nlohmann::ordered_json> ReadJournal(const std::filesystem::path& file)
{
    std::vector<nlohmann::ordered_json> records;
    std::ifstream input(file);
    for (std::string line; std::getline(input, line);)
    {
        auto record = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(record.begin().key(), "time") << line;
        EXPECT_TRUE(IsUtcTime(record.value("time", std::string()))) << line;
        record.erase("time");
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace Korvale::Testing

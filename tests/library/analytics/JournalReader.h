#pragma once

// Reads an analytics journal back for tests: one JSON object per line; the time each line carries is
// checked for its form and then left out, so tests compare what was reported.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

namespace Korvale::Testing
{

inline std::vector<nlohmann::ordered_json> ReadJournal(const std::filesystem::path& file)
{
    std::vector<nlohmann::ordered_json> records;
    std::ifstream input(file);
    const std::regex utcTime(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)");
    for (std::string line; std::getline(input, line);)
    {
        auto record = nlohmann::ordered_json::parse(line);
        EXPECT_EQ(record.begin().key(), "time") << line;
        EXPECT_TRUE(std::regex_match(record.value("time", std::string()), utcTime)) << line;
        record.erase("time");
        records.push_back(std::move(record));
    }
    return records;
}

} // namespace Korvale::Testing

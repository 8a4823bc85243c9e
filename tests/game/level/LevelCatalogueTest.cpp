/*
 * Compares the level catalogue built into the game with the content pipeline's text table and with
 * lists written out here. CatalogueSourceLines splits the table into fields, and the first test
 * matches them with the catalogue row by row, so order matters as well as content. The other tests
 * fix the numbering, the form and uniqueness of the ids, the exact ids shipped, and the lookup by
 * name. Adding, moving or renaming a level therefore means changing the catalogue, the table and
 * the expectations here together.
 */
#include "game/level/LevelCatalogue.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Korvale::Tavrine::Game::Level
{
namespace
{

using LevelType = LevelInfo::LevelType;

// The catalogue's lines as the content pipeline reads them: number, type, id, pack, resource.
std::vector<std::vector<std::string>> CatalogueSourceLines()
{
    // A file that cannot be opened makes the first getline fail and gives an empty list, which the
    // size assertion in the test then reports.
    std::ifstream file(std::string(TAVRINE_LEVEL_SOURCES_DIR) + "/catalogue.txt");
    std::vector<std::vector<std::string>> lines;
    std::string line;
    while (std::getline(file, line))
    {
        // Drops a comment from '#' to the end of the line. Without a '#', find gives npos and
        // substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<std::string> fields;
        std::string word;
        while (words >> word)
        {
            fields.push_back(word);
        }
        // Blank lines and lines holding only a comment yield no fields and are not rows.
        if (!fields.empty())
        {
            lines.push_back(fields);
        }
    }
    return lines;
}

// 8-4-4-4-12 upper-case hexadecimal digits.
bool IsUpperCaseGuid(const std::string& id)
{
    if (id.size() != 36)
    {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i)
    {
        // The groups put dashes at 8, 8+1+4 = 13, 18 and 23; with 32 digits and 4 dashes the
        // length is 36.
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        // At a dash position only '-' passes, so a digit there is refused just as a dash elsewhere
        // is. Lower-case digits are refused too.
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
        {
            return false;
        }
    }
    return true;
}

TEST(LevelCatalogueTest, IsTheContentPipelinesTableInItsOrder)
{
    const std::vector<LevelInfo> levels = LevelCatalogue::CreateLevels();
    const auto source = CatalogueSourceLines();
    // Has to stop the test on a mismatch, because the loop indexes both lists with the same i.
    ASSERT_EQ(levels.size(), source.size());
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        SCOPED_TRACE(levels[i].ResourceName());
        // Numbers are compared as text, so a table entry written as "01" would not match level 1.
        EXPECT_EQ(std::to_string(levels[i].Number()), source[i][0]);
        EXPECT_EQ(levels[i].Type() == LevelType::Tutorial ? "tutorial" : "normal", source[i][1]);
        EXPECT_EQ(levels[i].Id(), source[i][2]);
        EXPECT_EQ(levels[i].LevelPack(), source[i][3]);
        EXPECT_EQ(levels[i].ResourceName(), source[i][4]);
    }
}

TEST(LevelCatalogueTest, StartsWithTheTutorialFollowedBySevenNormalLevelsOfTheBasicPack)
{
    const std::vector<LevelInfo> levels = LevelCatalogue::CreateLevels();
    ASSERT_EQ(levels.size(), 8U);
    EXPECT_EQ(levels[0].ResourceName(), "tutorial");
    std::set<std::string> ids;
    for (std::size_t i = 0; i < levels.size(); ++i)
    {
        SCOPED_TRACE(levels[i].ResourceName());
        EXPECT_EQ(levels[i].Number(), static_cast<int>(i));
        EXPECT_EQ(levels[i].Type(), i == 0 ? LevelType::Tutorial : LevelType::Normal);
        EXPECT_EQ(levels[i].LevelPack(), "basic");
        EXPECT_TRUE(IsUpperCaseGuid(levels[i].Id())) << levels[i].Id();
        // insert reports false for an id already in the set, so a duplicate fails at its second
        // appearance.
        EXPECT_TRUE(ids.insert(levels[i].Id()).second);
    }
}

// The ids key every player's saved progress: an edited id would silently orphan a level's record, so
// the shipped ones are written out here and a change to one must be a change to this list too.
TEST(LevelCatalogueTest, KeepsTheIdsOfTheShippedLevels)
{
    // The comparison below is of whole vectors, so a level added, removed or moved fails it as
    // well as an edited id. A new level needs its row here.
    const std::vector<std::pair<std::string, std::string>> shipped = {
        {"tutorial", "68269EFC-B8C5-4095-8D4B-1F76B9508078"},
        {"dawnfield", "3C54EDB1-D98E-4539-9673-7E87B3186722"},
        {"tidepool", "00285F5D-B2DC-4CA1-96D8-C7586CD4CEC0"},
        {"emberhall", "B0CE9692-FEED-4B25-95A4-8E518C082ADC"},
        {"neonharbor", "53751D4C-7707-4D30-A1FB-12321B6DC914"},
        {"copperline", "74F51881-CD6C-44AA-8E5C-C2EF6DBE6615"},
        {"glassgarden", "2B15BA8A-0440-4E31-A715-3FEEF5CDDA43"},
        {"stormcrown", "3DADA58A-CE12-4C0F-9419-466E99CE127D"},
    };
    const std::vector<LevelInfo> levels = LevelCatalogue::CreateLevels();
    std::vector<std::pair<std::string, std::string>> catalogue;
    for (const LevelInfo& level : levels)
    {
        catalogue.emplace_back(level.ResourceName(), level.Id());
    }
    EXPECT_EQ(catalogue, shipped);
}

TEST(LevelCatalogueTest, FindsALevelByPackAndResourceOrByResourceAlone)
{
    const std::vector<LevelInfo> levels = LevelCatalogue::CreateLevels();
    const struct
    {
        // The name to look up and the resource it should lead to; a null resource means that
        // nothing should be found. A pack that does not match hides an existing resource
        // ("other/dawnfield"), a pack without a resource finds nothing ("basic/"), and an empty
        // pack counts as no pack ("/dawnfield").
        const char* name;
        const char* resource;
    } cases[] = {
        {"basic/dawnfield", "dawnfield"},
        {"dawnfield", "dawnfield"},
        {"basic/tutorial", "tutorial"},
        {"other/dawnfield", nullptr},
        {"basic/", nullptr},
        {"nosuch", nullptr},
        {"", nullptr},
        {"/dawnfield", "dawnfield"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const LevelInfo* found = LevelCatalogue::Find(levels, c.name);
        if (c.resource == nullptr)
        {
            EXPECT_EQ(found, nullptr);
            continue;
        }
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->ResourceName(), c.resource);
    }
}

} // namespace
} // namespace Korvale::Tavrine::Game::Level

#pragma once

// The level catalogue as the content keeps it (content/levels-src/catalogue.txt): for each level in
// play order its number, kind, id, pack, resource name and the totals of stars, badges and diamonds
// that unlock it. The ids key the players' saved progress and never change once a level has shipped.

#include <optional>
#include <string>
#include <vector>

namespace Korvale::Tavrine::Tools::LevelGen
{

struct CatalogueEntry
{
    int number = 0;
    bool tutorial = false;
    std::string id;
    std::string pack;
    std::string resource;
    int stars = 0;
    int badges = 0;
    int diamonds = 0;
};

class Catalogue
{
public:
    // Reads and checks the table: ids are upper-case GUIDs, ids and resource names unique, the
    // requirements never fall from one level to the next and the tutorial requires nothing. A fault is
    // a ScoreError naming the line.
    static Catalogue Parse(const std::string& text, const std::string& fileName);
    static Catalogue Load(const std::string& path);

    const std::vector<CatalogueEntry>& Entries() const { return entries; }
    const CatalogueEntry* Find(const std::string& resource) const;

private:
    std::vector<CatalogueEntry> entries;
};

} // namespace Korvale::Tavrine::Tools::LevelGen

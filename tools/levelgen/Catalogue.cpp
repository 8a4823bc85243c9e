/*
 * Turns the catalogue's text into a checked list of levels and finds a level in it by resource
 * name. Load reads a whole file and hands it to Parse, which takes one line at a time: it cuts off
 * the remark, splits the rest into words, checks the entry by itself, then against the ids and
 * names met so far and against the entry before it. The first fault throws, so a catalogue that is
 * returned has passed every check and holds at least one level.
 */
#include "tools/levelgen/Catalogue.h"

#include "tools/levelgen/ScoreError.h"

#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

namespace Korvale::Tavrine::Tools::LevelGen
{

namespace
{

// The dashes must stand at indices 8, 13, 18 and 23, which gives the groups 8-4-4-4-12; the other
// 32 places take 0-9 or A-F, and a lower-case 'a' fails.
bool IsUpperGuid(const std::string& id)
{
    if (id.size() != 36)
    {
        return false;
    }
    for (std::size_t i = 0; i < id.size(); ++i)
    {
        const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        const char c = id[i];
        // The cast matters: isdigit is undefined for a negative char, which a byte above 127 can
        // be.
        if (dash ? c != '-' : !(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')))
        {
            return false;
        }
    }
    return true;
}

// LevelAssetWriter joins these names into folder paths, so a '/' or '.' must not get through.
bool IsResourceName(const std::string& name)
{
    if (name.empty())
    {
        return false;
    }
    for (char c : name)
    {
        if (!(std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
              c == '_'))
        {
            return false;
        }
    }
    return true;
}

} // namespace

Catalogue Catalogue::Parse(const std::string& text, const std::string& fileName)
{
    Catalogue catalogue;
    std::istringstream stream(text);
    std::string line;
    int lineNumber = 0;
    std::set<std::string> ids;
    std::set<std::string> resources;
    while (std::getline(stream, line))
    {
        ++lineNumber;
        // A '#' starts a remark even inside a word, so whatever is left before it must still be a
        // full entry or blank.
        if (const auto hash = line.find('#'); hash != std::string::npos)
        {
            line.resize(hash);
        }
        std::istringstream words(line);
        CatalogueEntry entry;
        std::string type;
        // Reading the number fails both on a blank line and on a wrong word, so the text itself is
        // searched to tell them apart. '\r' counts as blank for files with Windows line ends.
        if (!(words >> entry.number))
        {
            if (line.find_first_not_of(" \t\r") == std::string::npos)
            {
                continue;
            }
            throw ScoreError(fileName, lineNumber,
                             "a catalogue line is: number type id pack resource stars badges diamonds");
        }
        std::string extra;
        // A ninth word must fail to read. This also catches a last number with a tail: "5x" gives
        // 5 and leaves "x" as the extra word.
        if (!(words >> type >> entry.id >> entry.pack >> entry.resource >> entry.stars >> entry.badges >>
              entry.diamonds) ||
            (words >> extra))
        {
            throw ScoreError(fileName, lineNumber,
                             "a catalogue line is: number type id pack resource stars badges diamonds");
        }
        if (type != "normal" && type != "tutorial")
        {
            throw ScoreError(fileName, lineNumber, "a level is 'normal' or 'tutorial'");
        }
        entry.tutorial = type == "tutorial";
        if (!IsUpperGuid(entry.id))
        {
            throw ScoreError(fileName, lineNumber,
                             "an id is an upper-case GUID (8-4-4-4-12 hexadecimal digits)");
        }
        if (!IsResourceName(entry.pack) || !IsResourceName(entry.resource))
        {
            throw ScoreError(fileName, lineNumber,
                             "packs and resource names are lower-case letters, digits and '_'");
        }
        if (entry.number < 0 || entry.stars < 0 || entry.badges < 0 || entry.diamonds < 0)
        {
            throw ScoreError(fileName, lineNumber, "numbers and requirements are never negative");
        }
        if (!ids.insert(entry.id).second || !resources.insert(entry.resource).second)
        {
            throw ScoreError(fileName, lineNumber, "the id and the resource name of a level are its own");
        }
        if (entry.tutorial && (entry.stars > 0 || entry.badges > 0 || entry.diamonds > 0))
        {
            throw ScoreError(fileName, lineNumber, "the tutorial requires nothing");
        }
        // Comparing with the previous level is enough, as that one was compared with its own
        // predecessor. Equal totals pass; 4 stars after 6 do not.
        if (!catalogue.entries.empty())
        {
            const CatalogueEntry& previous = catalogue.entries.back();
            if (entry.stars < previous.stars || entry.badges < previous.badges ||
                entry.diamonds < previous.diamonds)
            {
                throw ScoreError(fileName, lineNumber,
                                 "a level requires at least what the level before it requires");
            }
        }
        catalogue.entries.push_back(entry);
    }
    // No single line is at fault here, so the line number given is 0.
    if (catalogue.entries.empty())
    {
        throw ScoreError(fileName, 0, "the catalogue lists no level");
    }
    return catalogue;
}

Catalogue Catalogue::Load(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
    {
        throw ScoreError(path, 0, "cannot be read");
    }
    std::ostringstream text;
    text << stream.rdbuf();
    return Parse(text.str(), path);
}

// The pointer leads into this catalogue's own list, so it is valid only while the catalogue lives
// unchanged. An unknown name gives null.
const CatalogueEntry* Catalogue::Find(const std::string& resource) const
{
    for (const CatalogueEntry& entry : entries)
    {
        if (entry.resource == resource)
        {
            return &entry;
        }
    }
    return nullptr;
}

} // namespace Korvale::Tavrine::Tools::LevelGen

/*
 * Builds a temporary content tree made of symbolic links, except along the path to one level's
 * verses, which are parsed, given extra notes and written out as new files. The constructor does
 * all of this, going down from the content root to the level's folder and making a real folder for
 * the next step at each depth. The note totals it gathers on the way feed NoteFactor.
 */
#include "bench/game/DensifiedContent.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace Korvale::Bench
{
namespace
{

namespace fs = std::filesystem;

// Links every entry of `from` into `to`, but the one named `except`, which is made a folder.
void LinkAllBut(const fs::path& from, const fs::path& to, const fs::path& except)
{
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
    {
        if (entry.path().filename() == except)
        {
            fs::create_directory(to / except);
        }
        else
        {
            // The target is made absolute because a relative link would be resolved from the
            // link's own folder.
            fs::create_symlink(fs::absolute(entry.path()), to / entry.path().filename());
        }
    }
}

// One doubling of a staff's notes.
nlohmann::json Doubled(const nlohmann::json& notes)
{
    nlohmann::json doubled = nlohmann::json::array();
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        doubled.push_back(notes[i]);
        if (i + 1 == notes.size())
        {
            break;
        }
        const double end = notes[i]["position"].get<double>() + notes[i]["duration"].get<double>();
        const double next = notes[i + 1]["position"].get<double>();
        const double between = (end + next) / 2.0;
        // A note at 1.0 lasting 0.5 before one at 2.0 ends at 1.5, so the new one lands at 1.75.
        // Notes that touch leave no room and gain nothing between them.
        if (between > end && between < next)
        {
            nlohmann::json added = notes[i];
            added["position"] = between;
            added["duration"] = 0.0;
            added["isBrief"] = true;
            doubled.push_back(added);
        }
    }
    return doubled;
}

} // namespace

DensifiedContent::DensifiedContent(const fs::path& content, const Tavrine::Game::Level::LevelInfo& level,
                                   int doublings)
    : root(fs::temp_directory_path() /
           ("tavrine-density-" + std::to_string(getpid()) + "-" + std::to_string(doublings)))
{
    // Clears what an earlier process with the same id may have left, since existing links would
    // make the linking fail.
    fs::remove_all(root);
    const fs::path levels = fs::path("Levels") / level.LevelPack();
    LinkAllBut(content, root, "Levels");
    LinkAllBut(content / "Levels", root / "Levels", level.LevelPack());
    LinkAllBut(content / levels, root / levels, level.ResourceName());
    const fs::path folder = levels / level.ResourceName();
    // The verses folder must be real: writing through a link would overwrite the original content.
    LinkAllBut(content / folder, root / folder, "verses");
    for (const auto& entry : fs::directory_iterator(content / folder / "verses"))
    {
        std::ifstream input(entry.path());
        nlohmann::json verse = nlohmann::json::parse(input);
        for (const char* staff : {"leftStaffData", "rightStaffData"})
        {
            nlohmann::json& notesOfStaff = verse[staff]["notes"];
            originalNotes += static_cast<long long>(notesOfStaff.size());
            for (int i = 0; i < doublings; ++i)
            {
                notesOfStaff = Doubled(notesOfStaff);
            }
            notes += static_cast<long long>(notesOfStaff.size());
        }
        std::ofstream output(root / folder / "verses" / entry.path().filename());
        output << verse.dump(1, '\t');
        if (!output)
        {
            throw std::runtime_error("Unable to write the denser copy of " + entry.path().string() + ".");
        }
    }
}

DensifiedContent::~DensifiedContent()
{
    std::error_code ignored;
    // The links are removed without being followed, and the error code keeps a failed removal from
    // throwing out of the destructor.
    fs::remove_all(root, ignored);
}

double DensifiedContent::NoteFactor() const
{
    return originalNotes > 0 ? static_cast<double>(notes) / static_cast<double>(originalNotes) : 1.0;
}

} // namespace Korvale::Bench

/*
 * Walks a source root, keeps the .h and .cpp files that belong to a layer, and scans them in
 * sorted order. The scanner lists each file's includes, the layer rules give a reason for those
 * they refuse, and each reason becomes a violation in the report. Files outside the layers are
 * neither read nor counted.
 */
#include "tools/layercheck/LayerCheck.h"

#include "tools/layercheck/LayerRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

namespace Korvale::Tavrine::Tools::LayerCheck
{

namespace
{

bool IsSourceFile(const std::filesystem::path& path)
{
    return path.extension() == ".h" || path.extension() == ".cpp";
}

std::string Read(const std::filesystem::path& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    // The input stream is tested, not `text`: an empty file puts nothing into `text` and sets its
    // fail bit, yet it was read properly.
    if (!stream)
    {
        throw std::runtime_error("cannot read " + path.string());
    }
    return text.str();
}

} // namespace

std::string Violation::Describe() const
{
    const std::string written = include.angled ? "<" + include.path + ">" : "\"" + include.path + "\"";
    return file + ":" + std::to_string(include.line) + ": includes " + written + ": " + reason;
}

Report LayerCheck::Run(const std::filesystem::path& root)
{
    if (!std::filesystem::is_directory(root))
    {
        throw std::runtime_error(root.string() + " is not a folder");
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             root, std::filesystem::directory_options::skip_permission_denied))
    {
        // The rules match prefixes such as "engine/", so the path must start at the root and use
        // forward slashes.
        const std::string path = entry.path().lexically_relative(root).generic_string();
        if (entry.is_regular_file() && IsSourceFile(entry.path()) && LayerRules::Locate(path))
        {
            files.push_back(path);
        }
    }
    // The folder walk comes in no particular order; the report should read the same on every run.
    std::ranges::sort(files);

    Report report;
    for (const std::string& file : files)
    {
        // Never empty here, since the walk kept only paths that Locate could place.
        const Place place = *LayerRules::Locate(file);
        for (const Include& include : IncludeScanner::Scan(Read(root / file)))
        {
            if (std::optional<std::string> reason = LayerRules::Refusal(place, include))
            {
                report.violations.push_back(Violation{file, include, std::move(*reason)});
            }
        }
        ++report.filesChecked;
    }
    return report;
}

} // namespace Korvale::Tavrine::Tools::LayerCheck

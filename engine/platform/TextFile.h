#pragma once

// Whole-file text reading and writing, and directory creation, with failures as results rather
// than exceptions: storage problems are reported and handled by whoever asked.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace Korvale::Engine::TextFile
{

// The file's bytes, or empty when it is missing or cannot be read (with the reason in `error`).
std::optional<std::string> ReadAll(const std::filesystem::path& path, std::string* error = nullptr);
// Writes the whole file; true only when every byte reached the file and it was closed cleanly.
bool WriteAll(const std::filesystem::path& path, std::string_view text, std::string* error = nullptr);
bool Exists(const std::filesystem::path& path);
// Creates the directory and its parents; true when it exists afterwards.
bool CreateDirectories(const std::filesystem::path& path, std::string* error = nullptr);

} // namespace Korvale::Engine::TextFile

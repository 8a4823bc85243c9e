#pragma once

// Writes generated audio for tests as mono WAV files, so no audio is ever committed.

#include <filesystem>
#include <vector>

namespace Korvale::Testing
{

// Writes `samples` at `sampleRate` to `file`, creating its folder; throws when the file cannot be
// written, so a broken fixture stops the test at once.
void WriteMonoWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate);

} // namespace Korvale::Testing

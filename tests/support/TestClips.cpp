/*
 * Creates the clip's folder, then writes the samples as a single channel, turning a failed write
 * into an exception that carries the writer's reason.
 */
#include "support/TestClips.h"

#include "engine/audio/AudioFileWriter.h"

#include <stdexcept>
#include <string>

namespace Korvale::Testing
{

void WriteMonoWav(const std::filesystem::path& file, const std::vector<float>& samples, int sampleRate)
{
    // A folder that already exists is no error here.
    std::filesystem::create_directories(file.parent_path());
    std::string reason;
    if (!Engine::AudioFileWriter::Write(file, samples, 1, sampleRate, Engine::AudioFileFormat::Wav, &reason))
    {
        throw std::runtime_error("Cannot write the test clip '" + file.string() + "': " + reason);
    }
}

} // namespace Korvale::Testing

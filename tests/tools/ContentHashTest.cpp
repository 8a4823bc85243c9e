// The content hash of encoded sounds: the same sound written twice as Ogg Vorbis gets two stream
// serial numbers, so its files differ, yet it must hash the same for whatever is cached by it (the
// intro video), while another sound must not.

#include "tools/levelgen/ContentHash.h"

#include "tools/levelgen/SoundFile.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{

using Korvale::Tavrine::Tools::LevelGen::ContentHash;
using Korvale::Tavrine::Tools::LevelGen::SoundFile;
namespace fs = std::filesystem;

std::vector<float> Tone(float frequency)
{
    constexpr int RATE = 48000;
    std::vector<float> samples(static_cast<std::size_t>(RATE) * 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = 0.3F * std::sin(6.2831853F * frequency * static_cast<float>(i / 2) / RATE);
    }
    return samples;
}

std::string Bytes(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

std::string OggHash(const fs::path& file)
{
    ContentHash hash;
    hash.AddOggFile(file.string());
    return hash.Hex();
}

std::string FileHash(const fs::path& file)
{
    ContentHash hash;
    hash.AddFile(file.string());
    return hash.Hex();
}

class ContentHashOgg : public testing::Test
{
protected:
    ContentHashOgg()
        : folder(fs::temp_directory_path() / ("content-hash-" + std::to_string(::getpid())))
    {
        fs::create_directories(folder);
    }
    ~ContentHashOgg() override { fs::remove_all(folder); }

    fs::path Write(const std::string& name, float frequency) const
    {
        const fs::path file = folder / name;
        SoundFile::Write(file.string(), Tone(frequency), 48000, 2, SoundFile::Encoding::OggVorbis);
        return file;
    }

    fs::path folder;
};

TEST_F(ContentHashOgg, TheSameSoundEncodedTwiceHashesTheSameAndAnotherSoundDoesNot)
{
    const fs::path first = Write("first.ogg", 440.0F);
    const fs::path again = Write("again.ogg", 440.0F);
    const fs::path other = Write("other.ogg", 660.0F);

    // The files themselves differ, in their serial numbers and checksums only.
    ASSERT_NE(Bytes(first), Bytes(again));
    ASSERT_EQ(Bytes(first).size(), Bytes(again).size());
    EXPECT_NE(FileHash(first), FileHash(again));

    EXPECT_EQ(OggHash(first), OggHash(again));
    EXPECT_NE(OggHash(first), OggHash(other));
}

TEST_F(ContentHashOgg, BytesThatAreNotOggPagesAndMissingFilesStillHash)
{
    const fs::path text = folder / "notes.ogg";
    std::ofstream(text) << "OggS but not a page";
    ContentHash asTheyAre;
    asTheyAre.Add("OggS but not a page");
    EXPECT_EQ(OggHash(text), asTheyAre.Hex());
    EXPECT_NE(OggHash(folder / "missing.ogg"), OggHash(text));
}

} // namespace

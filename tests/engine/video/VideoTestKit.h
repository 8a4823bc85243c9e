/*
 * WriteTestVideo takes a VideoFileWriter through one whole file: create it, hand over the sound,
 * add the pictures one by one, finish. Each picture gets its colour from PictureColour, so a test
 * can ask the same function, by frame number, what a picture read back should show. Errors of the
 * writer become test failures that carry its reason.
 */
#pragma once

// Small videos made at test time: each picture one flat colour from a known list, and under them a
// tone as long as the pictures, so a test knows what every picture and every moment must be.

#include "engine/core/Vector.h"
#include "engine/video/VideoFileWriter.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <string>
#include <vector>

namespace Korvale::Engine::VideoTests
{

constexpr int SAMPLE_RATE = 48000;

inline const std::array<Color, 6> PICTURE_COLOURS = {
    Color{1, 0, 0, 1}, Color{0, 1, 0, 1}, Color{0, 0, 1, 1},
    Color{1, 1, 1, 1}, Color{0, 0, 0, 1}, Color{1, 1, 0, 1},
};

inline Color PictureColour(std::int64_t frame)
{
    // The list repeats after six pictures, so frame 7 is green like frame 1. The frame must not be
    // negative: the cast would make it a huge number and pick an unrelated colour.
    return PICTURE_COLOURS[static_cast<std::size_t>(frame) % PICTURE_COLOURS.size()];
}

struct TestVideo
{
    int frames = 12;
    int framesPerSecond = 10;
    bool withSound = true;
    int width = 64;
    int height = 48;
};

// A failed ASSERT leaves only this function, not the test that called it, so a caller needs its
// own check before it relies on the file.
inline void WriteTestVideo(const std::filesystem::path& file, const TestVideo& video)
{
    std::filesystem::create_directories(file.parent_path());
    std::string reason;
    auto writer = VideoFileWriter::Create(
        file, {video.width, video.height, video.framesPerSecond, video.withSound ? 1 : 0, SAMPLE_RATE},
        reason);
    ASSERT_TRUE(writer) << reason;
    if (video.withSound)
    {
        // Multiplying before dividing keeps the length exact: 48000 * 12 / 10 = 57600 samples, the
        // 1.2 seconds that 12 pictures at 10 per second last.
        const auto count = static_cast<std::size_t>(SAMPLE_RATE) * static_cast<std::size_t>(video.frames) /
                           static_cast<std::size_t>(video.framesPerSecond);
        std::vector<float> tone(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            tone[i] = 0.5F * static_cast<float>(std::sin(2.0 * std::numbers::pi * 440.0 *
                                                         static_cast<double>(i) / SAMPLE_RATE));
        }
        ASSERT_TRUE(writer->AddSound(tone, reason)) << reason;
    }
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(video.width * video.height) * 4);
    for (int frame = 0; frame < video.frames; ++frame)
    {
        const Color colour = PictureColour(frame);
        for (std::size_t at = 0; at < pixels.size(); at += 4)
        {
            pixels[at] = static_cast<std::uint8_t>(colour.r * 255);
            pixels[at + 1] = static_cast<std::uint8_t>(colour.g * 255);
            pixels[at + 2] = static_cast<std::uint8_t>(colour.b * 255);
            pixels[at + 3] = 255;
        }
        ASSERT_TRUE(writer->AddPicture(pixels, reason)) << reason;
    }
    ASSERT_TRUE(writer->Finish(reason)) << reason;
}

} // namespace Korvale::Engine::VideoTests

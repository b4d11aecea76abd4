// Frames in tests: running a program to its --screenshot, reading the PNG back, and comparing
// frames by checksum with the PNG kept beside the test output when they differ.
#pragma once

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "host/png_image.h"
#include "machine/frame_render.h"

namespace okb {

// A PNG as a frame (empty when it cannot be read).
inline Frame ReadPng(const std::string& path) {
  Frame frame;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return frame;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return frame;
  frame.width = static_cast<int>(image.width);
  frame.height = static_cast<int>(image.height);
  for (size_t i = 0; i + 2 < bytes.size(); i += 3) {
    frame.pixels.push_back(uint32_t{bytes[i]} << 16 | uint32_t{bytes[i + 1]} << 8 | bytes[i + 2]);
  }
  return frame;
}

// Runs okbasic on BASIC programs in a scratch folder (drive C:), each to a screenshot.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/okb-frames-XXXXXX";
    folder_ = mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // The final screen of `program` (lines separated by '\n').
  Frame RunToFrame(const std::string& program) {
    std::ofstream(folder_ / "PROG.BAS", std::ios::binary) << program;
    std::string command = "cd '" + folder_.string() +
                          "' && '" OKBASIC_BINARY
                          "' PROG.BAS --screenshot=SHOT.PNG </dev/null >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << program;
    return ReadPng((folder_ / "SHOT.PNG").string());
  }

  // Compares the frame's checksum with the stored one; a different frame is written to
  // frame_failures/NAME.png for a person to look at.
  void ExpectFrame(const Frame& frame, uint64_t checksum, const std::string& name) {
    uint64_t actual = FrameChecksum(frame);
    if (actual == checksum) return;
    std::filesystem::create_directories("frame_failures");
    std::string path = "frame_failures/" + name + ".png";
    WritePng(frame, path);
    ADD_FAILURE() << name << ": frame checksum 0x" << std::hex << actual << ", expected 0x"
                  << checksum << "; the frame is in " << std::filesystem::absolute(path);
  }

  std::filesystem::path folder_;
};

}  // namespace okb

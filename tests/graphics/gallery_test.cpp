// The gallery: each program of tests/gallery runs headless with --screenshot, and the checksum
// of the picture it leaves is compared with the one stored beside the program. A picture that
// does not match stays in the test's working folder for a person to look at.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "machine/frame_render.h"

namespace okb {
namespace {

namespace fs = std::filesystem;

fs::path GalleryFolder() {
  return fs::path(OKBASIC_SOURCE_DIR) / "tests" / "gallery";
}

std::vector<std::string> GalleryPrograms() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(GalleryFolder())) {
    if (entry.path().extension() == ".bas") names.push_back(entry.path().stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// The picture of a PNG file as a frame of 0xRRGGBB pixels.
bool ReadPng(const fs::path& path, Frame* frame) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return false;
  frame->width = static_cast<int>(image.width);
  frame->height = static_cast<int>(image.height);
  frame->pixels.resize(rgb.size() / 3);
  for (size_t i = 0; i < frame->pixels.size(); ++i) {
    frame->pixels[i] = uint32_t{rgb[3 * i]} << 16 | uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
  }
  return true;
}

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

class GalleryTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GalleryTest, PictureMatchesItsChecksum) {
  const std::string name = GetParam();
  fs::path picture = fs::absolute(fs::path("gallery-" + name + ".png"));
  fs::path output = fs::absolute(fs::path("gallery-" + name + ".txt"));
  std::string command = "cd '" + GalleryFolder().string() +
                        "' && '" OKBASIC_BINARY "' --screenshot='" + picture.string() + "' " +
                        name + ".bas </dev/null >'" + output.string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "see " << output;
  Frame frame;
  ASSERT_TRUE(ReadPng(picture, &frame)) << picture;
  std::string actual = Hex(FrameChecksum(frame));
  std::ifstream stored(GalleryFolder() / (name + ".frame"));
  std::string expected;
  ASSERT_TRUE(stored >> expected) << "no " << name << ".frame: look at " << picture
                                  << " and store " << actual << " if it is right";
  ASSERT_EQ(actual, expected) << "the picture is " << picture;
  fs::remove(picture);
  fs::remove(output);
}

INSTANTIATE_TEST_SUITE_P(Programs, GalleryTest, ::testing::ValuesIn(GalleryPrograms()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace okb

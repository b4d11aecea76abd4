// The gallery: each program of tests/gallery runs headless with --screenshot, and the checksum
// of the picture it leaves is compared with the one stored beside it in NAME.frame. A picture
// that does not match is kept in frame_failures/ for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../host/frame_test_support.h"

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

std::string Hex(uint64_t value) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

class GalleryTest : public ::testing::TestWithParam<std::string> {};

TEST_P(GalleryTest, PictureMatchesItsChecksum) {
  const std::string name = GetParam();
  fs::create_directories("frame_failures");
  fs::path picture = fs::absolute(fs::path("frame_failures") / ("gallery_" + name + ".png"));
  std::string command = "cd '" + GalleryFolder().string() +
                        "' && '" OKBASIC_BINARY "' --screenshot='" + picture.string() + "' " +
                        name + ".bas </dev/null >/dev/null 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << name;
  Frame frame = ReadPng(picture.string());
  ASSERT_GT(frame.width, 0) << picture;
  std::string actual = Hex(FrameChecksum(frame));
  std::ifstream stored(GalleryFolder() / (name + ".frame"));
  std::string expected;
  ASSERT_TRUE(stored >> expected) << "no " << name << ".frame: look at " << picture << " and store "
                                  << actual << " if it is right";
  ASSERT_EQ(actual, expected) << "the picture is " << picture;
  fs::remove(picture);
}

INSTANTIATE_TEST_SUITE_P(Programs, GalleryTest, ::testing::ValuesIn(GalleryPrograms()),
                         [](const auto& info) { return info.param; });

}  // namespace
}  // namespace okb

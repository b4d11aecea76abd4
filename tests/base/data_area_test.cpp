/*
 * Checks that a DataArea laid over a caller's buffer stores words low byte first and wraps round
 * at its top offset.
 */
#include "base/data_area.h"

#include <gtest/gtest.h>

#include <vector>

namespace okb {
namespace {

TEST(DataAreaTest, WordsAreLowByteFirstAndWrapAtTheTop) {
  std::vector<uint8_t> bytes(DataArea::kSize);
  DataArea area(bytes.data());
  area.SetWord(0x1234, 0xBEEF);
  EXPECT_EQ(area.Byte(0x1234), 0xEF);
  EXPECT_EQ(area.Byte(0x1235), 0xBE);
  // The high byte, 01h, lands at offset 0.
  area.SetWord(0xFFFF, 0x0102);
  EXPECT_EQ(area.Byte(0xFFFF), 0x02);
  EXPECT_EQ(area.Byte(0x0000), 0x01);
  EXPECT_EQ(area.Word(0xFFFF), 0x0102);
}

}  // namespace
}  // namespace okb

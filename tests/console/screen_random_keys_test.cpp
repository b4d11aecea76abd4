#include <gtest/gtest.h>

#include <random>

#include "screen/console_variables.h"
#include "screen_test_support.h"

namespace okb {
namespace {

using ScreenRandomKeysTest = ScreenTest;

// Any mix of typed characters, editing keys and output keeps the cursor and the row table
// inside the screen, and every line read fits the buffer.
TEST_F(ScreenRandomKeysTest, AnyKeysKeepTheModelConsistent) {
  std::mt19937 random(12345);
  const uint8_t commands[] = {0x02, 0x05, 0x06, 0x08, 0x09, 0x0A, 0x0B, 0x0C, 0x0E, 0x12, 0x14,
                              0x15, 0x17, 0x18, 0x19, 0x1A, 0x1C, 0x1D, 0x1E, 0x1F, 0x7F};
  Run("10 PRINT 1");
  Run("20 PRINT 2");
  for (int line = 0; line < 200; ++line) {
    for (int i = 0; i < 60; ++i) {
      int kind = random() % 10;
      if (kind < 6) {
        Press(PlainKey(static_cast<uint8_t>(' ' + random() % 95)));
      } else if (kind < 9) {
        Press(CommandKey(commands[random() % sizeof(commands)]));
      } else {
        Print(std::string(1, static_cast<char>(random() % 32)));
      }
    }
    Enter();
    std::string text = random() % 2 ? ReadLine() : ReadInput(random() % 2);
    ASSERT_LE(text.size(), 255u);
    const DataArea& m = in_.mem;
    ASSERT_GE(m[fv::CursorRow], m[fv::TextTop]);
    ASSERT_LE(m[fv::CursorRow], m[fv::TextBottom]);
    ASSERT_GE(m[fv::CursorColumn], 1);
    ASSERT_LE(m[fv::CursorColumn], m[fv::ScreenColumns] + 1);
    for (int row = 1; row <= m[fv::ScreenRows]; ++row) {
      ASSERT_LE(m[static_cast<uint16_t>(fv::RowTable + 2 * (row - 1))], m[fv::ScreenColumns]);
    }
  }
}

}  // namespace
}  // namespace okb

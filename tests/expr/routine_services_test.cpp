// The BIOS services a CALL'd routine reaches: video, keyboard and clock on the emulated PC's
// own state, and the calls nobody serves, which come back as a BIOS without them returns.
#include "expr/routine_services.h"

#include <gtest/gtest.h>

#include <cstring>

#include "../console/screen_test_support.h"

namespace okb {
namespace {

constexpr uint16_t kCarry = 0x0001;
constexpr uint16_t kZero = 0x0040;

class RoutineServicesTest : public ScreenTest {
 protected:
  RoutineServices services_{in_};

  RoutineRegisters Call(uint8_t number, uint16_t ax, RoutineRegisters r = {}) {
    r.ax = ax;
    EXPECT_TRUE(services_.Interrupt(number, r)) << std::hex << int{number} << " " << ax;
    return r;
  }
  RoutineRegisters Window(uint16_t ax, uint16_t cx, uint16_t dx) {
    RoutineRegisters r;
    r.bx = 0x0700;
    r.cx = cx;
    r.dx = dx;
    return Call(0x10, ax, r);
  }
};

TEST_F(RoutineServicesTest, VideoScrollsAWindowUpAndDown) {
  Print("AAAA\r\nBBBB\r\nCCCC");
  Window(0x0601, 0x0000, 0x0201);  // rows 0-2, columns 0-1, one row up
  EXPECT_EQ(Rows(1, 3), "BBAA\nCCBB\n  CC\n");
  Window(0x0701, 0x0000, 0x0201);
  EXPECT_EQ(Rows(1, 3), "  AA\nBBBB\nCCCC\n");
  Window(0x0600, 0x0102, 0x0203);  // AL 0 blanks the window
  EXPECT_EQ(Rows(1, 3), "  AA\nBB\nCC\n");
}

TEST_F(RoutineServicesTest, VideoCursorShapeModeAndString) {
  RoutineRegisters r;
  r.cx = 0x0407;
  Call(0x10, 0x0100, r);
  r = Call(0x10, 0x0300);
  EXPECT_EQ(r.cx, 0x0407);

  const char text[] = "HI";
  std::memcpy(machine_.memory() + 0x50000, text, 2);
  r = {};
  r.bx = 0x001E;
  r.cx = 2;
  r.dx = 0x0403;
  r.es = 0x5000;
  Call(0x10, 0x1301, r);
  EXPECT_EQ(Row(5), "   HI");
  EXPECT_EQ(Attribute(5, 4), 0x1E);
  r = Call(0x10, 0x0300);
  EXPECT_EQ(r.dx, 0x0405);
  RoutineRegisters offScreen = r;
  offScreen.cx = 2;
  offScreen.dx = 0x1900;  // row 25 counted from 0: below the screen, nothing is written
  offScreen.es = 0x5000;
  offScreen.bp = 0;
  std::string before = Rows(1, 25);
  Call(0x10, 0x1301, offScreen);
  EXPECT_EQ(Rows(1, 25), before);

  Call(0x10, 0x0001);  // 40 by 25 colour
  EXPECT_EQ(machine_.ScreenColumns(), 40);
  r = Call(0x10, 0x0F00);
  EXPECT_EQ(r.ax, 0x2801);
  Call(0x10, 0x0003);
  EXPECT_EQ(machine_.ScreenColumns(), 80);
  EXPECT_EQ(Row(5), "");
}

TEST_F(RoutineServicesTest, VideoPixelsInAGraphicsMode) {
  RoutineRegisters r;
  r.cx = 10;
  r.dx = 5;
  Call(0x10, 0x0C01, r);  // the text mode has no pixels
  EXPECT_EQ(Call(0x10, 0x0D00, r).ax & 0xFF, 0);
  Call(0x10, 0x0004);  // 320 by 200, four colours
  Call(0x10, 0x0C02, r);
  EXPECT_EQ(Call(0x10, 0x0D00, r).ax & 0xFF, 2);
  Call(0x10, 0x0C83, r);  // bit 7: 2 XOR 3
  EXPECT_EQ(Call(0x10, 0x0D00, r).ax & 0xFF, 1);
  r.cx = 11;
  EXPECT_EQ(Call(0x10, 0x0D00, r).ax & 0xFF, 0);
  EXPECT_EQ(Call(0x10, 0x0F00).ax & 0xFF, 4);
  Call(0x10, 0x0003);
  EXPECT_EQ(Call(0x10, 0x0F00).ax, 0x5003);
}

TEST_F(RoutineServicesTest, KeyboardGivesScanCodeAndCharacter) {
  struct Case {
    KeyCode key;
    uint16_t word;
  };
  const Case cases[] = {
      {PlainKey('a'), 0x1E61},
      {PlainKey('A'), 0x1E41},
      {kEscapeKey, 0x011B},
      {CommandKey(0x0D), 0x1C0D},
      {Class80Key('A'), 0x1E00},
      {Class80Key(key::kFunctionKey1), 0x3B00},
      {CommandKey(key::kCursorUp), 0x4800},
      {ExtendedKey(0x49), 0x4900},
  };
  for (const Case& c : cases) {
    RoutineRegisters r = Call(0x16, 0x0100);
    EXPECT_TRUE(r.flags & kZero);
    Press(c.key);
    r = Call(0x16, 0x0100);
    EXPECT_FALSE(r.flags & kZero);
    EXPECT_EQ(r.ax, c.word);
    r = Call(0x16, 0x0000);
    EXPECT_EQ(r.ax, c.word) << std::hex << c.key;
  }
}

TEST_F(RoutineServicesTest, ClockCanBeSet) {
  RoutineRegisters r;
  r.cx = 0x0001;
  r.dx = 0x0000;
  Call(0x1A, 0x0100, r);
  r = Call(0x1A, 0x0000);
  EXPECT_EQ(r.cx, 1);
  EXPECT_LT(r.dx, 200);  // a few ticks may pass on a loaded machine
}

TEST_F(RoutineServicesTest, UnservedCallsReturnAsWithoutTheFeature) {
  RoutineRegisters before;
  before.bx = 0x1234;
  RoutineRegisters r = Call(0x33, 0x0000, before);  // no mouse driver: nothing changes
  EXPECT_EQ(r.ax, 0);
  EXPECT_EQ(r.bx, 0x1234);
  r = Call(0x10, 0x1A00, before);  // a later adapter's function
  EXPECT_EQ(r.ax, 0x1A00);
  r = Call(0x21, 0x3D00, before);  // DOS functions not offered fail with the carry set
  EXPECT_TRUE(r.flags & kCarry);
  EXPECT_EQ(r.ax, 1);
  r = Call(0x15, 0x8800, before);
  EXPECT_TRUE(r.flags & kCarry);
  r = {};
  EXPECT_FALSE(services_.Interrupt(0x00, r));  // a divide error stops the routine
  r.ax = 0x4C00;
  EXPECT_FALSE(services_.Interrupt(0x21, r));
}

}  // namespace
}  // namespace okb

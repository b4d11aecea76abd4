/*
 * Checks three things that need no screen: the mapping of six-bit palette values to text and
 * terminal colours, scripted keys read back through a Machine, and the factory's choice of front
 * end. The tests share no objects, but the last one changes the environment of the whole test
 * process.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/cga_colours.h"
#include "host/front_end_factory.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

TEST(CgaColoursTest, DefaultPaletteGivesTheSixteenTextColours) {
  for (int attribute = 0; attribute < 16; ++attribute) {
    EXPECT_EQ(TextColourOf(VideoState::kDefaultPalette[attribute], true), attribute) << attribute;
  }
}

TEST(CgaColoursTest, OtherColoursTakeTheNearestAndGreysWithoutColour) {
  EXPECT_EQ(TextColourOf(0x06, true), 6);    // dark yellow is shown as brown
  EXPECT_EQ(TextColourOf(0x3F, false), 15);  // white stays white
  EXPECT_EQ(TextColourOf(0x01, false), 0);   // dark blue turns black
  EXPECT_EQ(TextColourOf(0x3E, false), 15);  // bright yellow turns white
  EXPECT_EQ(TerminalColourOf(1), 4);         // blue is ANSI 4
  EXPECT_EQ(TerminalColourOf(14), 11);       // yellow is bright ANSI 3
}

TEST(HeadlessFrontEndTest, ScriptedBreakReachesThePollInOrder) {
  auto frontEnd = std::make_unique<HeadlessFrontEnd>();
  // Taken before the move: the unique_ptr is empty afterwards, while the object itself stays where
  // it was.
  HeadlessFrontEnd& script = *frontEnd;
  Machine machine(std::move(frontEnd));
  script.TypeText("A");
  script.TypeBreak();
  script.TypeText("B");
  EXPECT_EQ(machine.MachReadKey(), PlainKey('A'));
  EXPECT_EQ(machine.MachReadKey(), kBreakKey);
  EXPECT_EQ(machine.MachReadKey(), PlainKey('B'));
  EXPECT_TRUE(machine.MachTakeEventFlag());
}

TEST(FrontEndFactoryTest, HeadlessOnRequestAndNoWindowWithoutDisplay) {
  EXPECT_NE(dynamic_cast<HeadlessFrontEnd*>(MakeFrontEnd(UiChoice::kHeadless).get()), nullptr);
  // SDL_VIDEODRIVER goes too, since it can name a driver that opens windows without a display. The
  // variables are not restored, so tests that run later in this process lack them as well.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(name);
  std::string whyNot;
  EXPECT_EQ(MakeFrontEnd(UiChoice::kWindow, WindowSettings{}, &whyNot), nullptr);
  EXPECT_NE(whyNot.find("needs a display"), std::string::npos) << whyNot;
}

}  // namespace
}  // namespace okb

// --screenshot: the final screen of a run as a PNG at the mode's pixel size and colours.
#include <map>

#include "frame_test_support.h"

namespace okb {
namespace {

class ScreenshotTest : public FrameTest {};

TEST_F(ScreenshotTest, EachModeAtItsPixelSizeAndColours) {
  struct Case {
    const char* name;
    const char* program;
    int width, height;
    uint32_t topLeft;  // the colour of pixel (0, 0)
  };
  // The corner pixel shows the background, so each program sets a background colour that tells its
  // mode's palette apart. In SCREEN 9, PALETTE 0,36 sets both red bits (32 + 4), which gives full
  // red, 0xFF0000.
  for (Case c : {Case{"text80", "10 COLOR 14,1: CLS: PRINT \"TEXT\": SYSTEM\n", 640, 400, 0x0000AA},
                 Case{"text40", "10 WIDTH 40: COLOR 0,7: CLS: SYSTEM\n", 320, 400, 0xAAAAAA},
                 Case{"screen1", "10 SCREEN 1: COLOR 9: SYSTEM\n", 320, 200, 0x5555FF},
                 Case{"screen2", "10 SCREEN 2: PALETTE 0,4: SYSTEM\n", 640, 200, 0xAA0000},
                 Case{"screen7", "10 SCREEN 7: COLOR 15,2: SYSTEM\n", 320, 200, 0x00AA00},
                 Case{"screen8", "10 SCREEN 8: PALETTE 0,14: SYSTEM\n", 640, 200, 0xFFFF55},
                 Case{"screen9", "10 SCREEN 9: PALETTE 0,36: SYSTEM\n", 640, 350, 0xFF0000}}) {
    Frame frame = RunToFrame(c.program);
    EXPECT_EQ(frame.width, c.width) << c.name;
    EXPECT_EQ(frame.height, c.height) << c.name;
    // Fatal, because pixels[0] must not be read from the empty frame that ReadPng returns for an
    // unreadable file. It also ends the test, leaving the remaining modes unchecked.
    ASSERT_FALSE(frame.pixels.empty()) << c.name;
    EXPECT_EQ(frame.pixels[0], c.topLeft) << c.name;
  }
}

// Stored frames: text through the font in each kind of mode, the palettes of SCREEN 1, the
// visual page of SCREEN 7, the 64-colour palette of SCREEN 9.
TEST_F(ScreenshotTest, ScenesKeepTheirFrames) {
  struct Case {
    const char* name;
    const char* program;
    uint64_t checksum;
  };
  // In text_colours the background 7-(I AND 7) can never equal the foreground: I=3 and I=11 both
  // get background 4. In screen1_palettes the bytes (B\20)*85 are 0, 85, 170 and 255, so four bars
  // of 80 pixels show colours 0 to 3. Odd rows lie &H2000 further on: row 51 starts at 8192+25*80
  // = 10192.
  for (Case c : {
           Case{"text_colours",
                "10 FOR I=0 TO 15: COLOR I,7-(I AND 7): PRINT \"COLOUR\";I;CHR$(1);CHR$(219): "
                "NEXT: SYSTEM\n",
                0x20c3a0c41674cc48},
           Case{"screen1_palettes",
                "10 SCREEN 1: COLOR 1,0: PRINT \"PALETTE 0\": DEF SEG=&HB800\n"
                "20 FOR Y=50 TO 149: FOR B=0 TO 79: POKE (Y AND 1)*&H2000+(Y\\2)*80+B, "
                "(B\\20)*85: NEXT: NEXT: SYSTEM\n",
                0x644eacf58277e0ca},
           Case{"screen2_text", "10 SCREEN 2: LOCATE 12,30: PRINT \"640 BY 200\": SYSTEM\n",
                0x9f71d6d716ddf4ea},
           Case{"screen7_page",
                "10 SCREEN 7,,1,0: PRINT \"HIDDEN\": SCREEN 7,,0,1: SCREEN 7,,1,1: SYSTEM\n",
                0x18c291edcc895c3f},
           Case{"screen9_palette",
                "10 SCREEN 9: FOR I=1 TO 15: COLOR I: PRINT \"COLOUR\";I: PALETTE I,I*4: NEXT: "
                "SYSTEM\n",
                0x5799b52243b6f16},
           Case{"screen9_scrolling",
                "10 SCREEN 9: COLOR 14: FOR I=1 TO 30: PRINT \"LINE\";I: NEXT\n"
                "20 VIEW PRINT 5 TO 10: COLOR 11: FOR I=1 TO 9: PRINT \"WINDOW\";I: NEXT: SYSTEM\n",
                0x96f8631c768d9c72},
       }) {
    // A mismatch does not stop the loop, so one run reports every scene that differs and writes a
    // picture of each.
    ExpectFrame(RunToFrame(c.program), c.checksum, c.name);
  }
}

// The first run leaves PIC.BIN in the scratch folder, where the third run finds it, so their order
// matters. Each pixel is ORed into its byte: X=0 gives Y=100, address 50*80 = 4000 and value 1*4^3
// = 64, the leftmost pixel in colour 1. Colour 2 starts at X=107 and colour 3 at X=214.
TEST_F(ScreenshotTest, BsaveOfScreen1LoadsBackIntoTheSameFrame) {
  Frame drawn = RunToFrame(
      "10 SCREEN 1: COLOR 3,0: PRINT \"SAVED IMAGE\": DEF SEG=&HB800\n"
      "20 FOR X=0 TO 319: Y=100+INT(60*SIN(X/25)): A=(Y AND 1)*&H2000+(Y\\2)*80+X\\4\n"
      "30 POKE A, PEEK(A) OR (X\\107+1)*4^(3-(X AND 3)): NEXT\n"
      "40 BSAVE \"PIC.BIN\",0,&H4000: SYSTEM\n");
  Frame blank = RunToFrame("10 SCREEN 1: COLOR 3,0: SYSTEM\n");
  Frame loaded =
      RunToFrame("10 SCREEN 1: COLOR 3,0: CLS: DEF SEG=&HB800: BLOAD \"PIC.BIN\",0: SYSTEM\n");
  // Without this check, a drawing that never reached the screen would still match an equally empty
  // loaded frame.
  EXPECT_NE(FrameChecksum(drawn), FrameChecksum(blank));
  ExpectFrame(loaded, FrameChecksum(drawn), "bload_screen1");
}

// The program comes through standard input and all output is discarded, so the exit status alone
// must tell of the failure.
TEST_F(ScreenshotTest, AFileThatCannotBeWrittenIsAnError) {
  std::string command = "cd '" + folder_.string() +
                        "' && echo SYSTEM | '" OKBASIC_BINARY
                        "' --screenshot=/nonexistent/dir/x.png >/dev/null 2>&1";
  EXPECT_NE(std::system(command.c_str()), 0);
}

}  // namespace
}  // namespace okb

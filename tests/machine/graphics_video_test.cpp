// The graphics modes of the emulated display: where pixels live in video memory, the planar
// memory through the adapter's registers, and the pixel, PAINT and block hooks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

// The modes at this address keep even rows in the first 0x2000 bytes and odd rows in the next, 80
// bytes to a row, so row y starts at (y & 1) * 0x2000 + (y / 2) * 80.
constexpr uint32_t kInterleaved = 0xB8000;
// All four planes answer at the same addresses here; the adapter's registers decide which of them
// a read or write reaches.
constexpr uint32_t kPlanarWindow = 0xA0000;

class GraphicsVideoTest : public ::testing::Test {
 protected:
  Machine machine_{std::make_unique<HeadlessFrontEnd>()};

  // Sets a mode and, optionally, its pages. A negative page means the argument is left out, which
  // is different from asking for page 0. The ASSERT inside leaves only this helper, so a test
  // carries on after a refused mode, with the failure recorded.
  void Screen(int mode, int activePage = -1, int visualPage = -1) {
    MachParameterList list;
    list.count = 4;
    list.given[0] = true;
    list.value[0] = static_cast<uint8_t>(mode);
    list.given[2] = activePage >= 0;
    list.value[2] = static_cast<uint8_t>(activePage < 0 ? 0 : activePage);
    list.given[3] = visualPage >= 0;
    list.value[3] = static_cast<uint8_t>(visualPage < 0 ? 0 : visualPage);
    bool changed;
    ASSERT_TRUE(machine_.MachScreenMode(list, &changed)) << mode;
  }
  void Out(uint16_t port, uint8_t value) { machine_.MachPortOut(port, value); }
  // Reads plane `plane` at offset through the read map select register.
  uint8_t PlaneByte(int plane, uint32_t offset) {
    // Register 4 is chosen through the index port, then given the plane through the data port. The
    // selection stays in force afterwards, so a later plain peek reads the plane asked for last.
    Out(0x3CE, 4);
    Out(0x3CF, static_cast<uint8_t>(plane));
    return machine_.MachPeek(kPlanarWindow + offset);
  }
};

TEST_F(GraphicsVideoTest, PixelsLiveWhereTheAdaptersKeptThem) {
  struct Case {
    int mode, x, y, attribute;
    uint32_t address;
    uint8_t byte;  // the byte there after the write (planar: plane 0's)
  };
  // The addresses follow from row, column and pixel width. In mode 1, (319, 199) is on an odd row,
  // so it lies in the second bank at 99 * 80, byte 319 / 4 = 79, in the lowest two bits: attribute
  // 1 gives 0x01. In mode 9, x = 3 is bit 0x80 >> 3 = 0x10, and attribute 15 sets it in plane 0 as
  // in the others.
  for (Case c :
       {Case{1, 0, 0, 3, kInterleaved, 0xC0}, Case{1, 1, 1, 2, kInterleaved + 0x2000, 0x20},
        Case{1, 319, 199, 1, kInterleaved + 0x2000 + 99 * 80 + 79, 0x01},
        Case{2, 9, 2, 1, kInterleaved + 80 + 1, 0x40},
        Case{2, 639, 199, 1, kInterleaved + 0x2000 + 99 * 80 + 79, 0x01},
        Case{7, 8, 1, 5, kPlanarWindow + 40 + 1, 0x80},
        Case{8, 639, 199, 1, kPlanarWindow + 199 * 80 + 79, 0x01},
        Case{9, 3, 349, 15, kPlanarWindow + 349 * 80, 0x10}}) {
    Screen(c.mode);
    machine_.SetPixelAt(c.x, c.y, c.attribute);
    EXPECT_EQ(machine_.PixelAt(c.x, c.y), c.attribute) << c.mode;
    EXPECT_EQ(machine_.MachPeek(c.address), c.byte) << c.mode << " " << c.x << "," << c.y;
  }
}

TEST_F(GraphicsVideoTest, TheBiosDataAreaDescribesTheMode) {
  struct Case {
    int mode;
    uint8_t biosMode;
    int columns, pageSize, characterHeight;
    uint8_t modeControl;
  };
  for (Case c : {Case{1, 0x04, 40, 0x4000, 8, 0x2A}, Case{2, 0x06, 80, 0x4000, 8, 0x1E},
                 Case{7, 0x0D, 40, 0x2000, 8, 0x29}, Case{8, 0x0E, 80, 0x4000, 8, 0x29},
                 Case{9, 0x10, 80, 0x8000, 14, 0x29}}) {
    Screen(c.mode);
    EXPECT_EQ(machine_.MachPeek(0x449), c.biosMode) << c.mode;
    EXPECT_EQ(machine_.MachPeek(0x44A), c.columns) << c.mode;
    // The page size is a word stored low byte first. The shift binds tighter than the OR, so the
    // high byte is moved up before the two are joined.
    EXPECT_EQ(machine_.MachPeek(0x44C) | machine_.MachPeek(0x44D) << 8, c.pageSize) << c.mode;
    EXPECT_EQ(machine_.MachPeek(0x485), c.characterHeight) << c.mode;
    EXPECT_EQ(machine_.MachPeek(0x465), c.modeControl) << c.mode;
  }
}

TEST_F(GraphicsVideoTest, PlanarAttributesSpreadOverThePlanes) {
  Screen(9);
  // Bit n of the attribute goes to plane n, so 0b1010 sets planes 1 and 3. Pixel 0 is the top bit
  // of its byte, hence 0x80.
  machine_.SetPixelAt(0, 0, 0b1010);
  EXPECT_EQ(PlaneByte(0, 0), 0x00);
  EXPECT_EQ(PlaneByte(1, 0), 0x80);
  EXPECT_EQ(PlaneByte(2, 0), 0x00);
  EXPECT_EQ(PlaneByte(3, 0), 0x80);
}

// The steps build on each other: each one starts from the pixels and register values the previous
// one left, so they cannot be reordered or cut out alone. Offset 10 in the first row holds pixels
// 80 to 87.
TEST_F(GraphicsVideoTest, ProgramsWriteThePlanesThroughTheRegisters) {
  Screen(9);
  // The map mask selects the planes a write reaches.
  Out(0x3C4, 2);
  // Planes 0 and 2 are enabled, so the byte 0xF0 gives pixels 80 to 83 attribute 0b0101 and leaves
  // pixels 84 to 87 at 0.
  Out(0x3C5, 0b0101);
  machine_.MachPoke(kPlanarWindow + 10, 0xF0);
  EXPECT_EQ(machine_.PixelAt(80, 0), 0b0101);
  EXPECT_EQ(machine_.PixelAt(84, 0), 0);
  // Set/reset with a bit mask: the latches keep the masked-out pixels.
  Out(0x3C5, 0x0F);
  // Register 0 holds the colour 0b0010, register 1 enables it for the four planes, and register 8
  // lets only the low four bits change. The byte poked afterwards therefore does not matter:
  // pixels 84 to 87 take the colour and 80 to 83 come back from the latches.
  Out(0x3CE, 0);
  Out(0x3CF, 0b0010);
  Out(0x3CE, 1);
  Out(0x3CF, 0x0F);
  Out(0x3CE, 8);
  Out(0x3CF, 0x0F);
  machine_.MachPeek(kPlanarWindow + 10);  // loads the latches
  machine_.MachPoke(kPlanarWindow + 10, 0);
  EXPECT_EQ(machine_.PixelAt(80, 0), 0b0101);
  EXPECT_EQ(machine_.PixelAt(84, 0), 0b0010);
  // Write mode 2 takes the colour from the written byte; XOR combines with the latches.
  Out(0x3CE, 1);
  // Set/reset must be switched off first. Then the bit mask 0x80 confines the write to pixel 80,
  // where 0b0101 XOR 0b1111 gives 0b1010, and pixel 81 keeps its latched 0b0101.
  Out(0x3CF, 0);
  Out(0x3CE, 5);
  Out(0x3CF, 2);
  Out(0x3CE, 3);
  Out(0x3CF, 0x18);
  Out(0x3CE, 8);
  Out(0x3CF, 0x80);
  machine_.MachPeek(kPlanarWindow + 10);
  machine_.MachPoke(kPlanarWindow + 10, 0b1111);
  EXPECT_EQ(machine_.PixelAt(80, 0), 0b1010);
  EXPECT_EQ(machine_.PixelAt(81, 0), 0b0101);
  // Write mode 1 copies the latches: a byte moved from one place to another.
  Out(0x3CE, 5);
  Out(0x3CF, 1);
  machine_.MachPeek(kPlanarWindow + 10);
  // The poked 0 is ignored, because in this mode the data comes from the latches that the peek
  // just filled, one byte for each plane.
  machine_.MachPoke(kPlanarWindow + 500, 0);
  // Offset 500 is row 500 / 80 = 6 and byte 20, so its first pixel is x = 160, which is also 4000
  // % 640.
  for (int x = 0; x < 8; ++x)
    EXPECT_EQ(machine_.PixelAt(4000 % 640 + x, 500 / 80), machine_.PixelAt(80 + x, 0));
  // Read mode 1 compares colours.
  Out(0x3CE, 5);
  Out(0x3CF, 0x08);
  Out(0x3CE, 2);
  Out(0x3CF, 0b0101);
  // A result bit is set where the pixel's attribute equals the compare colour. Pixels 81 to 83
  // still hold 0b0101, giving bits 6 to 4, or 0x70; pixel 80 is now 0b1010 and pixels 84 to 87 are
  // 0b0010.
  EXPECT_EQ(machine_.MachPeek(kPlanarWindow + 10), 0x70);
}

TEST_F(GraphicsVideoTest, ModesHaveTheirPagesAndRefuseOthers) {
  struct Case {
    int mode, pages;
  };
  // Pages count from 0, so the highest valid page is pages - 1, and asking for page number pages
  // must be refused. Both edges are tried for each mode.
  for (Case c : {Case{1, 1}, Case{2, 1}, Case{7, 8}, Case{8, 4}, Case{9, 2}}) {
    Screen(c.mode, c.pages - 1, c.pages - 1);
    MachParameterList list;
    list.count = 3;
    list.given[0] = list.given[2] = true;
    list.value[0] = static_cast<uint8_t>(c.mode);
    list.value[2] = static_cast<uint8_t>(c.pages);
    bool changed;
    EXPECT_FALSE(machine_.MachScreenMode(list, &changed)) << c.mode;
  }
  // Drawing goes to the active page, the frame shows the visual one.
  Screen(7, 1, 0);
  machine_.SetPixelAt(0, 0, 15);
  EXPECT_EQ(machine_.RenderCurrentFrame().pixels[0], 0x000000u);
  // Only the visual page differs from the previous call, so the pixel must survive the second mode
  // call and now be seen.
  Screen(7, 1, 1);
  EXPECT_EQ(machine_.RenderCurrentFrame().pixels[0], 0xFFFFFFu);
}

TEST_F(GraphicsVideoTest, WritesOffTheScreenGoNowhere) {
  Screen(2);
  // The copy covers both banks in full, so a stray write anywhere in the 32 KiB window shows up,
  // not just one near the tested points.
  std::vector<uint8_t> before(machine_.memory() + kInterleaved,
                              machine_.memory() + kInterleaved + 0x8000);
  for (auto [x, y] : {std::pair{-1, 0}, {640, 0}, {0, -1}, {0, 200}, {32767, 32767}, {-32768, 5}}) {
    machine_.MachSetColor(1);
    machine_.MachMapXY(x, y);
    machine_.MachWritePixel();
    // From a negative x the run is exactly long enough to end at column -1: from -32768 it covers
    // 32768 pixels and stops just short of the screen.
    machine_.MachWriteRun(x < 0 ? -x : 1000);
    EXPECT_EQ(machine_.MachReadPixel(), 0);
  }
  EXPECT_TRUE(std::equal(before.begin(), before.end(), machine_.memory() + kInterleaved));
  // Mode 2 has the attributes 0 and 1, so 2 is refused.
  EXPECT_FALSE(machine_.MachSetColor(2));
}

TEST_F(GraphicsVideoTest, RunsFillWholeBytesAndRaggedEnds) {
  Screen(1);
  machine_.MachSetColor(2);
  machine_.MachMapXY(3, 10);
  // The run covers x 3 to 12. At four pixels a byte, it touches one pixel of byte 0, fills bytes 1
  // and 2, and ends with one pixel of byte 3. Attribute 2 is binary 10, so a full byte reads 0xAA.
  machine_.MachWriteRun(10);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(machine_.PixelAt(x, 10), x >= 3 && x <= 12 ? 2 : 0) << x;
  EXPECT_EQ(machine_.MachPeek(kInterleaved + 5 * 80 + 1), 0xAA);
}

// The two scans report their ends differently. A right scan returns the first x it did not paint,
// while a left scan returns the last x it did.
TEST_F(GraphicsVideoTest, PaintScansStopAtBorderAndClip) {
  Screen(2);
  machine_.SetPixelAt(10, 5, 1);
  machine_.SetPixelAt(20, 5, 1);
  machine_.MachSetClip(0, 639, 0, 199);
  ASSERT_TRUE(machine_.MachPaintBorder(1));
  machine_.MachSetColor(1);
  machine_.MachPaintSetTile(nullptr);
  bool changed;
  EXPECT_EQ(machine_.MachPaintScanRight(15, 5, &changed), 20);
  EXPECT_TRUE(changed);
  // Pixel 15 already carries attribute 1 from the right scan, which equals the border here. The
  // left scan still goes on to 11, so it has to begin with the pixel to the left of its start.
  EXPECT_EQ(machine_.MachPaintScanLeft(15, 5, &changed), 11);
  EXPECT_TRUE(changed);
  EXPECT_EQ(machine_.MachPaintScanRight(10, 5, &changed), 10);  // starts on the border
  // Pixels 10 to 20 now all hold the border attribute, the two original points and the paint
  // between them, so the first pixel past them is 21.
  EXPECT_EQ(machine_.MachPaintSkipBorder(10, 5, 30), 21);
  // The clip rectangle bounds a scan that meets no border.
  machine_.MachSetClip(100, 200, 0, 199);
  EXPECT_EQ(machine_.MachPaintScanRight(150, 50, &changed), 201);
  EXPECT_EQ(machine_.MachPaintScanLeft(150, 50, &changed), 100);
  EXPECT_EQ(machine_.PixelAt(99, 50), 0);
  EXPECT_EQ(machine_.PixelAt(201, 50), 0);
  // With the border a different attribute, painted pixels are crossed without a change.
  Screen(1);
  machine_.MachSetClip(0, 319, 0, 199);
  machine_.MachPaintBorder(3);
  machine_.MachSetColor(1);
  machine_.MachPaintScanRight(0, 0, &changed);
  EXPECT_TRUE(changed);
  // The row already holds attribute 1 from the scan before. This one crosses it to the clip edge
  // and returns 320, one past the right limit, and changed goes false because no pixel took a new
  // value.
  EXPECT_EQ(machine_.MachPaintScanRight(0, 0, &changed), 320);
  EXPECT_FALSE(changed);
  // A tile row paints its bit pattern.
  uint8_t tile[1] = {0b00011011};
  machine_.MachPaintSetTile(tile);
  machine_.MachPaintScanRight(0, 1, &changed);
  // At two bits a pixel, the tile byte reads 00, 01, 10, 11, and the pattern starts again every
  // four pixels, which is x & 3.
  for (int x = 0; x < 8; ++x) EXPECT_EQ(machine_.PixelAt(x, 1), x & 3) << x;
}

TEST_F(GraphicsVideoTest, BlocksCopyOutAndBackWithEachAction) {
  for (int mode : {1, 2, 9}) {
    Screen(mode);
    int colours = mode == 1 ? 4 : mode == 2 ? 2 : 16;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 11; ++x) machine_.SetPixelAt(5 + x, 7 + y, (x + y) % colours);
    }
    // Each row is rounded up to whole bytes. In mode 1, 11 pixels take 22 bits, so 3 bytes a row
    // and 9 bytes for the three rows.
    std::vector<uint8_t> block(machine_.MachBlockSize(11, 3));
    EXPECT_EQ(block.size(),
              3u * machine_.MachPlaneCount() * ((11 * machine_.MachBitsPerPixel() + 7) / 8));
    // Column 5 is not on a byte boundary in any of these modes, so reading must shift the pixels
    // into place rather than copy bytes.
    machine_.MachBlockRead(5, 7, 11, 3, block.data());
    machine_.MachBlockWrite(100, 50, 11, 3, block.data(), Machine::BlockAction::kPset);
    machine_.MachBlockWrite(100, 60, 11, 3, block.data(), Machine::BlockAction::kPreset);
    // The same block is combined twice with XOR, so the second write undoes the first and the area
    // returns to 0.
    machine_.MachBlockWrite(100, 70, 11, 3, block.data(), Machine::BlockAction::kXor);
    machine_.MachBlockWrite(100, 70, 11, 3, block.data(), Machine::BlockAction::kXor);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 11; ++x) {
        int v = (x + y) % colours;
        EXPECT_EQ(machine_.PixelAt(100 + x, 50 + y), v) << mode;
        // PRESET inverts within the bits of the mode: with four colours, attribute 1 comes out as
        // 3 & ~1 = 2.
        EXPECT_EQ(machine_.PixelAt(100 + x, 60 + y), (colours - 1) & ~v) << mode;
        EXPECT_EQ(machine_.PixelAt(100 + x, 70 + y), 0) << mode;
      }
    }
    // The first column after the block must stay blank, though the block's last byte in each row
    // has spare bits beyond the eleventh pixel.
    EXPECT_EQ(machine_.PixelAt(111, 50), 0);
  }
}

TEST_F(GraphicsVideoTest, ProgramsSetPaletteRegistersThroughTheAttributeController) {
  struct Case {
    int mode;
    uint8_t value;
    uint32_t rgb;
  };
  // 350 lines: one of the 64 colours; 200 lines: bits 0-2 and the intensity in bit 4.
  for (Case c : {Case{9, 0x24, 0xFF0000}, Case{9, 0x07, 0xAAAAAA}, Case{7, 0x14, 0xFF5555},
                 Case{1, 0x06, 0xAA5500}}) {
    Screen(c.mode);
    machine_.SetPixelAt(0, 0, 1);
    // Port 0x3C0 takes index and value in turn, and reading 0x3DA makes the next write an index.
    // Without the second read below, the 1 would be stored as the value of register 7.
    machine_.MachPortIn(0x3DA);
    Out(0x3C0, 7);  // an index without its value: the status read starts over
    machine_.MachPortIn(0x3DA);
    Out(0x3C0, 1);
    Out(0x3C0, c.value);
    // An index with bit 5 set hands the palette back to the display, which is needed before a
    // picture can be shown with it.
    Out(0x3C0, 0x20);
    EXPECT_EQ(machine_.RenderCurrentFrame().pixels[0], c.rgb) << c.mode;
  }
}

TEST_F(GraphicsVideoTest, TextFramesBlinkAndCarryTheBorder) {
  MachParameterList colours;
  colours.count = 3;
  colours.given[0] = colours.given[1] = colours.given[2] = true;
  // The attribute adds 16 for blinking to the foreground 15, so 31 is blinking white.
  colours.value[0] = 31;  // blinking white on blue, a red border
  colours.value[1] = 1;
  colours.value[2] = 4;
  uint8_t attribute;
  ASSERT_TRUE(machine_.MachColor(colours, &attribute));
  machine_.MachWriteScreenChar(219, attribute, 1, 1);  // the full block
  VideoFrameSource source = machine_.TakeFrameSource();
  EXPECT_EQ(source.borderRgb, 0xAA0000u);
  // The last argument is the blink phase. The block character fills its whole cell, so pixel (3,
  // 3) is foreground while shown and the blue background while hidden.
  Frame shown = RenderFrame(source, false, true);
  Frame hidden = RenderFrame(source, false, false);
  EXPECT_EQ(shown.pixels[3 * shown.width + 3], 0xFFFFFFu);
  EXPECT_EQ(hidden.pixels[3 * hidden.width + 3], 0x0000AAu);
  // SCREEN 1's border is its background colour.
  Screen(1);
  colours.count = 1;
  colours.value[0] = 2;
  ASSERT_TRUE(machine_.MachColor(colours, &attribute));
  EXPECT_EQ(machine_.TakeFrameSource().borderRgb, 0x00AA00u);
}

TEST_F(GraphicsVideoTest, FramesDrawTheCursorOnlyWhenAsked) {
  machine_.MachClearScreen(-1);
  // Row and column count from 1, so row 2, column 3 starts at pixel x = 16.
  machine_.MachSetCursor(2, 3, true);  // the text mode's cursor: scan lines 6-7 of 8
  Frame plain = machine_.RenderCurrentFrame(false);
  Frame withCursor = machine_.RenderCurrentFrame(true);
  int left = 2 * 8;
  int top = 16;
  EXPECT_EQ(plain.pixels[(top + 15) * plain.width + left], 0u);
  EXPECT_EQ(withCursor.pixels[(top + 11) * withCursor.width + left], 0u);
  EXPECT_EQ(withCursor.pixels[(top + 12) * withCursor.width + left], 0xAAAAAAu);
  EXPECT_EQ(withCursor.pixels[(top + 15) * withCursor.width + left + 7], 0xAAAAAAu);
  machine_.MachSetCursorShape(true, 0, 7);  // a full block
  EXPECT_EQ(machine_.RenderCurrentFrame(true).pixels[top * withCursor.width + left], 0xAAAAAAu);
  // Graphics modes underline the cell in the brightest attribute.
  Screen(1);
  machine_.MachSetCursor(2, 3, true);
  Frame graphics = machine_.RenderCurrentFrame(true);
  EXPECT_EQ(graphics.pixels[15 * 320 + left], 0xAAAAAAu);
  EXPECT_EQ(graphics.pixels[13 * 320 + left], 0u);
}

TEST_F(GraphicsVideoTest, TheTerminalSnapshotReadsTextBackFromThePixels) {
  Screen(2);
  machine_.MachWriteScreenChar('O', 1, 5, 10);
  machine_.MachWriteScreenChar('K', 1, 5, 11);
  DisplaySnapshot snapshot = machine_.TakeDisplaySnapshot();
  EXPECT_EQ(snapshot.columns, 80);
  // Cells are two bytes, the character first, and count from 0, whereas the write used row 5,
  // column 10 counted from 1.
  EXPECT_EQ(snapshot.cells[(4 * 80 + 9) * 2], 'O');
  EXPECT_EQ(snapshot.cells[(4 * 80 + 10) * 2], 'K');
  EXPECT_EQ(snapshot.cells[0], ' ');
  // Reverse video, as the key line writes its labels.
  machine_.MachWriteScreenChar('F', 0x70, 25, 2);
  uint8_t character, attribute;
  machine_.MachReadScreenChar(25, 2, &character, &attribute);
  EXPECT_EQ(character, 'F');
  // Mode 2 has one bit for each colour, so 0x70 cannot be read back as written; what remains is
  // background 1 on foreground 0, or 0x10.
  EXPECT_EQ(attribute, 0x10);
  // A cell drawn over matches no character.
  machine_.SetPixelAt(80, 33, 1);
  EXPECT_EQ(machine_.TakeDisplaySnapshot().cells[(4 * 80 + 10) * 2], 0);
}

}  // namespace
}  // namespace okb

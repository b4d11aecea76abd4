/*
 * Checks the machine's text screen from both sides: through the Mach calls, and through the raw
 * bytes that those calls leave in video memory and the BIOS data area. Each test gets a fresh
 * machine on a headless front end, which the tests treat as 80 by 25 in mode 0 until they change
 * it. Within a test the calls share that one machine, so window, page, colour and palette settings
 * carry over from one step to the next and the order of the steps matters. Display snapshots and
 * the screen text show what is visible, which can differ from the page being written.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

// Linear address of segment B800h. A cell takes two bytes here, the character first and its
// attribute after it.
constexpr uint32_t kVideo = 0xB8000;

class TextVideoTest : public ::testing::Test {
 protected:
  Machine machine_{std::make_unique<HeadlessFrontEnd>()};
  uint8_t* memory() { return machine_.memory(); }
  // Builds a parameter list in which a negative number stands for an omitted parameter: it still
  // counts as a position, but is marked as not given. For example {-1, -1, 1} has a count of 3
  // with only the third value given.
  MachParameterList List(std::initializer_list<int> values) {
    MachParameterList list;
    for (int value : values) {
      list.given[list.count] = value >= 0;
      list.value[list.count] = static_cast<uint8_t>(value < 0 ? 0 : value);
      ++list.count;
    }
    return list;
  }
};

TEST_F(TextVideoTest, CellsLiveInVideoMemoryRowByRow) {
  struct Case {
    int columns, row, column;
    uint32_t offset;
  };
  // The offset is ((row - 1) * columns + column - 1) * 2, so row 2, column 3 lies at (80 + 2) * 2
  // = 164 with 80 columns and at (40 + 2) * 2 = 84 with 40.
  for (Case c : {Case{80, 1, 1, 0}, Case{80, 2, 3, 164}, Case{80, 25, 80, 3998}, Case{40, 2, 3, 84},
                 Case{40, 25, 40, 1998}}) {
    ASSERT_TRUE(machine_.MachWidth(c.columns, 25));
    machine_.MachWriteScreenChar('Q', 0x1E, c.row, c.column);
    EXPECT_EQ(memory()[kVideo + c.offset], 'Q') << c.columns << " " << c.row << "," << c.column;
    EXPECT_EQ(memory()[kVideo + c.offset + 1], 0x1E);
    memory()[kVideo + c.offset] = 'P';  // a POKE into video memory shows on the screen
    uint8_t character, attribute;
    machine_.MachReadScreenChar(c.row, c.column, &character, &attribute);
    EXPECT_EQ(character, 'P');
    EXPECT_EQ(machine_.MachScreenAttr(c.row, c.column), 0x1E);
  }
}

TEST_F(TextVideoTest, CellsOutsideTheScreenReadAsBlanksAndIgnoreWrites) {
  ASSERT_TRUE(machine_.MachWidth(40, 25));
  // Offset 80 is row 2, column 1 at 40 columns, the cell a write to row 1, column 41 would hit if
  // the column were not checked.
  uint8_t before = memory()[kVideo + 80];
  machine_.MachWriteScreenChar('X', 7, 1, 41);
  EXPECT_EQ(memory()[kVideo + 80], before);
  for (auto [row, column] : {std::pair{0, 1}, {26, 1}, {1, 0}, {1, 41}}) {
    // Starting from 0 proves that the read fills in both values even for a cell off the screen.
    uint8_t character = 0, attribute = 0;
    machine_.MachReadScreenChar(row, column, &character, &attribute);
    EXPECT_EQ(character, ' ');
    EXPECT_EQ(attribute, 7);
  }
}

TEST_F(TextVideoTest, ScrollingMovesRowsAndBlanksTheFreedRow) {
  // Each row gets its own letter, so a letter found later tells which row it came from.
  for (int row = 1; row <= 25; ++row) machine_.MachWriteScreenChar('A' + row, 7, row, 5);
  // Scrolls rows 3 to 6 up by one: row 3 takes the letter of row 4, row 6 becomes blank in the
  // given attribute, and rows 2 and 7 just outside keep theirs.
  machine_.MachScrollRegion(3, 6, true, 0x17);
  uint8_t c, a;
  machine_.MachReadScreenChar(2, 5, &c, &a);
  EXPECT_EQ(c, 'A' + 2);
  machine_.MachReadScreenChar(3, 5, &c, &a);
  EXPECT_EQ(c, 'A' + 4);
  machine_.MachReadScreenChar(5, 5, &c, &a);
  EXPECT_EQ(c, 'A' + 6);
  machine_.MachReadScreenChar(6, 5, &c, &a);
  EXPECT_EQ(c, ' ');
  EXPECT_EQ(a, 0x17);
  machine_.MachReadScreenChar(7, 5, &c, &a);
  EXPECT_EQ(c, 'A' + 7);

  // Downwards the freed row is the top one, and the letter of row 25 drops out. The first scroll
  // did not touch these rows, so they still hold their original letters.
  machine_.MachScrollRegion(10, 25, false, 0x07);
  machine_.MachReadScreenChar(10, 5, &c, &a);
  EXPECT_EQ(c, ' ');
  machine_.MachReadScreenChar(11, 5, &c, &a);
  EXPECT_EQ(c, 'A' + 10);
  machine_.MachReadScreenChar(25, 5, &c, &a);
  EXPECT_EQ(c, 'A' + 24);
}

TEST_F(TextVideoTest, ClearsCoverRowsTheWindowOrTheScreen) {
  auto fill = [&] {
    for (int row = 1; row <= 25; ++row) machine_.MachWriteScreenChar('#', 7, row, 1);
  };
  auto at = [&](int row) {
    uint8_t c, a;
    machine_.MachReadScreenChar(row, 1, &c, &a);
    return c;
  };
  fill();
  machine_.MachClearRegion(4, 5, 7);
  EXPECT_EQ(at(3), '#');
  EXPECT_EQ(at(4), ' ');
  EXPECT_EQ(at(5), ' ');
  EXPECT_EQ(at(6), '#');
  fill();
  // The arguments are the first row and the number of rows, so the window covers rows 10 to 14.
  machine_.MachSetTextWindow(10, 5);
  machine_.MachClearScreen(2);
  EXPECT_EQ(at(9), '#');
  EXPECT_EQ(at(10), ' ');
  EXPECT_EQ(at(14), ' ');
  EXPECT_EQ(at(15), '#');
  // The window is still set, yet this clear reaches all 25 rows.
  machine_.MachClearScreen(-1);
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(at(row), ' ');
}

TEST_F(TextVideoTest, WidthAcceptsOnlyTheTextGeometries) {
  EXPECT_FALSE(machine_.MachWidth(50, 25));
  EXPECT_FALSE(machine_.MachWidth(80, 43));
  EXPECT_EQ(machine_.ScreenColumns(), 80);
  EXPECT_TRUE(machine_.MachWidth(40, 25));
  EXPECT_EQ(machine_.ScreenColumns(), 40);
  EXPECT_EQ(machine_.ScreenRows(), 25);
  // 449h holds the video mode, 1 for 40 columns and 3 for 80 in colour; 44Ah holds the column
  // count.
  EXPECT_EQ(machine_.MachPeek(0x449), 1);
  EXPECT_EQ(machine_.MachPeek(0x44A), 40);
  EXPECT_TRUE(machine_.MachWidth(80, 0));
  EXPECT_EQ(machine_.MachPeek(0x449), 3);
  EXPECT_EQ(machine_.MachPeek(0x44A), 80);
}

TEST_F(TextVideoTest, CursorIsRecordedInTheBiosDataArea) {
  machine_.MachSetCursor(5, 12, true);
  // The BIOS counts from zero and stores the column below the row, so row 5, column 12 becomes 11
  // and then 4.
  EXPECT_EQ(machine_.MachPeek(0x450), 11);
  EXPECT_EQ(machine_.MachPeek(0x451), 4);
  // Only the start line is given; the end line, kept at 460h, reads 7.
  machine_.MachSetCursorShape(true, 0, -1);
  EXPECT_EQ(machine_.MachPeek(0x461), 0);
  EXPECT_EQ(machine_.MachPeek(0x460), 7);
  DisplaySnapshot snapshot = machine_.TakeDisplaySnapshot();
  EXPECT_EQ(snapshot.cursorRow, 5);
  EXPECT_EQ(snapshot.cursorColumn, 12);
  EXPECT_TRUE(snapshot.cursorVisible);
  EXPECT_EQ(snapshot.cursorStart, 0);
}

TEST_F(TextVideoTest, ScreenSelectsPagesAndRefusesWhatTheModeTableLacks) {
  // Set to true beforehand so that the check below proves the call stores false.
  bool changed = true;
  // Page 1 becomes active while page 0 stays visible: writes land 1000h bytes further on and the
  // snapshot does not show them.
  EXPECT_TRUE(machine_.MachScreenMode(List({0, 1, 1, 0}), &changed));
  EXPECT_FALSE(changed);
  machine_.MachWriteScreenChar('P', 7, 1, 1);
  EXPECT_EQ(memory()[kVideo + 0x1000], 'P');
  EXPECT_NE(memory()[kVideo], 'P');
  EXPECT_EQ(machine_.TakeDisplaySnapshot().cells[0], ' ');
  // The visual page defaults to the active page.
  EXPECT_TRUE(machine_.MachScreenMode(List({-1, -1, 1}), &changed));
  EXPECT_EQ(machine_.TakeDisplaySnapshot().cells[0], 'P');
  // The visible page's offset, 1000h, stored low byte first.
  EXPECT_EQ(machine_.MachPeek(0x44E), 0x00);
  EXPECT_EQ(machine_.MachPeek(0x44F), 0x10);

  // Refused are lists that give no value, modes 3, 6 and 10, page 4 as active or visible page, and
  // a fifth parameter.
  for (auto list : {List({}), List({-1, -1}), List({3}), List({6}), List({10}), List({0, 1, 4}),
                    List({0, 1, 0, 4}), List({0, 1, 0, 0, 1})}) {
    EXPECT_FALSE(machine_.MachScreenMode(list, &changed));
  }
  // Changing only the second parameter from 1 to 0 already counts as a mode change, and the mode
  // byte becomes 2.
  EXPECT_TRUE(machine_.MachScreenMode(List({0, 0}), &changed));
  EXPECT_TRUE(changed);
  EXPECT_EQ(machine_.MachPeek(0x449), 2);
  EXPECT_EQ(memory()[kVideo + 0x1000], ' ');  // a mode change clears every page
  EXPECT_TRUE(machine_.MachIsTextMode());
}

TEST_F(TextVideoTest, ColorGivesTheTextAttribute) {
  struct Case {
    std::initializer_list<int> values;
    uint8_t attribute;
  };
  uint8_t attribute = 0;
  // The cases build on each other, as omitted values keep the earlier colour. {14, 1} gives 1 * 16
  // + 14 = 1Eh; background 9 loses its high bit and gives 1 again; foreground 20 is 16 + 4, whose
  // 16 becomes the blink bit, so 80h + 10h + 4 = 94h.
  for (Case c : {Case{{14, 1}, 0x1E}, Case{{-1, 9}, 0x1E}, Case{{20}, 0x94},
                 Case{{7, 0, 3, 200}, 0x07}, Case{{}, 0x07}}) {
    ASSERT_TRUE(machine_.MachColor(List(c.values), &attribute));
    EXPECT_EQ(attribute, c.attribute);
  }
  for (auto list : {List({32}), List({1, 16}), List({1, 1, 16}), List({1, 1, 1, 1, 1})}) {
    EXPECT_FALSE(machine_.MachColor(list, &attribute));
  }
}

TEST_F(TextVideoTest, PaletteEntriesTakeColoursOfTheSixtyFour) {
  EXPECT_TRUE(machine_.MachPaletteSet(1, 63));
  // A colour of -1 leaves the entry as it was, here still 2.
  EXPECT_TRUE(machine_.MachPaletteSet(2, -1));
  EXPECT_FALSE(machine_.MachPaletteSet(16, 1));
  EXPECT_FALSE(machine_.MachPaletteSet(1, 64));
  DisplaySnapshot snapshot = machine_.TakeDisplaySnapshot();
  EXPECT_EQ(snapshot.palette[1], 63);
  EXPECT_EQ(snapshot.palette[2], 2);
  // The bad value comes last, after valid ones for entries 1 to 14, so a call that stored entries
  // while still checking would be caught.
  int16_t colours[16] = {-1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 64};
  EXPECT_FALSE(machine_.MachPaletteUsing(colours));
  EXPECT_EQ(machine_.TakeDisplaySnapshot().palette[1], 63);  // nothing set on a refusal
  colours[15] = 9;
  EXPECT_TRUE(machine_.MachPaletteUsing(colours));
  EXPECT_EQ(machine_.TakeDisplaySnapshot().palette[15], 9);
  machine_.MachPaletteReset();
  EXPECT_EQ(machine_.TakeDisplaySnapshot().palette, VideoState::kDefaultPalette);
}

TEST_F(TextVideoTest, CharacterClassesFollowTheOutputMode) {
  uint8_t shown;
  for (int c = 0; c < 256; ++c) {
    // In normal mode these codes act instead of showing a glyph. Raw mode counts every code below
    // 20h as an action but not FFh, and key labels have none.
    bool action = c == 7 || (c >= 9 && c <= 13) || (c >= 0x1C && c <= 0x1F) || c == 0xFF;
    EXPECT_EQ(machine_.MachCharClass(c, CharMode::kNormal, &shown), action) << c;
    EXPECT_EQ(machine_.MachCharClass(c, CharMode::kRaw, &shown), c < 0x20) << c;
    EXPECT_FALSE(machine_.MachCharClass(c, CharMode::kKeyLabel, &shown));
  }
  // A key label shows a carriage return as character 1Bh, the left arrow of code page 437, and a
  // line feed as '<'.
  machine_.MachCharClass('\r', CharMode::kKeyLabel, &shown);
  EXPECT_EQ(shown, 0x1B);
  machine_.MachCharClass('\n', CharMode::kKeyLabel, &shown);
  EXPECT_EQ(shown, '<');
}

TEST_F(TextVideoTest, KeyLineLayoutFollowsTheWidth) {
  int width, perLine, first;
  machine_.MachKeyLineLayout(&width, &perLine, &first);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(perLine, 10);
  EXPECT_EQ(first, 1);
  machine_.MachWidth(40, 25);
  machine_.MachKeyLineLayout(&width, &perLine, &first);
  EXPECT_EQ(perLine, 5);
}

TEST_F(TextVideoTest, ScreenTextShowsTheDisplayGlyphs) {
  machine_.MachWriteScreenChar('O', 7, 1, 1);
  machine_.MachWriteScreenChar('k', 7, 1, 2);
  machine_.MachWriteScreenChar(0x01, 7, 2, 1);
  machine_.MachWriteScreenChar(0xC9, 7, 2, 2);
  std::string text = machine_.VisibleScreenText();
  // Trailing blanks are dropped, but each of the 25 rows still ends in a newline, the empty ones
  // included. Codes 01h and C9h come out as the Unicode forms of their code page 437 glyphs.
  std::string expected = "Ok\n\u263A\u2554\n\n";
  EXPECT_EQ(text.substr(0, expected.size()), expected);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 25);
}

}  // namespace
}  // namespace okb

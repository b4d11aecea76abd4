/*
 * Feeds the bytes a terminal sends into TerminalKeyParser and compares the keys that come out with
 * PC key codes, scan codes and shift states. Most tests go through a helper that makes a new
 * parser for each string, so no half-read sequence carries over from one case to the next. The
 * test of partial sequences instead keeps one parser over several Feed calls, since what it holds
 * between them is the point there.
 */
#include "host/terminal_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/cp437.h"

namespace okb {
namespace {

// An ESC at the end of the input may be the start of a longer sequence, so the parser holds it
// back; Flush tells it that nothing more is coming and turns it into the Escape key.
std::vector<TerminalKey> Parse(const std::string& bytes, bool flush = true) {
  TerminalKeyParser parser;
  std::vector<TerminalKey> keys;
  parser.Feed(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), keys);
  if (flush) parser.Flush(keys);
  return keys;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. The test therefore
// runs on after a wrong count, and kNoKey avoids reading from an empty list.
KeyCode Only(const std::string& bytes) {
  std::vector<TerminalKey> keys = Parse(bytes);
  EXPECT_EQ(keys.size(), 1u) << bytes;
  return keys.empty() ? kNoKey : keys[0].code;
}

TEST(TerminalKeysTest, SequencesBecomePcKeyCodes) {
  struct Case {
    const char* bytes;
    KeyCode code;
  };
  // In the cursor and function key sequences the number after the semicolon is the modifier: 2 for
  // Shift, 3 for Alt, 5 for Ctrl. ESC before an ordinary character means Alt. The literal for
  // Alt+1 is split in two because a hex escape takes in every hex digit that follows it.
  const Case cases[] = {
      {"a", PlainKey('a')},
      {"\r", CommandKey(0x0D)},
      {"\x7f", CommandKey(0x08)},
      {"\t", CommandKey(0x09)},
      {"\x01", CommandKey(0x01)},
      {"\x10", PlainKey(0x10)},
      {"\x1b", kEscapeKey},
      {"\x1b[A", CommandKey(key::kCursorUp)},
      {"\x1b[B", CommandKey(key::kCursorDown)},
      {"\x1b[C", CommandKey(key::kCursorRight)},
      {"\x1b[D", CommandKey(key::kCursorLeft)},
      {"\x1bOA", CommandKey(key::kCursorUp)},
      {"\x1b[1;5D", CommandKey(key::kWordLeft)},
      {"\x1b[1;5C", CommandKey(key::kWordRight)},
      {"\x1b[H", CommandKey(key::kHome)},
      {"\x1b[1~", CommandKey(key::kHome)},
      {"\x1b[1;5H", CommandKey(key::kCtrlHome)},
      {"\x1b[F", CommandKey(key::kEnd)},
      {"\x1b[4~", CommandKey(key::kEnd)},
      {"\x1b[1;5F", CommandKey(key::kCtrlEnd)},
      {"\x1b[1;3F", CommandKey(key::kAltEnd)},
      {"\x1b[2~", CommandKey(key::kInsert)},
      {"\x1b[3~", CommandKey(key::kDelete)},
      {"\x1b[Z", CommandKey(key::kShiftTab)},
      {"\x1bOP", Class80Key(0x20)},
      {"\x1bOS", Class80Key(0x23)},
      {"\x1b[15~", Class80Key(0x24)},
      {"\x1b[21~", Class80Key(0x29)},
      {"\x1b[[A", Class80Key(0x20)},
      {"\x1b[1;2P", ExtendedKey(0x54)},
      {"\x1b[21;5~", ExtendedKey(0x67)},
      {"\x1b[5~", ExtendedKey(0x49)},
      {"\x1b[6~", ExtendedKey(0x51)},
      {"\x1b[24~", ExtendedKey(0x86)},
      {"\x1bx", Class80Key('X')},
      {"\x1b"
       "1",
       ExtendedKey(0x78)},
      {"\xc3\xa7", PlainKey(0x87)},  // the PC's c cedilla
      {"\xce\xbc", PlainKey(0xE6)},  // Greek mu, written for the PC's micro sign
  };
  for (const Case& c : cases) EXPECT_EQ(Only(c.bytes), c.code) << c.bytes;
}

// Every glyph the screen shows for a code outside printable ASCII, pasted as UTF-8, types that
// code as a character: the symbols of 01h-1Fh are not control keys.
TEST(TerminalKeysTest, PastedGlyphsTypeTheirCharacterCodes) {
  for (int code = 1; code < 0x100; ++code) {
    if (code >= 0x20 && code < 0x7F) continue;
    std::string utf8;
    AppendUtf8(utf8, Cp437ToUnicode(static_cast<uint8_t>(code)));
    EXPECT_EQ(Only(utf8), PlainKey(static_cast<uint8_t>(code))) << code;
  }
  // Two glyphs of three bytes each and a plain letter in one string: the parser must find where
  // each character ends.
  std::vector<TerminalKey> keys = Parse("\xe2\x98\xba\xe2\x95\x90x");  // smiley, double bar, x
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].code, PlainKey(0x01));
  EXPECT_EQ(keys[1].code, PlainKey(0xCD));
  EXPECT_EQ(keys[2].code, PlainKey('x'));
}

TEST(TerminalKeysTest, CtrlCIsTheBreakKey) {
  std::vector<TerminalKey> keys = Parse("ab\x03");
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_TRUE(keys[2].isBreak);
  EXPECT_FALSE(keys[0].isBreak);
}

TEST(TerminalKeysTest, PartialSequencesWaitForTheirRest) {
  TerminalKeyParser parser;
  std::vector<TerminalKey> keys;
  const uint8_t first[] = {0x1b, '['};
  parser.Feed(first, sizeof first, keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(parser.HasPartialInput());
  const uint8_t rest[] = {'1', '5', '~', 'z'};
  // One call both completes the held sequence, ESC [ 15~, and delivers the letter after it. The
  // list is only added to, so the counts below include earlier keys.
  parser.Feed(rest, sizeof rest, keys);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0].code, Class80Key(0x24));
  EXPECT_EQ(keys[1].code, PlainKey('z'));
  const uint8_t esc[] = {0x1b};
  parser.Feed(esc, 1, keys);
  EXPECT_EQ(keys.size(), 2u);
  parser.Flush(keys);
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[2].code, kEscapeKey);
}

TEST(TerminalKeysTest, KeysCarryScanCodesAndShiftState) {
  // The letters a, A and Ctrl+A come from the same key, so they share scan code 0x1E and differ
  // only in shift state.
  std::vector<TerminalKey> keys = Parse("aA\x01\x1b[1;2A");
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].scanCode, 0x1E);
  EXPECT_EQ(keys[0].shiftState, 0);
  EXPECT_EQ(keys[1].scanCode, 0x1E);
  EXPECT_EQ(keys[1].shiftState, shift::kLeftShift);
  EXPECT_EQ(keys[2].scanCode, 0x1E);
  EXPECT_EQ(keys[2].shiftState, shift::kCtrl);
  EXPECT_EQ(keys[3].scanCode, 0x48);
  EXPECT_EQ(keys[3].shiftState, shift::kLeftShift);
}

}  // namespace
}  // namespace okb

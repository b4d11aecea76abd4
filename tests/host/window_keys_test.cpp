// The window's key events as the PC's key codes, scan codes and keyboard flags.
#include "host/window_keys.h"

#include <gtest/gtest.h>

namespace okb {
namespace {

using Action = WindowKey::Action;

// One row pairs an SDL key press with the result it must give. Rows whose action is not kKey
// expect kNoKey and scan code 0, so a new row of that sort must leave both empty.
struct KeyDownCase {
  const char* name;
  SDL_Scancode scancode;
  SDL_Keycode keycode;
  uint16_t modifiers;
  Action action;
  KeyCode code;
  uint8_t scanCode;
};

// The scan code names the physical key and stays the same under modifiers, while the key code
// changes: F1 alone gives Class80Key(0x20), Shift+F1 gives ExtendedKey(0x54), and both keep scan
// code 0x3B. Keys that type a character give kNone here because the text event delivers them;
// answering in both places would type them twice.
TEST(WindowKeysTest, KeyDownTable) {
  const KeyDownCase cases[] = {
      {"Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, 0, Action::kKey, CommandKey(0x0D), 0x1C},
      {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 0, Action::kKey, CommandKey(0x08),
       0x0E},
      {"Esc", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0, Action::kKey, kEscapeKey, 0x01},
      {"F1", SDL_SCANCODE_F1, SDLK_F1, 0, Action::kKey, Class80Key(0x20), 0x3B},
      {"F10", SDL_SCANCODE_F10, SDLK_F10, 0, Action::kKey, Class80Key(0x29), 0x44},
      {"Shift+F1", SDL_SCANCODE_F1, SDLK_F1, KMOD_LSHIFT, Action::kKey, ExtendedKey(0x54), 0x3B},
      {"Ctrl+F2", SDL_SCANCODE_F2, SDLK_F2, KMOD_LCTRL, Action::kKey, ExtendedKey(0x5F), 0x3C},
      {"Alt+F10", SDL_SCANCODE_F10, SDLK_F10, KMOD_LALT, Action::kKey, ExtendedKey(0x71), 0x44},
      {"Up", SDL_SCANCODE_UP, SDLK_UP, 0, Action::kKey, CommandKey(key::kCursorUp), 0x48},
      {"Ctrl+Left", SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_RCTRL, Action::kKey,
       CommandKey(key::kWordLeft), 0x4B},
      {"Home", SDL_SCANCODE_HOME, SDLK_HOME, 0, Action::kKey, CommandKey(key::kHome), 0x47},
      {"Ctrl+End", SDL_SCANCODE_END, SDLK_END, KMOD_LCTRL, Action::kKey, CommandKey(key::kCtrlEnd),
       0x4F},
      {"PgUp", SDL_SCANCODE_PAGEUP, SDLK_PAGEUP, 0, Action::kKey, ExtendedKey(0x49), 0x49},
      {"Ctrl+PgDn", SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN, KMOD_LCTRL, Action::kKey,
       ExtendedKey(0x76), 0x51},
      {"Ins", SDL_SCANCODE_INSERT, SDLK_INSERT, 0, Action::kKey, CommandKey(key::kInsert), 0x52},
      {"Del", SDL_SCANCODE_DELETE, SDLK_DELETE, 0, Action::kKey, CommandKey(key::kDelete), 0x53},
      {"keypad 8 without Num Lock", SDL_SCANCODE_KP_8, SDLK_KP_8, 0, Action::kKey,
       CommandKey(key::kCursorUp), 0x48},
      {"keypad 8 with Num Lock types", SDL_SCANCODE_KP_8, SDLK_KP_8, KMOD_NUM, Action::kNone,
       kNoKey, 0},
      {"Alt+A", SDL_SCANCODE_A, SDLK_a, KMOD_LALT, Action::kKey, Class80Key('A'), 0x1E},
      {"Alt+1", SDL_SCANCODE_1, SDLK_1, KMOD_LALT, Action::kKey, ExtendedKey(0x78), 0x02},
      {"Ctrl+A", SDL_SCANCODE_A, SDLK_a, KMOD_LCTRL, Action::kKey, CommandKey(0x01), 0x1E},
      {"Ctrl+C is break", SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL, Action::kBreak, kNoKey, 0},
      {"Ctrl+Break", SDL_SCANCODE_PAUSE, SDLK_PAUSE, KMOD_LCTRL, Action::kBreak, kNoKey, 0},
      {"Pause", SDL_SCANCODE_PAUSE, SDLK_PAUSE, 0, Action::kPause, kNoKey, 0},
      {"Ctrl+Num Lock", SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_LCTRL, Action::kPause,
       kNoKey, 0},
      {"Alt+Enter", SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, Action::kToggleFullScreen, kNoKey,
       0},
      {"a letter types as text", SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, Action::kNone, kNoKey, 0},
      {"AltGr+Q types as text", SDL_SCANCODE_Q, SDLK_q, KMOD_RALT, Action::kNone, kNoKey, 0},
  };
  // EXPECT rather than ASSERT lets the loop go on after a mismatch, and the case name tells which
  // row failed.
  for (const KeyDownCase& c : cases) {
    WindowKey key = MapWindowKeyDown(c.scancode, c.keycode, c.modifiers);
    EXPECT_EQ(key.action, c.action) << c.name;
    EXPECT_EQ(key.code, c.code) << c.name;
    EXPECT_EQ(key.scanCode, c.scanCode) << c.name;
  }
}

TEST(WindowKeysTest, TextInputTypesTheLayoutsCharacters) {
  // The input is UTF-8, so nine bytes hold five characters. The two bytes C3 A9 become the single
  // PC code 0x82, and the three bytes of the last character yield no key at all.
  std::vector<WindowKey> keys = MapWindowText("aZ@\xC3\xA9\xE2\x82\xAC", 0);  // a Z @ é €
  ASSERT_EQ(keys.size(), 4u);  // the euro sign is not in the PC's set
  EXPECT_EQ(keys[0].code, PlainKey('a'));
  EXPECT_EQ(keys[0].scanCode, 0x1E);
  EXPECT_EQ(keys[1].code, PlainKey('Z'));
  // The modifiers passed were 0, so the Shift state comes from the character: a capital Z needs
  // Shift on the PC's keyboard.
  EXPECT_EQ(keys[1].shiftState, shift::kLeftShift);
  EXPECT_EQ(keys[2].code, PlainKey('@'));
  EXPECT_EQ(keys[3].code, PlainKey(0x82));
  // Text that arrives with Ctrl or left Alt held is dropped, since the key-down mapping already
  // answers for those combinations. Right Alt must let text through, because many layouts reach
  // characters such as @ with AltGr.
  EXPECT_TRUE(MapWindowText("a", KMOD_LCTRL).empty());
  EXPECT_TRUE(MapWindowText("a", KMOD_LALT).empty());
  EXPECT_EQ(MapWindowText("@", KMOD_RALT).size(), 1u);
}

TEST(WindowKeysTest, LockKeysInTheBiosFlags) {
  // The second argument supplies the Insert bit, which the SDL modifiers passed here do not carry.
  EXPECT_EQ(BiosShiftFlags(KMOD_CAPS | KMOD_NUM | KMOD_SCROLL, false),
            shift::kCapsLock | shift::kNumLock | shift::kScrollLock);
  // The two Shift keys keep separate bits, while right Ctrl and left Alt are reported by the
  // general kCtrl and kAlt bits.
  EXPECT_EQ(BiosShiftFlags(KMOD_LSHIFT | KMOD_RSHIFT | KMOD_RCTRL | KMOD_LALT, true),
            shift::kLeftShift | shift::kRightShift | shift::kCtrl | shift::kAlt | shift::kInsert);
}

}  // namespace
}  // namespace okb

// The window's keyboard: SDL scancodes for the PC's named keys, text input for characters.
#include "host/window_keys.h"

#include <cstring>

#include "host/terminal_keys.h"

namespace okb {

namespace {

// Turns SDL key presses and text input into the PC's key codes. A press is tested in a fixed
// order, first for window and machine actions, then for named keys, then for Alt and Ctrl
// combinations; what is left gives kNone, and its character comes through the text path instead.
// Both paths share a decoder built on the terminal's key parser. The text path gives nothing while
// Ctrl or left Alt is held, so a combination is not typed twice.
constexpr uint16_t kCtrl = KMOD_LCTRL | KMOD_RCTRL;

WindowKey Key(KeyCode code, uint8_t scanCode, uint8_t shiftState) {
  return WindowKey{WindowKey::Action::kKey, code, scanCode, shiftState};
}

// Only the action counts here; the code stays kNoKey, so such a result must not be queued as a
// key.
WindowKey Action(WindowKey::Action action) {
  WindowKey key;
  key.action = action;
  return key;
}

// Characters decoded the way the terminal's keyboard decodes them (control characters, ASCII
// with its US scan code, the PC's glyphs).
std::vector<WindowKey> DecodeCharacters(const char* bytes, size_t count) {
  TerminalKeyParser parser;
  std::vector<TerminalKey> keys;
  parser.Feed(reinterpret_cast<const uint8_t*>(bytes), count, keys);
  // The parser lives for this one call and gets no more bytes, so whatever it still holds has to
  // come out now.
  parser.Flush(keys);
  std::vector<WindowKey> result;
  for (const TerminalKey& key : keys) {
    if (key.isBreak) {
      result.push_back(Action(WindowKey::Action::kBreak));
    } else {
      result.push_back(Key(key.code, key.scanCode, key.shiftState));
    }
  }
  return result;
}

// F1..F10: the function keys of the key line unshifted, extended codes with Shift, Ctrl, Alt.
WindowKey FunctionKey(int n, uint8_t state) {
  // `n` counts from 0, so F1 has scan code 0x3B and F10, with n = 9, has 0x44.
  uint8_t scan = static_cast<uint8_t>(0x3B + n);
  // The order of the tests decides between modifiers held together: Alt goes before Ctrl, and Ctrl
  // before Shift.
  if (state & shift::kAlt) return Key(ExtendedKey(static_cast<uint8_t>(0x68 + n)), scan, state);
  if (state & shift::kCtrl) return Key(ExtendedKey(static_cast<uint8_t>(0x5E + n)), scan, state);
  if (state & (shift::kLeftShift | shift::kRightShift)) {
    return Key(ExtendedKey(static_cast<uint8_t>(0x54 + n)), scan, state);
  }
  return Key(Class80Key(static_cast<uint8_t>(key::kFunctionKey1 + n)), scan, state);
}

// The keypad without Num Lock is the cursor block.
SDL_Scancode CursorBlockKey(SDL_Scancode scancode, uint16_t modifiers) {
  // With Num Lock on, the keypad's digits and period pass through unchanged; NamedKey does not
  // know them, so they are typed by text input.
  if (modifiers & KMOD_NUM) return scancode;
  switch (scancode) {
    case SDL_SCANCODE_KP_8:
      return SDL_SCANCODE_UP;
    case SDL_SCANCODE_KP_2:
      return SDL_SCANCODE_DOWN;
    case SDL_SCANCODE_KP_4:
      return SDL_SCANCODE_LEFT;
    case SDL_SCANCODE_KP_6:
      return SDL_SCANCODE_RIGHT;
    case SDL_SCANCODE_KP_7:
      return SDL_SCANCODE_HOME;
    case SDL_SCANCODE_KP_1:
      return SDL_SCANCODE_END;
    case SDL_SCANCODE_KP_9:
      return SDL_SCANCODE_PAGEUP;
    case SDL_SCANCODE_KP_3:
      return SDL_SCANCODE_PAGEDOWN;
    case SDL_SCANCODE_KP_0:
      return SDL_SCANCODE_INSERT;
    case SDL_SCANCODE_KP_PERIOD:
      return SDL_SCANCODE_DELETE;
    default:
      return scancode;
  }
}

// An unknown key comes back with action kNone, which tells MapWindowKeyDown to go on to its Alt
// and Ctrl combinations.
WindowKey NamedKey(SDL_Scancode scancode, uint8_t state) {
  bool ctrl = state & shift::kCtrl;
  bool alt = state & shift::kAlt;
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
      return Key(CommandKey(0x0D), 0x1C, state);
    case SDL_SCANCODE_BACKSPACE:
      return Key(CommandKey(0x08), 0x0E, state);
    case SDL_SCANCODE_TAB:
      return Key(CommandKey(0x09), 0x0F, state);
    case SDL_SCANCODE_ESCAPE:
      return Key(kEscapeKey, 0x01, state);
    case SDL_SCANCODE_UP:
      return Key(CommandKey(key::kCursorUp), 0x48, state);
    case SDL_SCANCODE_DOWN:
      return Key(CommandKey(key::kCursorDown), 0x50, state);
    case SDL_SCANCODE_LEFT:
      return Key(CommandKey(ctrl ? key::kWordLeft : key::kCursorLeft), 0x4B, state);
    case SDL_SCANCODE_RIGHT:
      return Key(CommandKey(ctrl ? key::kWordRight : key::kCursorRight), 0x4D, state);
    case SDL_SCANCODE_HOME:
      return Key(CommandKey(ctrl ? key::kCtrlHome : key::kHome), 0x47, state);
    case SDL_SCANCODE_END:
      // With both held, Ctrl is chosen over Alt.
      return Key(CommandKey(ctrl ? key::kCtrlEnd : alt ? key::kAltEnd : key::kEnd), 0x4F, state);
    case SDL_SCANCODE_INSERT:
      return Key(CommandKey(key::kInsert), 0x52, state);
    case SDL_SCANCODE_DELETE:
      return Key(CommandKey(key::kDelete), 0x53, state);
    case SDL_SCANCODE_PAGEUP:
      // Ctrl changes only the extended code; the scan code names the physical key and stays 0x49.
      return Key(ExtendedKey(ctrl ? 0x84 : 0x49), 0x49, state);
    case SDL_SCANCODE_PAGEDOWN:
      return Key(ExtendedKey(ctrl ? 0x76 : 0x51), 0x51, state);
    case SDL_SCANCODE_F11:
      return Key(ExtendedKey(0x85), 0x57, state);
    case SDL_SCANCODE_F12:
      return Key(ExtendedKey(0x86), 0x58, state);
    case SDL_SCANCODE_PRINTSCREEN:
      if (ctrl) return Key(CommandKey(key::kCtrlPrintScreen), 0x37, state);
      return WindowKey{};
    default:
      break;
  }
  // SDL numbers F1 to F10 in sequence, so the difference is the index from 0. F11 and F12 have
  // codes outside that series and are handled above.
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    return FunctionKey(scancode - SDL_SCANCODE_F1, state);
  }
  return WindowKey{};
}

}  // namespace

uint8_t BiosShiftFlags(uint16_t modifiers, bool insert) {
  uint8_t flags = insert ? shift::kInsert : 0;
  if (modifiers & KMOD_RSHIFT) flags |= shift::kRightShift;
  if (modifiers & KMOD_LSHIFT) flags |= shift::kLeftShift;
  if (modifiers & kCtrl) flags |= shift::kCtrl;
  // Right Alt sets no flag, so AltGr characters are not taken for Alt combinations.
  if (modifiers & KMOD_LALT) flags |= shift::kAlt;
  if (modifiers & KMOD_SCROLL) flags |= shift::kScrollLock;
  if (modifiers & KMOD_NUM) flags |= shift::kNumLock;
  if (modifiers & KMOD_CAPS) flags |= shift::kCapsLock;
  return flags;
}

WindowKey MapWindowKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers) {
  // A key's own state leaves out the insert flag; the window's event loop reports that one to the
  // machine separately.
  uint8_t state = BiosShiftFlags(modifiers, false);
  bool ctrl = modifiers & kCtrl;
  bool alt = modifiers & KMOD_LALT;
  // Tested before the named keys, which would otherwise turn Alt+Enter into a plain Enter for the
  // machine.
  if (alt && (scancode == SDL_SCANCODE_RETURN || scancode == SDL_SCANCODE_KP_ENTER)) {
    return Action(WindowKey::Action::kToggleFullScreen);
  }
  if (scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_SCROLLLOCK) {
    // Ctrl+Pause is Ctrl+Break (so is Ctrl+Scroll Lock, the key that says Break on its front).
    if (ctrl) return Action(WindowKey::Action::kBreak);
    return scancode == SDL_SCANCODE_PAUSE ? Action(WindowKey::Action::kPause) : WindowKey{};
  }
  if (scancode == SDL_SCANCODE_NUMLOCKCLEAR) {
    return ctrl ? Action(WindowKey::Action::kPause) : WindowKey{};
  }
  WindowKey named = NamedKey(CursorBlockKey(scancode, modifiers), state);
  if (named.action != WindowKey::Action::kNone) return named;
  // Taken from the keycode, so letters follow the user's layout and not the position of the key.
  bool letter = keycode >= SDLK_a && keycode <= SDLK_z;
  bool digit = keycode >= SDLK_0 && keycode <= SDLK_9;
  if (alt && letter) {
    char lower = static_cast<char>(keycode);
    // The lower-case letter is decoded only to borrow its scan code; the key code is built from
    // the capital, so Alt+A carries 'A'.
    WindowKey key = DecodeCharacters(&lower, 1).at(0);
    return Key(Class80Key(static_cast<uint8_t>(keycode - SDLK_a + 'A')), key.scanCode, state);
  }
  if (alt && digit) {
    // Follows the order of the digit row, where 0 comes last: Alt+1 gives code 0x78 and scan code
    // 0x02, Alt+0 gives 0x81 and 0x0B.
    uint8_t n = keycode == SDLK_0 ? 9 : static_cast<uint8_t>(keycode - SDLK_1);
    return Key(ExtendedKey(static_cast<uint8_t>(0x78 + n)), static_cast<uint8_t>(0x02 + n), state);
  }
  if (ctrl && !alt) {
    char control = 0;
    // Letters become control characters 1 to 26: Ctrl+C gives 3.
    if (letter) control = static_cast<char>(keycode - SDLK_a + 1);
    if (keycode == SDLK_BACKSLASH) control = 0x1C;
    if (keycode == SDLK_RIGHTBRACKET) control = 0x1D;
    if (keycode == SDLK_6) control = 0x1E;
    if (keycode == SDLK_MINUS) control = 0x1F;
    // Returned directly because a `control` of 0 means below that there is no control character.
    if (keycode == SDLK_2) return Key(ExtendedKey(0x03), 0x03, state);
    if (control != 0) {
      std::vector<WindowKey> keys = DecodeCharacters(&control, 1);
      if (keys.empty()) return WindowKey{};
      // The decoder may also answer with a break, which carries no shift state; only an ordinary
      // key takes the modifiers really held.
      if (keys[0].action == WindowKey::Action::kKey) keys[0].shiftState = state;
      return keys[0];
    }
  }
  return WindowKey{};
}

std::vector<WindowKey> MapWindowText(const char* utf8, uint16_t modifiers) {
  // MapWindowKeyDown has already handled these combinations, so their text would count as a second
  // key.
  if (modifiers & (kCtrl | KMOD_LALT)) return {};
  std::vector<WindowKey> keys = DecodeCharacters(utf8, std::strlen(utf8));
  // Text input never holds control characters; what decodes as one is dropped.
  std::erase_if(keys, [](const WindowKey& key) {
    return key.action != WindowKey::Action::kKey || IsCommandKey(key.code);
  });
  return keys;
}

}  // namespace okb

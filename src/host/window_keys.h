// The window's keyboard: SDL key events and text input as the PC's key codes.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <cstdint>
#include <vector>

#include "base/key_codes.h"

namespace okb {

// What one SDL event means to the machine.
struct WindowKey {
  enum class Action { kNone, kKey, kBreak, kPause, kToggleFullScreen };
  Action action = Action::kNone;
  KeyCode code = kNoKey;
  uint8_t scanCode = 0;
  uint8_t shiftState = 0;
};

// A key pressed. Keys that type a character give kNone here: their character arrives as text
// input, in the keyboard layout's own form. Left Alt is the PC's Alt key; right Alt is AltGr,
// which types the layout's third characters.
WindowKey MapWindowKeyDown(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t modifiers);

// The characters of a text input event (UTF-8): printable ASCII and the glyphs of the PC's
// character set; nothing while Ctrl or left Alt is held (the key event carries those).
std::vector<WindowKey> MapWindowText(const char* utf8, uint16_t modifiers);

// The BIOS keyboard flags (0040:0017) for SDL's modifier state; `insert` keeps the flag the
// Ins key toggles.
uint8_t BiosShiftFlags(uint16_t modifiers, bool insert);

}  // namespace okb

// Decoding terminal input (escape sequences, UTF-8) into PC keys.
#include "host/terminal_keys.h"

#include <cctype>
#include <cstring>

#include "machine/cp437.h"

namespace okb {

namespace {

// Turns a terminal's byte stream into PC keys that carry a scan code and shift state. Feed appends
// bytes to pending_ and takes keys off its front until DecodeOne returns 0, which means the bytes
// left there may still grow into a longer sequence. They wait for the next Feed or for Flush,
// which passes final as true to force a decision. DecodeOne handles plain bytes and UTF-8 and
// hands ESC to DecodeEscape, which uses DecodeCsi; sequences become a NamedKey first, and
// NamedKeyCode then applies the modifiers.
constexpr uint8_t kEsc = 0x1B;

// The keys of a PC keyboard that terminals send as escape sequences.
enum class NamedKey {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kShiftTab,
  // F1 to F12 must stay consecutive and in this order, because the decoders reach them by adding
  // an offset to kF1 or kF6.
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  // Marks a sequence that is recognised in form but has no PC key; its bytes are used up and no
  // key is reported.
  kNone,
};

// Terminal modifier parameter (1 + bits: 1 shift, 2 alt, 4 ctrl) as BIOS shift bits.
uint8_t ShiftStateOf(int modifier) {
  // A parameter left out arrives as 0 and counts as no modifier; 5 gives bits 4, which is Ctrl
  // alone.
  int bits = modifier > 0 ? modifier - 1 : 0;
  uint8_t state = 0;
  if (bits & 1) state |= shift::kLeftShift;
  if (bits & 2) state |= shift::kAlt;
  if (bits & 4) state |= shift::kCtrl;
  return state;
}

TerminalKey Key(KeyCode code, uint8_t scanCode, uint8_t shiftState) {
  TerminalKey key;
  key.code = code;
  key.scanCode = scanCode;
  key.shiftState = shiftState;
  return key;
}

// Alt, Ctrl and Shift choose a different key code for some keys, while the scan code stays that of
// the physical key.
TerminalKey NamedKeyCode(NamedKey named, uint8_t state) {
  bool ctrl = state & shift::kCtrl;
  bool alt = state & shift::kAlt;
  bool shifted = state & shift::kLeftShift;
  switch (named) {
    case NamedKey::kUp:
      return Key(CommandKey(key::kCursorUp), 0x48, state);
    case NamedKey::kDown:
      return Key(CommandKey(key::kCursorDown), 0x50, state);
    case NamedKey::kLeft:
      return Key(CommandKey(ctrl ? key::kWordLeft : key::kCursorLeft), 0x4B, state);
    case NamedKey::kRight:
      return Key(CommandKey(ctrl ? key::kWordRight : key::kCursorRight), 0x4D, state);
    case NamedKey::kHome:
      return Key(CommandKey(ctrl ? key::kCtrlHome : key::kHome), 0x47, state);
    case NamedKey::kEnd:
      return Key(CommandKey(ctrl ? key::kCtrlEnd : alt ? key::kAltEnd : key::kEnd), 0x4F, state);
    case NamedKey::kInsert:
      return Key(CommandKey(key::kInsert), 0x52, state);
    case NamedKey::kDelete:
      return Key(CommandKey(key::kDelete), 0x53, state);
    case NamedKey::kPageUp:
      return Key(ExtendedKey(ctrl ? 0x84 : 0x49), 0x49, state);
    case NamedKey::kPageDown:
      return Key(ExtendedKey(ctrl ? 0x76 : 0x51), 0x51, state);
    case NamedKey::kShiftTab:
      // The sequence itself means Shift is down, so the shift state is set here instead of being
      // taken from a modifier parameter.
      return Key(CommandKey(key::kShiftTab), 0x0F, shift::kLeftShift);
    case NamedKey::kF11:
      return Key(ExtendedKey(0x85), 0x57, state);
    case NamedKey::kF12:
      return Key(ExtendedKey(0x86), 0x58, state);
    case NamedKey::kNone:
      return TerminalKey{};
    default:
      break;
  }
  // Only F1 to F10 get here. F3 gives n = 2 and scan code 0x3D; its extended code is 0x6A with
  // Alt, 0x60 with Ctrl and 0x56 with Shift. When several modifiers are down, Alt wins over Ctrl
  // and Ctrl over Shift.
  int n = static_cast<int>(named) - static_cast<int>(NamedKey::kF1);
  uint8_t scan = static_cast<uint8_t>(0x3B + n);
  if (alt) return Key(ExtendedKey(static_cast<uint8_t>(0x68 + n)), scan, state);
  if (ctrl) return Key(ExtendedKey(static_cast<uint8_t>(0x5E + n)), scan, state);
  if (shifted) return Key(ExtendedKey(static_cast<uint8_t>(0x54 + n)), scan, state);
  return Key(Class80Key(static_cast<uint8_t>(key::kFunctionKey1 + n)), scan, state);
}

// The numbers have a gap at 16 and at 22, so F1 to F5, F6 to F10 and the last two keys are mapped
// separately: 17 is F6 and 21 is F10.
NamedKey TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return NamedKey::kHome;
    case 2:
      return NamedKey::kInsert;
    case 3:
      return NamedKey::kDelete;
    case 4:
    case 8:
      return NamedKey::kEnd;
    case 5:
      return NamedKey::kPageUp;
    case 6:
      return NamedKey::kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return static_cast<NamedKey>(static_cast<int>(NamedKey::kF6) + number - 17);
    case 23:
      return NamedKey::kF11;
    case 24:
      return NamedKey::kF12;
  }
  return NamedKey::kNone;
}

NamedKey FinalKey(char final) {
  switch (final) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'Z':
      return NamedKey::kShiftTab;
    case 'P':
    case 'Q':
    case 'R':
    case 'S':
      return static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + final - 'P');
  }
  return NamedKey::kNone;
}

// Scan codes of the US keyboard, unshifted and shifted rows.
struct ScanRow {
  // Characters at the same position in both strings share a key, whose scan code is firstScan plus
  // that position.
  const char* plain;
  const char* shifted;
  uint8_t firstScan;
};
constexpr ScanRow kScanRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

// Returns 0 for a character on no row, and adds left Shift to the state when the character is in a
// shifted row: 'A' is at position 0 of its row, so it gives 0x1E with Shift.
uint8_t ScanOf(uint8_t c, uint8_t* state) {
  if (c == ' ') return 0x39;
  for (const ScanRow& row : kScanRows) {
    // strchr also finds the terminating zero of a string, so without the test for 0 a zero byte
    // would match past the last key.
    if (const char* at = std::strchr(row.plain, c); at != nullptr && c != 0) {
      return static_cast<uint8_t>(row.firstScan + (at - row.plain));
    }
    if (const char* at = std::strchr(row.shifted, c); at != nullptr && c != 0) {
      *state |= shift::kLeftShift;
      return static_cast<uint8_t>(row.firstScan + (at - row.shifted));
    }
  }
  return 0;
}

// A control character or a printable ASCII character as its key.
TerminalKey CharacterKey(uint8_t c) {
  uint8_t state = 0;
  switch (c) {
    // The break key keeps kNoKey as its code, so DecodeOne has to test isBreak as well before
    // dropping a key.
    case 0x03: {
      TerminalKey breakKey;
      breakKey.isBreak = true;
      return breakKey;
    }
    case 0x7F:
    case 0x08:
      return Key(CommandKey(0x08), 0x0E, 0);
    case 0x09:
      return Key(CommandKey(0x09), 0x0F, 0);
    case 0x0D:
      return Key(CommandKey(0x0D), 0x1C, 0);
    // Handled before the control letters, whose arithmetic would turn 0 into the backquote key.
    case 0x00:
      return Key(ExtendedKey(0x03), 0x03, shift::kCtrl);
    case 0x10:
      return Key(PlainKey(0x10), 0x19, shift::kCtrl);
  }
  if (c < 0x20) {
    // Control characters count from Ctrl+A = 1, so 1 becomes 'a' and scan code 0x1E. Any Shift
    // that ScanOf adds is ignored, since the key is reported with Ctrl alone.
    uint8_t scan = ScanOf(static_cast<uint8_t>(c + 'a' - 1), &state);
    return Key(CommandKey(c), scan, shift::kCtrl);
  }
  uint8_t scan = ScanOf(c, &state);
  return Key(PlainKey(c), scan, state);
}

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

}  // namespace

void TerminalKeyParser::Feed(const uint8_t* bytes, size_t count, std::vector<TerminalKey>& keys) {
  pending_.append(reinterpret_cast<const char*>(bytes), count);
  while (!pending_.empty()) {
    size_t used = DecodeOne(false, keys);
    if (used == 0) break;
    pending_.erase(0, used);
  }
}

// With final true DecodeOne uses at least one byte whatever is pending, so this loop ends with
// pending_ empty.
void TerminalKeyParser::Flush(std::vector<TerminalKey>& keys) {
  while (!pending_.empty()) pending_.erase(0, DecodeOne(true, keys));
}

size_t TerminalKeyParser::DecodeOne(bool final, std::vector<TerminalKey>& keys) {
  uint8_t lead = static_cast<uint8_t>(pending_[0]);
  if (lead == kEsc) return DecodeEscape(final, keys);
  if (lead < 0x80) {
    TerminalKey key = CharacterKey(lead);
    if (key.isBreak || key.code != kNoKey) keys.push_back(key);
    return 1;
  }
  size_t length = Utf8Length(lead);
  if (length == 1) return 1;  // a stray continuation byte
  // A character cut short waits for its remaining bytes; on Flush it is dropped without a key.
  if (pending_.size() < length) return final ? pending_.size() : 0;
  // The mask keeps the payload bits of the lead byte: for length 2 it is 0x1F, so C3 A9 gives 3,
  // then 3 << 6 | 0x29 = 0xE9.
  char32_t c = lead & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) c = c << 6 | (static_cast<uint8_t>(pending_[i]) & 0x3F);
  // A glyph of the PC's character set, typed or pasted, is that character, even where the
  // code is also a control key's (the smiley is CHR$(1), not Ctrl+A).
  int code = UnicodeToCp437(c);
  if (code >= 0x80 || (code > 0 && code < 0x20) || code == 0x7F) {
    keys.push_back(Key(PlainKey(static_cast<uint8_t>(code)), 0, 0));
  }
  return length;
}

size_t TerminalKeyParser::DecodeEscape(bool final, std::vector<TerminalKey>& keys) {
  const TerminalKey escKey = Key(kEscapeKey, 0x01, 0);
  if (pending_.size() < 2) {
    if (!final) return 0;
    keys.push_back(escKey);
    return 1;
  }
  uint8_t next = static_cast<uint8_t>(pending_[1]);
  if (next == '[') {
    // A result of 0 means no final byte has come yet. On Flush only the ESC is used, as the Esc
    // key, and the '[' and what follows are then decoded as ordinary characters.
    size_t used = DecodeCsi(2, keys, false);
    if (used != 0) return used;
    if (!final) return 0;
    keys.push_back(escKey);
    return 1;
  }
  // ESC O starts a function or cursor key but is also Alt+O, and only the lack of a third byte at
  // Flush tells them apart.
  if (next == 'O') {
    if (pending_.size() < 3) {
      if (!final) return 0;
      keys.push_back(Key(Class80Key('O'), 0x18, shift::kAlt));
      return 2;
    }
    NamedKey named = FinalKey(pending_[2]);
    if (named != NamedKey::kNone) keys.push_back(NamedKeyCode(named, 0));
    return 3;
  }
  // Alt with a small or a capital letter gives the same key, with Alt as the only shift state.
  if (std::isalpha(next)) {
    uint8_t state = 0;
    uint8_t scan = ScanOf(static_cast<uint8_t>(std::tolower(next)), &state);
    keys.push_back(Key(Class80Key(static_cast<uint8_t>(std::toupper(next))), scan, shift::kAlt));
    return 2;
  }
  if (next >= '0' && next <= '9') {
    // The digit row runs from 1 to 0, so '1' gives n = 0 with scan code 0x02, and '0' gives n = 9
    // with 0x0B.
    uint8_t n = next == '0' ? 9 : static_cast<uint8_t>(next - '1');
    keys.push_back(Key(ExtendedKey(static_cast<uint8_t>(0x78 + n)), 0x02 + n, shift::kAlt));
    return 2;
  }
  // Only the ESC is used; the byte after it stays in pending_ and is decoded by itself, so ESC ESC
  // can yield two Esc keys.
  keys.push_back(escKey);
  return 1;
}

// ESC [ parameters final; the Linux console's ESC [ [ A..E for F1..F5 too.
size_t TerminalKeyParser::DecodeCsi(size_t start, std::vector<TerminalKey>& keys, bool alt) {
  if (start < pending_.size() && pending_[start] == '[') {
    if (start + 1 >= pending_.size()) return 0;
    char letter = pending_[start + 1];
    if (letter >= 'A' && letter <= 'E') {
      keys.push_back(
          NamedKeyCode(static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + letter - 'A'), 0));
    }
    return start + 2;
  }
  // ESC [ 1 ; 5 C fills these with 1 and 5, which makes Ctrl+Right and returns 6 bytes used.
  // Parameters after the second are skipped.
  int parameters[2] = {0, 0};
  int index = 0;
  for (size_t i = start; i < pending_.size(); ++i) {
    uint8_t c = static_cast<uint8_t>(pending_[i]);
    if (c >= '0' && c <= '9') {
      if (index < 2) parameters[index] = parameters[index] * 10 + (c - '0');
    } else if (c == ';') {
      ++index;
    } else if (c >= 0x40 && c <= 0x7E) {
      NamedKey named = c == '~' ? TildeKey(parameters[0]) : FinalKey(static_cast<char>(c));
      uint8_t state = ShiftStateOf(parameters[1]);
      if (alt) state |= shift::kAlt;
      if (named != NamedKey::kNone) keys.push_back(NamedKeyCode(named, state));
      return i + 1;
    } else if (c < 0x20 || c > 0x3F) {
      // The offending byte is kept, so an ESC here can begin a new sequence; i is at least start,
      // so the caller still moves forward.
      return i;  // not a sequence after all: drop what came before
    }
  }
  return 0;
}

}  // namespace okb

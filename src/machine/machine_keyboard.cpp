// The keyboard hooks over the machine's key queue.
#include <cctype>
#include <cstring>

#include "machine/front_end.h"
#include "machine/machine.h"

namespace okb {

namespace {

constexpr int kWaitSliceMs = 50;
constexpr int kNoKeyword = -1;

}  // namespace

KeyCode Machine::MachReadKey() {
  KeyCode key = keyboard_.Take();
  if (key != kNoKey) return key;
  frontEnd_->Pump(*this);
  return keyboard_.Take();
}

KeyCode Machine::WaitForKey() {
  stdout_.Flush();
  for (;;) {
    KeyCode key = MachReadKey();
    if (key != kNoKey) return key;
    if (frontEnd_->KeysExhausted()) return kBreakKey;
    keyboard_.Wait(kWaitSliceMs);
  }
}

void Machine::MachWait(int timeoutMs) {
  stdout_.Flush();
  frontEnd_->Pump(*this);
  keyboard_.Wait(timeoutMs);
}

void Machine::DiscardPendingKeys() {
  keyboard_.Discard();
}

void Machine::PushKey(KeyCode key) {
  OfferKey(key);
}

bool Machine::OfferKey(KeyCode key, uint8_t scanCode, uint8_t shiftState) {
  // Caps Lock (which a program may set at 0040:0017) changes the case of typed letters.
  if (!IsCommandKey(key) && !IsClass80Key(key) && !IsExtendedKey(key) &&
      (keyboard_.ShiftFlags() & shift::kCapsLock) && std::isalpha(KeyByte(key))) {
    uint8_t c = KeyByte(key);
    key = PlainKey(static_cast<uint8_t>(std::islower(c) ? std::toupper(c) : std::tolower(c)));
  }
  return keyboard_.Offer(key, scanCode, shiftState);
}

void Machine::PressBreakKey() {
  keyboard_.PressBreak();
}
void Machine::PressPauseKey() {
  keyboard_.PressPause();
}
void Machine::PressPrinterEchoKey() {
  keyboard_.PressPrinterEcho();
}

KeyCode Machine::MachKeyFilter(KeyCode key) const {
  return IsExtendedKey(key) ? 0 : key;
}

int Machine::MachKeyToString(KeyCode key, uint8_t bytes[2]) const {
  if (key == kNoKey) return 0;
  if (key == kEscapeKey) {
    bytes[0] = 0x1B;
    return 1;
  }
  if (IsExtendedKey(key)) {
    bytes[0] = 0;
    bytes[1] = KeyByte(key);
    return 2;
  }
  bytes[0] = KeyByte(key);
  return 1;
}

// A function key (class 80h, 20h-29h) or Alt+letter that types nothing reaches a program as
// the extended code of its key: CHR$(0) and the scan code, F1 3Bh to F10 44h, Alt+A 1Eh.
KeyCode Machine::MachUntypedKey(KeyCode key) const {
  // Scan codes of the letter keys A to Z.
  static constexpr uint8_t kLetterScanCodes[26] = {
      0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
      0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  constexpr uint8_t kF1Scan = 0x3B;
  uint8_t code = KeyByte(key);
  if (code >= key::kFunctionKey1 && code < key::kFunctionKey1 + 10) {
    return ExtendedKey(static_cast<uint8_t>(kF1Scan + code - key::kFunctionKey1));
  }
  uint8_t letter = static_cast<uint8_t>(std::toupper(code));
  if (letter >= 'A' && letter <= 'Z') return ExtendedKey(kLetterScanCodes[letter - 'A']);
  return kNoKey;
}

KeyCode Machine::MachPeekKey() {
  KeyCode key = keyboard_.Peek();
  if (key != kNoKey) return key;
  frontEnd_->Pump(*this);
  return keyboard_.Peek();
}

namespace {

// The keys of the PC keyboard's character rows, unshifted and shifted, from their first scan
// code.
struct ScanRow {
  uint8_t firstScan;
  const char* plain;
  const char* shifted;
};
constexpr ScanRow kScanRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
};

uint8_t CharacterScanCode(uint8_t c) {
  for (const ScanRow& row : kScanRows) {
    for (const char* keys : {row.plain, row.shifted}) {
      if (const char* at = std::strchr(keys, c); at != nullptr && c != 0) {
        return static_cast<uint8_t>(row.firstScan + (at - keys));
      }
    }
  }
  return 0;
}

// The editing keys, by their command code: the scan code, and the character they give (the
// BIOS gives 0 for the keys without one).
struct CommandScan {
  uint8_t command;
  uint16_t word;
};
constexpr CommandScan kCommandScans[] = {
    {0x0D, 0x1C0D},
    {0x08, 0x0E08},
    {0x09, 0x0F09},
    {key::kCursorUp, 0x4800},
    {key::kCursorDown, 0x5000},
    {key::kCursorLeft, 0x4B00},
    {key::kCursorRight, 0x4D00},
    {key::kHome, 0x4700},
    {key::kCtrlHome, 0x7700},
    {key::kEnd, 0x4F00},
    {key::kCtrlEnd, 0x7500},
    {key::kInsert, 0x5200},
    {key::kDelete, 0x5300},
    {key::kWordLeft, 0x7300},
    {key::kWordRight, 0x7400},
    {key::kAltEnd, 0x9F00},
    {key::kCtrlPrintScreen, 0x7200},
};

}  // namespace

uint16_t Machine::MachBiosKeyWord(KeyCode key) const {
  if (key == kNoKey) return 0;
  if (key == kEscapeKey) return 0x011B;
  uint8_t code = KeyByte(key);
  if (IsExtendedKey(key)) return static_cast<uint16_t>(code << 8);
  if (IsClass80Key(key)) return static_cast<uint16_t>(KeyByte(MachUntypedKey(key)) << 8);
  if (IsCommandKey(key)) {
    for (const CommandScan& scan : kCommandScans) {
      if (scan.command == code) return scan.word;
    }
    // Ctrl+letter: the letter's key with the control character.
    return static_cast<uint16_t>(CharacterScanCode(static_cast<uint8_t>(code + 'a' - 1)) << 8 |
                                 code);
  }
  return static_cast<uint16_t>(CharacterScanCode(code) << 8 | code);
}

// Alt+letter types the first keyword of the letter's list, for M the second; J, Q, Y and Z
// type nothing.
int Machine::MachAltKeyword(uint8_t letter) const {
  switch (std::toupper(letter)) {
    case 'J':
    case 'Q':
    case 'Y':
    case 'Z':
      return kNoKeyword;
    case 'M':
      return 1;
  }
  return std::isalpha(letter) ? 0 : kNoKeyword;
}

int Machine::MachKeyTrapControl(uint8_t operation, int key, const uint8_t* text, int length) {
  switch (operation) {
    case key_trap::kPoll:
      return keyboard_.PollEvent();
    case key_trap::kDefineKey:
      if (text == nullptr || length != 2) return -1;
      return keyboard_.DefineKey(key, text[0], text[1]) ? 0 : -1;
    case key_trap::kProgramRunning:
      keyboard_.SetProgramRunning(true);
      return 0;
    case key_trap::kProgramStopped:
      // The end of a program ends what it printed as a job.
      keyboard_.SetProgramRunning(false);
      EndAllPrintJobs();
      return 0;
    case key_trap::kWatchKey:
    case key_trap::kUnwatchKey:
      return keyboard_.Watch(key, operation == key_trap::kWatchKey) ? 0 : -1;
  }
  return -1;
}

bool Machine::InputExhausted() const {
  return frontEnd_->KeysExhausted() && keyboard_.Count() == 0;
}

}  // namespace okb

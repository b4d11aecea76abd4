// INKEY$ and INPUT$: single keys and fixed-length input.
#include <array>

#include "console/console_statements.h"
#include "screen/console_variables.h"
#include "console/line_editor.h"
#include "base/errors.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/string_space.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_variables.h"
#include "program/char_fetch.h"

namespace okb {

namespace {

// No byte has this value, so a pending zero byte can still be told from none.
constexpr uint16_t kNoPendingByte = 0xFFFF;

// The second byte of a two-byte key that INPUT$ or INKEY$ has not returned yet.
int TakePendingByte(Interp& in) {
  uint16_t pending = in.mem.Word(fv::KeyboardPendingByte);
  if (pending == kNoPendingByte) return -1;
  // Emptied as it is taken, so the byte is returned only once, whichever of the two functions asks
  // first.
  in.mem.SetWord(fv::KeyboardPendingByte, kNoPendingByte);
  return pending;
}

// The bytes a key gives; the break key stops the program.
int KeyBytes(Interp& in, KeyCode key, uint8_t bytes[2]) {
  if (key == kBreakKey) in.upward.breakProgram(in);
  return in.machine.MachKeyToString(key, bytes);
}

// The next byte from the keyboard, waiting for it.
uint8_t WaitKeyboardByte(Interp& in) {
  int pending = TakePendingByte(in);
  if (pending >= 0) return static_cast<uint8_t>(pending);
  for (;;) {
    uint8_t bytes[2];
    int count = KeyBytes(in, in.machine.MachKeyFilter(WaitKey(in, false)), bytes);
    if (count == 0) continue;
    // INPUT$ counts bytes, not keys: INPUT$(1) answered with a two-byte key returns the first byte
    // and leaves the second for the next call.
    if (count == 2) in.mem.SetWord(fv::KeyboardPendingByte, bytes[1]);
    return bytes[0];
  }
}

}  // namespace

// Never waits: a pending byte comes first, then the waiting keys are tried until one gives bytes,
// and with none left the result is an empty string. A two-byte key is returned whole, so nothing
// is left pending here.
void FunctionInkey(Interp& in) {
  uint8_t bytes[2];
  int count = 0;
  int pending = TakePendingByte(in);
  if (pending >= 0) {
    bytes[0] = static_cast<uint8_t>(pending);
    count = 1;
  } else {
    for (KeyCode key; count == 0 && (key = NextKey(in, false)) != kNoKey;) {
      count = KeyBytes(in, key, bytes);
    }
  }
  MakeTemporaryString(in, bytes, static_cast<uint8_t>(count));
}

void FunctionInputString(Interp& in) {
  ExpectChar(in, '$');
  ExpectChar(in, '(');
  uint8_t count = EvaluateByte(in);
  if (count == 0) RaiseError(in, kIllegalFunctionCall);
  // Selecting a file changes the current file, so the old one is kept here and put back after the
  // last byte, and also before the error for reading past the end.
  uint16_t saved = in.mem.Word(fv::CurrentFile);
  bool fromFile = false;
  if (CurrentChar(in) == ',') {
    // The number sign before the file number is optional.
    if (NextChar(in) == '#') NextChar(in);
    int number = EvaluateInteger(in);
    SelectFileNumber(in, number, kModeInput);
    fromFile = true;
  }
  ExpectChar(in, ')');
  // The count comes from a byte and is at most 255, so the text always fits.
  std::array<uint8_t, 256> text;
  for (int i = 0; i < count; ++i) {
    if (!fromFile) {
      text[i] = WaitKeyboardByte(in);
      continue;
    }
    int c = ReadChar(in);
    // A file that ends early gives an error, not a shorter string; the bytes read so far are lost
    // to the program.
    if (c < 0) {
      in.mem.SetWord(fv::CurrentFile, saved);
      RaiseError(in, kInputPastEnd);
    }
    text[i] = static_cast<uint8_t>(c);
  }
  in.mem.SetWord(fv::CurrentFile, saved);
  MakeTemporaryString(in, text.data(), count);
}

}  // namespace okb

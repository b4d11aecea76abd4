// The console's character devices KYBD:, SCRN: and CONS: as files.
#include "console/console_devices.h"

#include "base/errors.h"
#include "base/interp.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "console/line_editor.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"

namespace okb {

namespace {

// A width of 255 switches wrapping off in WriteScreen, and it is the width CONS: is opened with.
constexpr uint8_t kNoWrapping = 255;
// Ctrl+Z typed at the keyboard marks the end of the file, since keys have no end of their own.
constexpr uint8_t kEndOfFile = 0x1A;
constexpr uint8_t kDroppedByte = 0xFF;
// The second byte of a two-byte key waits in the block's spare byte, flagged in its flags.
constexpr uint16_t kSecondByte = 45;
constexpr uint8_t kSecondByteWaiting = 0x40;

// The bytes of the next key; the break key stops the program.
int KeyBytes(Interp& in, KeyCode key, uint8_t bytes[2]) {
  if (key == kBreakKey) kDeviceTable.breakProgram(in);
  return in.machine.MachKeyToString(in.machine.MachKeyFilter(key), bytes);
}

// The next keyboard byte of the file, waiting for it when `wait`; -1 when none is there.
int TakeKeyboardByte(Interp& in, uint16_t block, bool wait) {
  const DataArea& m = in.mem;
  uint8_t flags = m.Byte(block + fcb::kFlags);
  // The second half of the previous key goes out before any new key is fetched. Its flag is
  // cleared first, so the byte is delivered once.
  if (flags & kSecondByteWaiting) {
    m.SetByte(block + fcb::kFlags, static_cast<uint8_t>(flags & ~kSecondByteWaiting));
    return m.Byte(block + kSecondByte);
  }
  for (;;) {
    KeyCode key = wait ? WaitKey(in, false) : NextKey(in, false);
    if (key == kNoKey) return -1;
    uint8_t bytes[2];
    int count = KeyBytes(in, key, bytes);
    // A key that gives no bytes is passed over, so without `wait` the loop goes on until a key
    // gives a byte or NextKey has none left.
    if (count == 0) continue;
    if (count == 2) {
      m.SetByte(block + kSecondByte, bytes[1]);
      // One bit is added to the flags as they stand in the block, so a pushed-back flag in the
      // same byte survives.
      m.SetByte(block + fcb::kFlags,
                static_cast<uint8_t>(m.Byte(block + fcb::kFlags) | kSecondByteWaiting));
    }
    return bytes[0];
  }
}

// The block has room for one pushed-back byte; a second call before it is taken replaces the
// first.
void PushBack(Interp& in, uint16_t block, uint8_t c) {
  in.mem.SetByte(block + fcb::kPushedBack, c);
  in.mem.SetByte(block + fcb::kFlags,
                 static_cast<uint8_t>(in.mem.Byte(block + fcb::kFlags) | fcb::kPushedBackWaiting));
}

// The key waiting for the file, without waiting for one: -1 when there is none.
int WaitingKey(Interp& in, uint16_t block) {
  // A byte already pushed back answers again without fetching another key, so repeated queries see
  // the same byte.
  if (in.mem.Byte(block + fcb::kFlags) & fcb::kPushedBackWaiting)
    return in.mem.Byte(block + fcb::kPushedBack);
  int c = TakeKeyboardByte(in, block, false);
  // Looking must not consume the key, so the byte goes back into the block for the next read. A
  // zero byte counts as a key; only -1 means none.
  if (c >= 0) PushBack(in, block, static_cast<uint8_t>(c));
  return c;
}

void OpenKeyboard(Interp& in, uint8_t number, uint8_t device, uint8_t mode, uint16_t) {
  // A request for random access opens the keyboard for input instead.
  if (mode == kModeRandom) mode = kModeInput;
  TakeDeviceBlock(in, number, device, mode, kModeInput, fcb::kCharacterDeviceBlockSize,
                  in.mem[fv::ScreenColumns], ConsoleColumn(in));
}

int ReadKeyboard(Interp& in, uint16_t block) {
  int c = TakeKeyboardByte(in, block, true);
  return c == kEndOfFile ? -1 : c;
}

bool KeyboardAtEnd(Interp& in, uint16_t block) {
  // The test needs a byte to look at, so it waits for a key when none is there, then pushes the
  // byte back for the read that follows.
  int c = TakeKeyboardByte(in, block, true);
  PushBack(in, block, static_cast<uint8_t>(c));
  return c == kEndOfFile;
}

int KeyboardLocation(Interp& in, uint16_t block) {
  int key = WaitingKey(in, block);
  // No key gives 0, a waiting "A" gives 1 and a waiting Ctrl+Z (0x1A) gives 2.
  return key < 0 ? 0 : key == kEndOfFile ? 2 : 1;
}

int KeyboardLength(Interp& in, uint16_t block) {
  return WaitingKey(in, block) < 0 ? 1 : 0;
}

uint8_t ScreenColumn(Interp& in, uint16_t) {
  // The cursor is shared with everything else that writes to the screen, so the column comes from
  // the console and not from the block.
  return ConsoleColumn(in);
}

uint8_t FileWidth(Interp& in, uint16_t block) {
  return in.mem.Byte(block + fcb::kWidth);
}

void OpenScreen(Interp& in, uint8_t number, uint8_t device, uint8_t mode, uint16_t) {
  TakeDeviceBlock(in, number, device, mode, kModeOutput, fcb::kCharacterDeviceBlockSize,
                  in.mem[fv::ScreenColumns], ConsoleColumn(in));
}

// The console path with the file's own width.
void WriteScreen(Interp& in, uint16_t block, uint8_t c) {
  uint8_t width = in.mem.Byte(block + fcb::kWidth);
  // With a width of 40, a printable character that finds the cursor at column 40 or beyond starts
  // a new line first. Control characters never cause a wrap.
  if (c >= 0x20 && width != kNoWrapping && ConsoleColumn(in) >= width) ConsoleNewLine(in);
  ConsoleWriteChar(in, c);
  // Read back after the write, so the block's column includes the effect of wrapping and control
  // characters.
  in.mem.SetByte(block + fcb::kColumn, ConsoleColumn(in));
}

void OpenConsole(Interp& in, uint8_t number, uint8_t device, uint8_t mode, uint16_t) {
  // These bytes bypass the screen, so there is no cursor to follow: the column starts at 0 and
  // NoColumn keeps reporting 0.
  TakeDeviceBlock(in, number, device, mode, kModeOutput, fcb::kCharacterDeviceBlockSize,
                  kNoWrapping, 0);
}

void WriteConsole(Interp& in, uint16_t, uint8_t c) {
  if (c != kDroppedByte) in.machine.MachStdoutWrite(&c, 1);
}

uint8_t NoColumn(Interp&, uint16_t) {
  return 0;
}

}  // namespace

// The entries are positional and must keep the field order of DeviceOperations. The third is null
// here because keys cannot be written to; the other two tables have their write function there.
const DeviceOperations kKeyboardOperations = {
    OpenKeyboard,   nullptr, nullptr,      ReadKeyboard, KeyboardAtEnd, KeyboardLocation,
    KeyboardLength, nullptr, ScreenColumn, FileWidth,    nullptr,
};

const DeviceOperations kScreenOperations = {
    OpenScreen, nullptr, WriteScreen,  nullptr,   nullptr, nullptr,
    nullptr,    nullptr, ScreenColumn, FileWidth, nullptr,
};

const DeviceOperations kConsoleOperations = {
    OpenConsole, nullptr, WriteConsole, nullptr,   nullptr, nullptr,
    nullptr,     nullptr, NoColumn,     FileWidth, nullptr,
};

}  // namespace okb

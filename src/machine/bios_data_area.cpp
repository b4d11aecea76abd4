// The BIOS data area at 0040:0000: fields kept in step with the machine's state, and the few
// live ones (keyboard flags and buffer pointers, tick count) that PEEK and POKE reach through
// the machine.
#include <cstring>

#include "machine/machine.h"

namespace okb {

namespace {

namespace bda {
constexpr uint32_t kEquipment = 0x410;
constexpr uint32_t kMemorySizeKiB = 0x413;
constexpr uint32_t kKeyboardFlags = 0x417;
constexpr uint32_t kKeyboardHead = 0x41A;
constexpr uint32_t kKeyboardTail = 0x41C;
constexpr uint32_t kKeyboardBufferEnd = 0x43E;
constexpr uint16_t kKeyboardBufferStart = 0x1E;  // offset in segment 40h
constexpr uint32_t kVideoMode = 0x449;
constexpr uint32_t kColumns = 0x44A;
constexpr uint32_t kPageSize = 0x44C;
constexpr uint32_t kPageStart = 0x44E;
constexpr uint32_t kCursorPositions = 0x450;
constexpr uint32_t kCursorStop = 0x460;
constexpr uint32_t kCursorStart = 0x461;
constexpr uint32_t kActivePage = 0x462;
constexpr uint32_t kCrtcPort = 0x463;
constexpr uint32_t kModeControl = 0x465;
constexpr uint32_t kPaletteRegister = 0x466;
constexpr uint32_t kTickCount = 0x46C;
constexpr uint32_t kMidnightFlag = 0x470;
constexpr uint32_t kRowsMinusOne = 0x484;
constexpr uint32_t kCharacterHeight = 0x485;
}  // namespace bda

// The megabyte as this PC has it: RAM below 640 KiB, video memory from A0000h to BFFFFh, no
// memory at all from C0000h (a read gives FFh, a write is lost), and the BIOS ROM from F0000h,
// which holds the BIOS release date (mm/dd/yy) at F000:FFF5 and the model byte FFh (the PC) at
// F000:FFFE.
constexpr uint32_t kAbsentMemoryStart = 0xC0000;
constexpr uint32_t kBiosRomStart = 0xF0000;
constexpr uint32_t kBiosDate = 0xFFFF5;
constexpr char kBiosDateText[] = "10/27/82";
constexpr uint8_t kNoMemory = 0xFF;

// One floppy drive, 80x25 colour as the starting display.
constexpr uint16_t kEquipmentWord = 0x0021;
constexpr uint16_t kConventionalKiB = 640;
constexpr uint16_t kColourCrtc = 0x3D4;
constexpr uint8_t kCharacterLines = 8;

void StoreWord(uint8_t* m, uint32_t address, uint16_t value) {
  m[address] = static_cast<uint8_t>(value);
  m[address + 1] = static_cast<uint8_t>(value >> 8);
}

uint16_t LoadWord(const uint8_t* m, uint32_t address) {
  return static_cast<uint16_t>(m[address] | m[address + 1] << 8);
}

}  // namespace

void Machine::InitBiosDataArea() {
  uint8_t* m = memory_.get();
  StoreWord(m, bda::kEquipment, kEquipmentWord);
  StoreWord(m, bda::kMemorySizeKiB, kConventionalKiB);
  StoreWord(m, bda::kCrtcPort, kColourCrtc);
  m[bda::kRowsMinusOne] = VideoState::kRows - 1;
  StoreWord(m, bda::kCharacterHeight, kCharacterLines);
  std::memset(m + kAbsentMemoryStart, kNoMemory, kBiosRomStart - kAbsentMemoryStart);
  std::memcpy(m + kBiosDate, kBiosDateText, sizeof kBiosDateText - 1);
}

void Machine::SyncBiosCursor(int page) {
  uint8_t* m = memory_.get();
  m[bda::kCursorPositions + page * 2] = static_cast<uint8_t>(video_.cursorColumn[page] - 1);
  m[bda::kCursorPositions + page * 2 + 1] = static_cast<uint8_t>(video_.cursorRow[page] - 1);
}

void Machine::SyncBiosVideoFields() {
  uint8_t* m = memory_.get();
  m[bda::kVideoMode] = static_cast<uint8_t>(video_.BiosMode());
  StoreWord(m, bda::kColumns, static_cast<uint16_t>(video_.columns));
  StoreWord(m, bda::kPageSize, static_cast<uint16_t>(video_.PageSize()));
  StoreWord(m, bda::kPageStart, static_cast<uint16_t>(video_.visualPage * video_.PageSize()));
  for (int page = 0; page < 8; ++page) SyncBiosCursor(page);
  m[bda::kCursorStop] = static_cast<uint8_t>(video_.cursorStop);
  m[bda::kCursorStart] =
      static_cast<uint8_t>(video_.cursorStart | (video_.cursorVisible ? 0 : 0x20));
  m[bda::kActivePage] = static_cast<uint8_t>(video_.visualPage);
  StoreWord(
      m, bda::kCharacterHeight,
      video_.graphics() ? static_cast<uint16_t>(video_.mode->characterHeight) : kCharacterLines);
  // The colour adapter's mode register: text, 320-pixel or 640-pixel graphics.
  uint8_t modeControl = video_.screenMode == 1 ? 0x2A : video_.screenMode == 2 ? 0x1E : 0x29;
  m[bda::kModeControl] = static_cast<uint8_t>(modeControl | (video_.colourSwitch ? 0 : 0x04));
  m[bda::kPaletteRegister] = video_.border;
}

uint8_t Machine::MachPeek(uint32_t linearAddress) {
  uint32_t address = linearAddress & (kMemorySize - 1);
  if (address - EgaAdapter::kWindowStart < EgaAdapter::kPlaneSize) {
    return ega_.Read(static_cast<uint16_t>(address));
  }
  if (address >= bda::kKeyboardFlags && address < bda::kKeyboardBufferEnd) {
    if (address == bda::kKeyboardFlags) return keyboard_.ShiftFlags();
    if (address >= bda::kKeyboardHead && address < bda::kKeyboardHead + 4) {
      uint8_t pointers[4];
      StoreWord(pointers, 0, bda::kKeyboardBufferStart);
      StoreWord(pointers, 2,
                static_cast<uint16_t>(bda::kKeyboardBufferStart + 2 * keyboard_.Count()));
      return pointers[address - bda::kKeyboardHead];
    }
  }
  if (address >= bda::kTickCount && address <= bda::kMidnightFlag) {
    uint32_t ticks = TimerTicks();
    uint8_t bytes[5] = {static_cast<uint8_t>(ticks), static_cast<uint8_t>(ticks >> 8),
                        static_cast<uint8_t>(ticks >> 16), static_cast<uint8_t>(ticks >> 24), 0};
    return bytes[address - bda::kTickCount];
  }
  if (address >= kAbsentMemoryStart && address < kBiosRomStart) return kNoMemory;
  return memory_[address];
}

void Machine::MachPoke(uint32_t linearAddress, uint8_t value) {
  uint32_t address = linearAddress & (kMemorySize - 1);
  if (address - EgaAdapter::kWindowStart < EgaAdapter::kPlaneSize) {
    ega_.Write(static_cast<uint16_t>(address), value);
    return;
  }
  if (address == bda::kKeyboardFlags) {
    keyboard_.SetShiftFlags(value);
    return;
  }
  // Setting the head pointer to the tail (or the tail to the head) empties the buffer.
  if (address >= bda::kKeyboardHead && address < bda::kKeyboardHead + 4) {
    uint8_t pointers[4];
    for (int i = 0; i < 4; ++i) pointers[i] = MachPeek(bda::kKeyboardHead + i);
    pointers[address - bda::kKeyboardHead] = value;
    if (LoadWord(pointers, 0) == LoadWord(pointers, 2)) keyboard_.Discard();
    return;
  }
  if (address >= bda::kTickCount && address <= bda::kMidnightFlag) return;
  if (address >= kAbsentMemoryStart) return;  // no memory there, or the BIOS ROM
  memory_[address] = value;
}

// A day of the BIOS clock: 1,573,040 ticks of 18.2 Hz.
constexpr int64_t kTicksPerDay = 0x1800B0;

uint32_t Machine::TimerTicks() const {
  int64_t ticks = int64_t{clock_.TicksSinceMidnight()} + tickAdjustment_;
  return static_cast<uint32_t>(((ticks % kTicksPerDay) + kTicksPerDay) % kTicksPerDay);
}

void Machine::MachSetTimerTicks(uint32_t ticks) {
  tickAdjustment_ = int64_t{ticks} - clock_.TicksSinceMidnight();
}

}  // namespace okb

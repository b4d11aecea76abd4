// The interrupt services and helpers a machine-code routine may call while it runs.
#include "expr/routine_services.h"

#include <algorithm>

#include "base/errors.h"
#include "base/interp.h"
#include "number/accumulator.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "screen/screen_model.h"

namespace okb {

namespace {

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;
constexpr uint32_t kEquipmentWord = 0x410;
constexpr uint32_t kMemorySizeWord = 0x413;
constexpr uint32_t kBiosVideoMode = 0x449;
constexpr uint32_t kBiosDisplayedPage = 0x462;
constexpr uint8_t kBlankAttribute = 0x07;
// AH of the BIOS's answer to a function it does not have, and DOS's "invalid function".
constexpr uint8_t kUnsupportedFunction = 0x86;
constexpr uint16_t kInvalidFunction = 0x0001;
// The version DOS calls report: 3.30.
constexpr uint16_t kDosVersion = 0x1E03;
// Longest "$"-ended text DOS function 09h writes before giving up on a missing "$".
constexpr uint32_t kLongestDollarText = 0x10000;

uint8_t High(uint16_t word) {
  return static_cast<uint8_t>(word >> 8);
}
uint8_t Low(uint16_t word) {
  return static_cast<uint8_t>(word);
}
void SetLow(uint16_t& word, uint8_t value) {
  word = static_cast<uint16_t>((word & 0xFF00) | value);
}

uint16_t MachWord(Interp& in, uint32_t address) {
  return static_cast<uint16_t>(in.machine.MachPeek(address) | in.machine.MachPeek(address + 1)
                                                                  << 8);
}

}  // namespace

bool RoutineServices::CallHelper(int index, RoutineRegisters& registers) {
  try {
    if (index == 0) {
      ConvertAccumulator(in_, kIntegerType);
      registers.bx = static_cast<uint16_t>(AccumulatorInteger(in_));
    } else {
      SetAccumulatorInteger(in_, static_cast<int16_t>(registers.bx));
    }
    return true;
  } catch (const BasicError& error) {
    error_ = error.number;
    return false;
  }
}

bool RoutineServices::Interrupt(uint8_t number, RoutineRegisters& r) {
  try {
    switch (number) {
      case 0x05:
        in_.machine.MachPrintScreen();
        return true;
      case 0x10:
        VideoService(r);
        return true;
      case 0x11:
        r.ax = MachWord(in_, kEquipmentWord);
        return true;
      case 0x12:
        r.ax = MachWord(in_, kMemorySizeWord);
        return true;
      case 0x13:
      case 0x15:
        // No disk through the BIOS and no AT services: the call fails with its carry set.
        r.ax =
            static_cast<uint16_t>((number == 0x13 ? 0x01 : kUnsupportedFunction) << 8 | Low(r.ax));
        r.flags = static_cast<uint16_t>(r.flags | kCarryFlag);
        return true;
      case 0x16:
        return KeyboardService(r);
      case 0x1A:
        ClockService(r);
        return true;
      case 0x00:
      case 0x01:
      case 0x03:
      case 0x04:
      case 0x06:
      case 0x07:
        // Processor exceptions (divide error, single step, breakpoint, overflow, invalid
        // opcode, no coprocessor) stop the routine.
        return false;
      case 0x20:
        // Ending the program is not open to a routine of BASIC.
        return false;
      case 0x21:
        return DosService(r);
      default:
        // Every other vector points at an IRET in the BIOS: the call comes back unchanged.
        return true;
    }
  } catch (const BasicError& error) {
    error_ = error.number;
    return false;
  }
}

// The video BIOS on the machine's own state. Teletype output goes through the console path, so
// the screen model and redirected output see it; the other calls work on the screen cells.
void RoutineServices::VideoService(RoutineRegisters& r) {
  const DataArea& m = in_.mem;
  int row = m.Byte(fv::CursorRow);
  int column = m.Byte(fv::CursorColumn);
  switch (High(r.ax)) {
    case 0x00:
      SetVideoMode(Low(r.ax));
      break;
    case 0x01: {
      int start = High(r.cx) & 0x1F, stop = Low(r.cx) & 0x1F;
      // Bits 6..5 of CH set to 01 hide the cursor.
      bool visible = (High(r.cx) & 0x60) != 0x20;
      m.SetByte(fv::CursorStartLine, static_cast<uint8_t>(start));
      m.SetByte(fv::CursorStopLine, static_cast<uint8_t>(stop));
      in_.machine.MachSetCursorShape(visible, start, stop);
      break;
    }
    case 0x02:
      SetScreenCursor(in_, High(r.dx) + 1, Low(r.dx) + 1);
      break;
    case 0x03:
      r.dx = static_cast<uint16_t>((row - 1) << 8 | (column - 1));
      r.cx = static_cast<uint16_t>(m.Byte(fv::CursorStartLine) << 8 | m.Byte(fv::CursorStopLine));
      break;
    case 0x04:
      r.ax = static_cast<uint16_t>(r.ax & 0x00FF);  // AH 0: the light pen was not triggered
      break;
    case 0x05: {
      MachParameterList pages;
      pages.count = 4;
      pages.given[3] = true;
      pages.value[3] = Low(r.ax);
      bool changed;
      in_.machine.MachScreenMode(pages, &changed);
      break;
    }
    case 0x06:
    case 0x07:
      ScrollWindow(r, High(r.ax) == 0x06);
      break;
    case 0x08: {
      uint8_t character, attribute;
      in_.machine.MachReadScreenChar(row, column, &character, &attribute);
      r.ax = static_cast<uint16_t>(attribute << 8 | character);
      break;
    }
    case 0x09:
    case 0x0A: {
      int columns = in_.machine.ScreenColumns();
      for (int i = 0; i < r.cx && column + i <= columns; ++i) {
        uint8_t attribute =
            High(r.ax) == 0x09 ? Low(r.bx) : in_.machine.MachScreenAttr(row, column + i);
        in_.machine.MachWriteScreenChar(Low(r.ax), attribute, row, column + i);
      }
      break;
    }
    case 0x0B: {
      // BH 0: the background (border in text modes); BH 1: the palette of the 4-colour mode.
      MachParameterList colours;
      bool text = in_.machine.MachIsTextMode();
      int position = High(r.bx) == 1 ? 1 : (text ? 2 : 0);
      colours.count = position + 1;
      colours.given[position] = true;
      colours.value[position] = static_cast<uint8_t>(Low(r.bx) & (High(r.bx) == 1 ? 1 : 0x0F));
      uint8_t attribute;
      in_.machine.MachColor(colours, &attribute);
      break;
    }
    case 0x0C: {
      // Colour AL at column CX, row DX; AL bit 7 XORs the colour into the pixel.
      int colour = Low(r.ax) & 0x7F;
      if (Low(r.ax) & 0x80) colour ^= in_.machine.PixelAt(r.cx, r.dx);
      in_.machine.SetPixelAt(r.cx, r.dx, colour);
      break;
    }
    case 0x0D:
      SetLow(r.ax, static_cast<uint8_t>(in_.machine.PixelAt(r.cx, r.dx)));
      break;
    case 0x0E:
      ConsoleWriteChar(in_, Low(r.ax));
      break;
    case 0x0F:
      r.ax = static_cast<uint16_t>(in_.machine.ScreenColumns() << 8 |
                                   in_.machine.MachPeek(kBiosVideoMode));
      r.bx = static_cast<uint16_t>(in_.machine.MachPeek(kBiosDisplayedPage) << 8 | Low(r.bx));
      break;
    case 0x13:
      WriteString(r);
      break;
    default:
      break;  // returns unchanged, as a BIOS without the function does
  }
}

// Function 00h: the mode number's SCREEN mode and width; bit 7 keeps the screen's contents.
// A mode the display cannot show leaves everything as it was.
void RoutineServices::SetVideoMode(uint8_t mode) {
  // `colourSwitch` is SCREEN's second argument, which in SCREEN 1 turns the colour off.
  struct ModeShape {
    uint8_t biosMode, screenMode, colourSwitch, columns;
  };
  static constexpr ModeShape kModes[] = {
      {0x00, 0, 0, 40}, {0x01, 0, 1, 40}, {0x02, 0, 0, 80}, {0x03, 0, 1, 80}, {0x04, 1, 0, 40},
      {0x05, 1, 1, 40}, {0x06, 2, 0, 80}, {0x0D, 7, 1, 40}, {0x0E, 8, 1, 80}, {0x10, 9, 1, 80},
  };
  uint8_t number = mode & 0x7F;
  const ModeShape* shape = nullptr;
  for (const ModeShape& candidate : kModes) {
    if (candidate.biosMode == number) shape = &candidate;
  }
  if (shape == nullptr) return;
  MachParameterList screen;
  screen.count = 4;
  for (int i = 0; i < 4; ++i) screen.given[i] = true;
  screen.value[0] = shape->screenMode;
  screen.value[1] = shape->colourSwitch;
  bool changed;
  if (!in_.machine.MachScreenMode(screen, &changed)) return;
  if (shape->screenMode == 0 && in_.machine.ScreenColumns() != shape->columns &&
      !in_.machine.MachWidth(shape->columns, in_.machine.ScreenRows())) {
    return;
  }
  in_.mem.SetByte(fv::ActivePage, 0);
  if (!(mode & 0x80)) in_.machine.MachClearScreen(-1);
  ResetScreenModel(in_);
}

// Functions 06h and 07h: the window CH,CL to DH,DL moves up (or down) AL rows, the rows that
// come free filled with blanks of attribute BH; AL 0 blanks the whole window.
void RoutineServices::ScrollWindow(RoutineRegisters& r, bool up) {
  MachineLayer& machine = in_.machine;
  int top = High(r.cx) + 1, left = Low(r.cx) + 1;
  int bottom = std::min(High(r.dx) + 1, machine.ScreenRows());
  int right = std::min(Low(r.dx) + 1, machine.ScreenColumns());
  if (top > bottom || left > right) return;
  int height = bottom - top + 1;
  int lines = Low(r.ax) == 0 || Low(r.ax) >= height ? height : Low(r.ax);
  uint8_t blank = High(r.bx);
  for (int i = 0; i < height; ++i) {
    int row = up ? top + i : bottom - i;
    int from = up ? row + lines : row - lines;
    for (int column = left; column <= right; ++column) {
      uint8_t character = ' ', attribute = blank;
      if (i < height - lines) machine.MachReadScreenChar(from, column, &character, &attribute);
      machine.MachWriteScreenChar(character, attribute, row, column);
    }
  }
}

// Function 13h: CX characters from ES:BP at row DH, column DL, in attribute BL or (AL bit 1)
// each followed by its own attribute; bell, backspace, line feed and carriage return act as
// in teletype output. AL bit 0 leaves the cursor after the text.
void RoutineServices::WriteString(RoutineRegisters& r) {
  MachineLayer& machine = in_.machine;
  bool withAttributes = r.ax & 0x02, moveCursor = r.ax & 0x01;
  int rows = machine.ScreenRows(), columns = machine.ScreenColumns();
  int row = High(r.dx) + 1, column = Low(r.dx) + 1;
  if (row > rows || column > columns) return;
  uint32_t base = uint32_t{r.es} << 4;
  uint16_t offset = r.bp;
  auto next = [&] { return machine.MachPeek((base + offset++) & 0xFFFFF); };
  for (uint16_t i = 0; i < r.cx; ++i) {
    uint8_t c = next();
    uint8_t attribute = withAttributes ? next() : Low(r.bx);
    if (c == '\r') {
      column = 1;
    } else if (c == '\b') {
      if (column > 1) --column;
    } else if (c == '\n') {
      ++row;
    } else if (c != '\a') {
      machine.MachWriteScreenChar(c, attribute, row, column);
      if (++column > columns) {
        column = 1;
        ++row;
      }
    }
    if (row > rows) {
      machine.MachScrollRegion(1, rows, true, kBlankAttribute);
      row = rows;
    }
  }
  if (moveCursor) SetScreenCursor(in_, row, column);
}

bool RoutineServices::KeyboardService(RoutineRegisters& r) {
  switch (High(r.ax) & ~0x10) {  // 10h-12h: the enhanced keyboard's forms of the same calls
    case 0x00: {
      KeyCode key = in_.machine.WaitForKey();
      if (key == kBreakKey) {
        error_ = kIllegalFunctionCall;
        return false;
      }
      r.ax = in_.machine.MachBiosKeyWord(key);
      return true;
    }
    case 0x01: {
      KeyCode key = in_.machine.MachPeekKey();
      if (key != kNoKey && key != kBreakKey) {
        r.ax = in_.machine.MachBiosKeyWord(key);
        r.flags = static_cast<uint16_t>(r.flags & ~kZeroFlag);
      } else {
        r.flags = static_cast<uint16_t>(r.flags | kZeroFlag);
      }
      return true;
    }
    case 0x02:
      SetLow(r.ax, in_.machine.MachShiftState());
      return true;
    default:
      return true;
  }
}

// The BIOS clock: 00h reads the ticks since midnight into CX:DX (AL, the midnight flag, 0);
// 01h sets them. The PC has no real-time clock, so the AT's functions fail with the carry set.
void RoutineServices::ClockService(RoutineRegisters& r) {
  switch (High(r.ax)) {
    case 0x00: {
      uint32_t ticks = in_.machine.TimerTicks();
      r.cx = static_cast<uint16_t>(ticks >> 16);
      r.dx = static_cast<uint16_t>(ticks);
      SetLow(r.ax, 0);
      break;
    }
    case 0x01:
      in_.machine.MachSetTimerTicks(uint32_t{r.cx} << 16 | r.dx);
      break;
    default:
      r.flags = static_cast<uint16_t>(r.flags | kCarryFlag);
      break;
  }
}

bool RoutineServices::DosService(RoutineRegisters& r) {
  switch (High(r.ax)) {
    case 0x02:
      ConsoleWriteChar(in_, Low(r.dx));
      SetLow(r.ax, Low(r.dx));
      return true;
    case 0x09: {
      uint32_t base = uint32_t{r.ds} << 4;
      for (uint32_t i = 0; i < kLongestDollarText; ++i) {
        uint8_t c = in_.machine.MachPeek((base + static_cast<uint16_t>(r.dx + i)) & 0xFFFFF);
        if (c == '$') break;
        ConsoleWriteChar(in_, c);
      }
      SetLow(r.ax, '$');
      return true;
    }
    case 0x30:
      r.ax = kDosVersion;
      r.bx = 0;
      r.cx = 0;
      r.flags = static_cast<uint16_t>(r.flags & ~kCarryFlag);
      return true;
    case 0x00:
    case 0x31:
    case 0x4C:
      return false;  // ending the program is not open to a routine of BASIC
    default:
      // Any other function fails as DOS reports an unknown one: carry set, error 1.
      r.ax = kInvalidFunction;
      r.flags = static_cast<uint16_t>(r.flags | kCarryFlag);
      return true;
  }
}

bool RoutineServices::StopRequested() {
  return in_.machine.MachBreakPending();
}

void RoutineServices::Run(RoutineRegisters& registers) {
  RoutineOutcome outcome = in_.machine.MachRunRoutine(registers, *this);
  if (outcome == RoutineOutcome::kReturned) return;
  if (outcome == RoutineOutcome::kBreak) {
    // The break key stopped the routine; it does not stop the program a second time.
    int event;
    do {
      event = in_.machine.MachTakeKeyEvent();
    } while (event != key_trap::kBreakEvent && event != key_trap::kNoEvent);
  }
  if (outcome == RoutineOutcome::kHostError && error_ != 0) RaiseError(in_, error_);
  RaiseError(in_, kIllegalFunctionCall);
}

}  // namespace okb

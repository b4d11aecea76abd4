#include "expr/routine_services.h"

#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "screen/screen_model.h"
#include "base/errors.h"
#include "base/interp.h"
#include "number/accumulator.h"

namespace okb {

namespace {

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;
constexpr uint32_t kEquipmentWord = 0x410;
constexpr uint32_t kMemorySizeWord = 0x413;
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
      case 0x10:
        return VideoService(r);
      case 0x11:
        r.ax = MachWord(in_, kEquipmentWord);
        return true;
      case 0x12:
        r.ax = MachWord(in_, kMemorySizeWord);
        return true;
      case 0x16:
        return KeyboardService(r);
      case 0x1A:
        if (High(r.ax) != 0x00) return false;
        {
          uint32_t ticks = in_.machine.TimerTicks();
          r.cx = static_cast<uint16_t>(ticks >> 16);
          r.dx = static_cast<uint16_t>(ticks);
          SetLow(r.ax, 0);
        }
        return true;
      case 0x21:
        return DosService(r);
      default:
        return false;
    }
  } catch (const BasicError& error) {
    error_ = error.number;
    return false;
  }
}

// Teletype output goes through the console path, so the screen model and redirected output
// see it; the other calls work on the cells at the console's cursor.
bool RoutineServices::VideoService(RoutineRegisters& r) {
  const DataArea& m = in_.mem;
  int row = m.Byte(fv::CursorRow);
  int column = m.Byte(fv::CursorColumn);
  switch (High(r.ax)) {
    case 0x02:
      SetScreenCursor(in_, High(r.dx) + 1, Low(r.dx) + 1);
      return true;
    case 0x03:
      r.dx = static_cast<uint16_t>((row - 1) << 8 | (column - 1));
      r.cx = static_cast<uint16_t>(m.Byte(fv::CursorStartLine) << 8 | m.Byte(fv::CursorStopLine));
      return true;
    case 0x08: {
      uint8_t character, attribute;
      in_.machine.MachReadScreenChar(row, column, &character, &attribute);
      r.ax = static_cast<uint16_t>(attribute << 8 | character);
      return true;
    }
    case 0x09:
    case 0x0A: {
      int columns = in_.machine.ScreenColumns();
      for (int i = 0; i < r.cx && column + i <= columns; ++i) {
        uint8_t attribute =
            High(r.ax) == 0x09 ? Low(r.bx) : in_.machine.MachScreenAttr(row, column + i);
        in_.machine.MachWriteScreenChar(Low(r.ax), attribute, row, column + i);
      }
      return true;
    }
    case 0x0E:
      ConsoleWriteChar(in_, Low(r.ax));
      return true;
    case 0x0F: {
      int columns = in_.machine.ScreenColumns();
      r.ax = static_cast<uint16_t>(columns << 8 | (columns == 40 ? 1 : 3));
      r.bx = static_cast<uint16_t>(m.Byte(fv::ActivePage) << 8 | Low(r.bx));
      return true;
    }
    default:
      return false;
  }
}

bool RoutineServices::KeyboardService(RoutineRegisters& r) {
  switch (High(r.ax)) {
    case 0x00: {
      KeyCode key = in_.machine.WaitForKey();
      if (key == kBreakKey) {
        error_ = kIllegalFunctionCall;
        return false;
      }
      uint8_t bytes[2] = {};
      int count = in_.machine.MachKeyToString(key, bytes);
      r.ax = count == 2 ? static_cast<uint16_t>(bytes[1] << 8) : bytes[0];
      return true;
    }
    case 0x01:
      if (in_.machine.MachKeysWaiting() > 0) {
        r.flags = static_cast<uint16_t>(r.flags & ~kZeroFlag);
      } else {
        r.flags = static_cast<uint16_t>(r.flags | kZeroFlag);
      }
      return true;
    case 0x02:
      SetLow(r.ax, in_.machine.MachShiftState());
      return true;
    default:
      return false;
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
    default:
      return false;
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

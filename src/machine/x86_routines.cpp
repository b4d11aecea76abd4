// Running 8086 machine code on the emulated PC with libx86emu.
#include "machine/x86_routines.h"

#include <x86emu.h>

#include "machine/machine.h"

namespace okb {

namespace {

constexpr uint32_t kAddressMask = Machine::kMemorySize - 1;
// The BIOS segment is read-only memory: routines cannot change the runner's stubs there.
constexpr uint32_t kReadOnlyStart = 0xF0000;
constexpr uint8_t kFarReturn = 0xCB;
constexpr uint8_t kAddressSizePrefix = 0x67;
constexpr uint8_t kOperandSizePrefix = 0x66;
constexpr uint8_t kAam = 0xD4;
// F7 /7: IDIV of a word, or with the operand-size prefix a double word.
constexpr uint8_t kWordGroup3 = 0xF7;
constexpr uint8_t kIdivOperation = 7;
constexpr uint16_t kLongestPrefixRun = 15;
constexpr uint64_t kAccessesPerInstruction = 4;
// The host is asked whether to stop after this many instructions (a power of two).
constexpr uint64_t kStopPollInterval = 4096;

struct Run {
  Machine& machine;
  RoutineHost& host;
  uint64_t limit;
  uint64_t executed = 0;
  uint64_t accesses = 0;
  bool ended = false;
  RoutineOutcome outcome = RoutineOutcome::kReturned;
};

Run& RunOf(x86emu_t* emu) {
  return *static_cast<Run*>(emu->_private);
}

void End(x86emu_t* emu, RoutineOutcome outcome) {
  Run& run = RunOf(emu);
  if (!run.ended) {
    run.ended = true;
    run.outcome = outcome;
  }
  x86emu_stop(emu);
}

int AccessBytes(unsigned size) {
  switch (size) {
    case X86EMU_MEMIO_16:
      return 2;
    case X86EMU_MEMIO_32:
      return 4;
    default:
      return 1;
  }
}

// Every memory and port access of the routine: memory through the machine's PEEK/POKE path
// (so the BIOS data area answers from the machine's state), ports through its port space.
unsigned MemoryAndPorts(x86emu_t* emu, u32 address, u32* value, unsigned type) {
  Run& run = RunOf(emu);
  Machine& machine = run.machine;
  int bytes = AccessBytes(type & 0xFF);
  ++run.accesses;
  switch (type & ~0xFFu) {
    case X86EMU_MEMIO_R:
    case X86EMU_MEMIO_X: {
      u32 result = 0;
      for (int i = 0; i < bytes; ++i) {
        result |= u32{machine.MachPeek((address + i) & kAddressMask)} << (8 * i);
      }
      *value = result;
      break;
    }
    case X86EMU_MEMIO_W:
      for (int i = 0; i < bytes; ++i) {
        uint32_t at = (address + i) & kAddressMask;
        if (at < kReadOnlyStart) machine.MachPoke(at, static_cast<uint8_t>(*value >> (8 * i)));
      }
      break;
    case X86EMU_MEMIO_I: {
      u32 result = 0;
      for (int i = 0; i < bytes; ++i) {
        result |= u32{machine.MachPortIn(static_cast<uint16_t>(address + i))} << (8 * i);
      }
      *value = result;
      break;
    }
    case X86EMU_MEMIO_O:
      for (int i = 0; i < bytes; ++i) {
        machine.MachPortOut(static_cast<uint16_t>(address + i),
                            static_cast<uint8_t>(*value >> (8 * i)));
      }
      break;
    default:
      break;
  }
  return 0;
}

void LoadRegisters(x86emu_t* emu, const RoutineRegisters& r) {
  x86emu_regs_t& x = emu->x86;
  x.R_EAX = r.ax;
  x.R_EBX = r.bx;
  x.R_ECX = r.cx;
  x.R_EDX = r.dx;
  x.R_ESI = r.si;
  x.R_EDI = r.di;
  x.R_EBP = r.bp;
  x.R_ESP = r.sp;
  x.R_EIP = r.ip;
  x.R_EFLG = r.flags;
  x86emu_set_seg_register(emu, x.R_CS_SEL, r.cs);
  x86emu_set_seg_register(emu, x.R_DS_SEL, r.ds);
  x86emu_set_seg_register(emu, x.R_ES_SEL, r.es);
  x86emu_set_seg_register(emu, x.R_SS_SEL, r.ss);
}

void StoreRegisters(x86emu_t* emu, RoutineRegisters& r) {
  const x86emu_regs_t& x = emu->x86;
  r.ax = x.R_AX;
  r.bx = x.R_BX;
  r.cx = x.R_CX;
  r.dx = x.R_DX;
  r.si = x.R_SI;
  r.di = x.R_DI;
  r.bp = x.R_BP;
  r.sp = x.R_SP;
  r.ip = x.R_IP;
  r.flags = static_cast<uint16_t>(x.R_FLG);
  r.cs = x.R_CS;
  r.ds = x.R_DS;
  r.es = x.R_ES;
  r.ss = x.R_SS;
}

// What the checks before an instruction need of the one at CS:IP.
struct NextInstruction {
  bool addressSizePrefix = false;
  bool operandSizePrefix = false;
  uint8_t opcode = 0;
  uint8_t operand = 0;  // the byte after the opcode: a ModRM byte or an immediate
};

NextInstruction ReadNextInstruction(Machine& machine, const x86emu_regs_t& x) {
  uint32_t base = uint32_t{x.R_CS} << 4;
  auto byteAt = [&](uint16_t i) {
    return machine.MachPeek((base + static_cast<uint16_t>(x.R_IP + i)) & kAddressMask);
  };
  NextInstruction next;
  for (uint16_t i = 0; i < kLongestPrefixRun; ++i) {
    uint8_t byte = byteAt(i);
    if (byte == kAddressSizePrefix) {
      next.addressSizePrefix = true;
    } else if (byte == kOperandSizePrefix) {
      next.operandSizePrefix = true;
    } else if (!(byte == 0x26 || byte == 0x2E || byte == 0x36 || byte == 0x3E || byte == 0x64 ||
                 byte == 0x65 || byte == 0xF0 || byte == 0xF2 || byte == 0xF3)) {
      next.opcode = byte;
      next.operand = byteAt(static_cast<uint16_t>(i + 1));
      break;
    }
  }
  return next;
}

// The divisions the emulator hands to the host's divide instruction unchecked, where the host
// itself would trap: AAM 0, and IDIV of the most negative dividend (no divisor gives a quotient
// that fits, so all of them are the processor's divide error, and -1 traps on the host).
bool IsUncheckedDivideError(const NextInstruction& next, const x86emu_regs_t& x) {
  if (next.opcode == kAam) return next.operand == 0;
  if (next.opcode != kWordGroup3 || (next.operand >> 3 & 7) != kIdivOperation) return false;
  if (next.operandSizePrefix) return x.R_EDX == 0x8000'0000u && x.R_EAX == 0;
  return x.R_DX == 0x8000 && x.R_AX == 0;
}

// Before each instruction: the stubs, the budgets and the host's stop request.
int BeforeInstruction(x86emu_t* emu) {
  Run& run = RunOf(emu);
  const x86emu_regs_t& x = emu->x86;
  if (x.R_CS == kRoutineStubSegment && x.R_IP >= kReturnAddress &&
      x.R_IP < kFirstHelperAddress + kHelperCount) {
    if (x.R_IP == kReturnAddress) {
      End(emu, RoutineOutcome::kReturned);
      return 1;
    }
    RoutineRegisters registers;
    StoreRegisters(emu, registers);
    bool served = run.host.CallHelper(x.R_IP - kFirstHelperAddress, registers);
    LoadRegisters(emu, registers);
    if (!served) {
      End(emu, RoutineOutcome::kHostError);
      return 1;
    }
  }
  // The 8086 has no address-size prefix, and with it a repeated string instruction would count
  // with all 32 bits of ECX. A divide error ends the run as the emulator's own faults do.
  NextInstruction next = ReadNextInstruction(run.machine, x);
  if (next.addressSizePrefix || IsUncheckedDivideError(next, x)) {
    End(emu, RoutineOutcome::kUnservedInterrupt);
    return 1;
  }
  // A repeated string instruction is one instruction, so memory accesses count as well.
  if (++run.executed > run.limit || run.accesses > kAccessesPerInstruction * run.limit) {
    End(emu, RoutineOutcome::kRunaway);
    return 1;
  }
  if ((run.executed & (kStopPollInterval - 1)) == 0 && run.host.StopRequested()) {
    End(emu, RoutineOutcome::kBreak);
    return 1;
  }
  return 0;
}

int OnInterrupt(x86emu_t* emu, u8 number, unsigned type) {
  Run& run = RunOf(emu);
  if ((type & 0xFF) != INTR_TYPE_SOFT) {
    End(emu, RoutineOutcome::kUnservedInterrupt);
    return 1;
  }
  RoutineRegisters registers;
  StoreRegisters(emu, registers);
  bool served = run.host.Interrupt(number, registers);
  LoadRegisters(emu, registers);
  if (!served) {
    End(emu, run.host.Failed() ? RoutineOutcome::kHostError : RoutineOutcome::kUnservedInterrupt);
  }
  return 1;
}

void StoreStubs(Machine& machine) {
  uint8_t* stubs = machine.memory() + (uint32_t{kRoutineStubSegment} << 4) + kReturnAddress;
  for (int i = 0; i <= kHelperCount; ++i) stubs[i] = kFarReturn;
}

// The emulator object. Creating one sets up large tables, so each thread keeps one and every
// run loads all the state it depends on.
class Emulator {
 public:
  Emulator() : emu_(x86emu_new(X86EMU_PERM_RWX, X86EMU_PERM_RW)) {}
  ~Emulator() { x86emu_done(emu_); }
  Emulator(const Emulator&) = delete;
  Emulator& operator=(const Emulator&) = delete;
  x86emu_t* get() const { return emu_; }

 private:
  x86emu_t* emu_;
};

}  // namespace

RoutineOutcome RunRoutine(Machine& machine, RoutineRegisters& registers, RoutineHost& host,
                          uint64_t instructionLimit) {
  StoreStubs(machine);
  thread_local Emulator emulator;
  x86emu_t* emu = emulator.get();
  // A routine may have left the processor in protected mode or with other state: start anew.
  x86emu_reset(emu);
  Run run{machine, host, instructionLimit};
  emu->_private = &run;
  x86emu_set_memio_handler(emu, MemoryAndPorts);
  x86emu_set_code_handler(emu, BeforeInstruction);
  x86emu_set_intr_handler(emu, OnInterrupt);
  LoadRegisters(emu, registers);
  // HLT waits for the next interrupt on a PC; here the routine simply goes on after it.
  while (!run.ended) {
    emu->x86.mode &= ~_MODE_HALTED;
    x86emu_run(emu, 0);
  }
  StoreRegisters(emu, registers);
  emu->_private = nullptr;
  return run.outcome;
}

}  // namespace okb

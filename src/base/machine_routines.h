// What machine code of a BASIC program (USR, CALL, CALLS) runs with: its registers, the
// addresses that end a run or reach the interpreter, and the interpreter's side of a run.
#pragma once

#include <cstdint>

namespace okb {

// The routine's registers on entry and, after the run, on its return.
struct RoutineRegisters {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, bp = 0, sp = 0;
  uint16_t cs = 0, ip = 0, ds = 0, es = 0, ss = 0;
  uint16_t flags = 0x0202;
};

// Addresses in the BIOS segment with a meaning to the runner: a far return to
// kReturnAddress ends the run; a far call to a helper address is served by the host, after
// which the RETF stored there returns to the routine. The runner stores these bytes before
// every run, and the routine cannot write the BIOS segment (it is read-only memory).
inline constexpr uint16_t kRoutineStubSegment = 0xF000;
inline constexpr uint16_t kReturnAddress = 0xFE00;
inline constexpr uint16_t kFirstHelperAddress = 0xFE01;
inline constexpr int kHelperCount = 2;

// How a run ended.
enum class RoutineOutcome {
  kReturned,           // the far return to kReturnAddress
  kRunaway,            // the instruction budget ran out
  kBreak,              // the host asked to stop (the break key)
  kUnservedInterrupt,  // an interrupt the host does not serve, a processor fault, or an
                       // instruction the 8086 does not have (an address-size prefix)
  kHostError,          // a host service failed; the host knows why
};

// The interpreter's side of a run. Each method may change the registers.
class RoutineHost {
 public:
  virtual ~RoutineHost() = default;
  // A far call reached helper `index` (0 .. kHelperCount-1); false stops the run (kHostError).
  virtual bool CallHelper(int index, RoutineRegisters& registers) = 0;
  // Software interrupt `number`; false when it is not served (kUnservedInterrupt), or when a
  // service failed (the host then reports it through Failed).
  virtual bool Interrupt(uint8_t number, RoutineRegisters& registers) = 0;
  // True when a host service failed (the outcome is then kHostError).
  virtual bool Failed() const = 0;
  // Asked every few thousand instructions; true stops the run (kBreak).
  virtual bool StopRequested() = 0;
};

// The instruction budget of one routine; its memory accesses may be four times as many.
inline constexpr uint64_t kRoutineInstructionLimit = 10'000'000;

}  // namespace okb

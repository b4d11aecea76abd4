#include "machine/x86_routines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <vector>

#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

constexpr uint16_t kCodeSegment = 0x2000;
constexpr uint16_t kStackSegment = 0x3000;
constexpr uint16_t kStackTop = 0x0100;

// A host that records what the routine asked of it.
class RecordingHost : public RoutineHost {
 public:
  bool CallHelper(int index, RoutineRegisters& registers) override {
    helpers.push_back(index);
    registers.bx = static_cast<uint16_t>(registers.bx * 2);
    return true;
  }
  bool Interrupt(uint8_t number, RoutineRegisters& registers) override {
    interrupts.push_back(number);
    if (number != 0x10) return false;
    registers.ax = 0x1234;
    return true;
  }
  bool Failed() const override { return false; }
  bool StopRequested() override { return stopAfterPolls >= 0 && polls++ >= stopAfterPolls; }

  std::vector<int> helpers;
  std::vector<int> interrupts;
  int stopAfterPolls = -1;
  int polls = 0;
};

// Records the writes of OUT instructions and answers IN with a fixed byte.
class TestPort : public PortDevice {
 public:
  uint8_t In(uint16_t) override { return 0x5A; }
  void Out(uint16_t port, uint8_t value) override { writes.push_back(port << 8 | value); }
  std::vector<int> writes;
};

class X86RoutinesTest : public ::testing::Test {
 protected:
  Machine machine_{std::make_unique<HeadlessFrontEnd>()};
  RecordingHost host_;

  // Places `code` at 2000:0000 and a far return address to the runner's end on a stack.
  RoutineRegisters Prepare(std::initializer_list<uint8_t> code) {
    std::vector<uint8_t> bytes(code);
    std::memcpy(machine_.memory() + (uint32_t{kCodeSegment} << 4), bytes.data(), bytes.size());
    uint8_t* stack = machine_.memory() + (uint32_t{kStackSegment} << 4);
    stack[kStackTop - 4] = static_cast<uint8_t>(kReturnAddress);
    stack[kStackTop - 3] = static_cast<uint8_t>(kReturnAddress >> 8);
    stack[kStackTop - 2] = static_cast<uint8_t>(kRoutineStubSegment);
    stack[kStackTop - 1] = static_cast<uint8_t>(kRoutineStubSegment >> 8);
    RoutineRegisters r;
    r.cs = kCodeSegment;
    r.ss = kStackSegment;
    r.sp = kStackTop - 4;
    r.ds = r.es = kStackSegment;
    return r;
  }
};

TEST_F(X86RoutinesTest, FarReturnEndsTheRunWithTheRoutinesRegisters) {
  // mov ax,2; add ax,40; mov bx,ax; retf
  RoutineRegisters r = Prepare({0xB8, 0x02, 0x00, 0x05, 0x28, 0x00, 0x8B, 0xD8, 0xCB});
  EXPECT_EQ(RunRoutine(machine_, r, host_), RoutineOutcome::kReturned);
  EXPECT_EQ(r.ax, 42);
  EXPECT_EQ(r.bx, 42);
  EXPECT_EQ(r.sp, kStackTop);
}

TEST_F(X86RoutinesTest, RetfWithACountRemovesArguments) {
  // retf 2: the routine removes the caller's one argument word
  RoutineRegisters r = Prepare({0xCA, 0x02, 0x00});
  uint8_t* stack = machine_.memory() + (uint32_t{kStackSegment} << 4);
  // Move the return address down by one word: an argument word sits above it.
  std::memmove(stack + kStackTop - 6, stack + kStackTop - 4, 4);
  r.sp = kStackTop - 6;
  EXPECT_EQ(RunRoutine(machine_, r, host_), RoutineOutcome::kReturned);
  EXPECT_EQ(r.sp, kStackTop);
}

TEST_F(X86RoutinesTest, MemoryWrapsAtOneMegabyteAndTheBiosSegmentIsReadOnly) {
  // mov ax,FFFFh; mov es,ax; mov byte es:[0010h],77h;
  // mov ax,F000h; mov es,ax; mov byte es:[FE00h],0; retf
  RoutineRegisters r =
      Prepare({0xB8, 0xFF, 0xFF, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x10, 0x00, 0x77, 0xB8,
               0x00, 0xF0, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0xFE, 0x00, 0xCB});
  EXPECT_EQ(RunRoutine(machine_, r, host_), RoutineOutcome::kReturned);
  EXPECT_EQ(machine_.memory()[0], 0x77);
  EXPECT_EQ(machine_.memory()[0xFFE00], 0xCB);
}

TEST_F(X86RoutinesTest, VideoMemoryAndTheBiosDataAreaAreTheMachines) {
  // mov ax,B800h; mov es,ax; mov byte es:[0],'Q';
  // mov ax,40h; mov es,ax; mov al,es:[17h]; retf
  machine_.keyboard().SetShiftFlags(0x40);
  RoutineRegisters r = Prepare({0xB8, 0x00, 0xB8, 0x8E, 0xC0, 0x26, 0xC6, 0x06, 0x00, 0x00, 'Q',
                                0xB8, 0x40, 0x00, 0x8E, 0xC0, 0x26, 0xA0, 0x17, 0x00, 0xCB});
  EXPECT_EQ(RunRoutine(machine_, r, host_), RoutineOutcome::kReturned);
  uint8_t character = 0, attribute = 0;
  machine_.MachReadScreenChar(1, 1, &character, &attribute);
  EXPECT_EQ(character, 'Q');
  EXPECT_EQ(r.ax & 0xFF, 0x40);
}

TEST_F(X86RoutinesTest, PortsAreTheMachinesPortSpace) {
  auto port = std::make_unique<TestPort>();
  TestPort* device = port.get();
  machine_.ports().Attach(0x2F0, 0x2F1, std::move(port));
  // mov dx,2F0h; mov al,3; out dx,al; in al,dx; mov bl,al; mov dx,2F8h; in al,dx; retf
  RoutineRegisters r =
      Prepare({0xBA, 0xF0, 0x02, 0xB0, 0x03, 0xEE, 0xEC, 0x8A, 0xD8, 0xBA, 0xF8, 0x02, 0xEC, 0xCB});
  EXPECT_EQ(RunRoutine(machine_, r, host_), RoutineOutcome::kReturned);
  EXPECT_EQ(device->writes, std::vector<int>{0x2F003});
  EXPECT_EQ(r.bx & 0xFF, 0x5A);
  EXPECT_EQ(r.ax & 0xFF, 0xFF);  // nothing answers 2F8h
}

TEST_F(X86RoutinesTest, InterruptsGoToTheHost) {
  // int 10h; mov cx,ax; int 21h; retf
  RoutineRegisters r = Prepare({0xCD, 0x10, 0x8B, 0xC8, 0xCD, 0x21, 0xCB});
  EXPECT_EQ(RunRoutine(machine_, r, host_), RoutineOutcome::kUnservedInterrupt);
  EXPECT_EQ(host_.interrupts, (std::vector<int>{0x10, 0x21}));
  EXPECT_EQ(r.cx, 0x1234);
}

TEST_F(X86RoutinesTest, HelpersAreFarCallsServedByTheHost) {
  // mov bx,21; call F000:FE02; retf
  RoutineRegisters r = Prepare({0xBB, 0x15, 0x00, 0x9A, 0x02, 0xFE, 0x00, 0xF0, 0xCB});
  EXPECT_EQ(RunRoutine(machine_, r, host_), RoutineOutcome::kReturned);
  EXPECT_EQ(host_.helpers, std::vector<int>{1});
  EXPECT_EQ(r.bx, 42);
}

TEST_F(X86RoutinesTest, RunawaysFaultsAndBreaksStopTheRun) {
  struct Case {
    std::initializer_list<uint8_t> code;
    int stopAfterPolls;
    RoutineOutcome outcome;
  };
  const Case cases[] = {
      {{0xEB, 0xFE}, -1, RoutineOutcome::kRunaway},                                // jmp $
      {{0xB9, 0xFF, 0xFF, 0xF3, 0xAA, 0xEB, 0xF9}, -1, RoutineOutcome::kRunaway},  // rep stosb loop
      {{0xF4, 0xEB, 0xFD}, -1, RoutineOutcome::kRunaway},                          // hlt loop
      {{0xEB, 0xFE}, 2, RoutineOutcome::kBreak},                                   // the break key
      {{0x31, 0xC0, 0xF7, 0xF0, 0xCB}, -1, RoutineOutcome::kUnservedInterrupt},    // div by 0
      {{0x67, 0xF3, 0xAA, 0xCB}, -1, RoutineOutcome::kUnservedInterrupt},  // 32-bit addressing
      // Divide errors the emulator would leave to the host's own division, which traps there.
      {{0xD4, 0x00, 0xCB}, -1, RoutineOutcome::kUnservedInterrupt},         // aam 0
      {{0xBA, 0x00, 0x80, 0x31, 0xC0, 0xBB, 0xFF, 0xFF, 0xF7, 0xFB, 0xCB},  // 80000000h/-1
       -1,
       RoutineOutcome::kUnservedInterrupt},
      {{0xBA, 0x00, 0x80, 0x31, 0xC0, 0xC7, 0x06, 0x00, 0x02, 0xFF, 0xFF,  // by a word in memory
        0xF7, 0x3E, 0x00, 0x02, 0xCB},
       -1,
       RoutineOutcome::kUnservedInterrupt},
      {{0x66, 0xBA, 0x00, 0x00, 0x00, 0x80, 0x66, 0x31, 0xC0, 0x66, 0xBB, 0xFF, 0xFF, 0xFF, 0xFF,
        0x66, 0xF7, 0xFB, 0xCB},  // 8000000000000000h/-1
       -1,
       RoutineOutcome::kUnservedInterrupt},
      {{0xBA, 0xFF, 0xFF, 0xB8, 0xFE, 0xFF, 0xBB, 0xFF, 0xFF, 0xF7, 0xFB, 0xD4, 0x0A, 0xCB},
       -1,
       RoutineOutcome::kReturned},  // -2/-1 and aam 10 are fine
  };
  for (const Case& c : cases) {
    RecordingHost host;
    host.stopAfterPolls = c.stopAfterPolls;
    RoutineRegisters r = Prepare(c.code);
    EXPECT_EQ(RunRoutine(machine_, r, host, 100'000), c.outcome) << int(*c.code.begin());
  }
}

}  // namespace
}  // namespace okb

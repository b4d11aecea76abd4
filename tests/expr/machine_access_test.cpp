/*
 * Exercises the way from BASIC to machine code: the address and segment words set by DEF USR and
 * DEF SEG, and routines started by CALL and USR. The fixture adds InitialiseMachineAccess to the
 * common set-up. Routines are POKEd into segment &H3000, so DEF SEG has to come before the POKEs.
 */
#include "expr/machine_access.h"

#include "expr/access_variables.h"
#include "expr_test_support.h"
#include "machine/x86_routines.h"

namespace okb::expr_test {
namespace {

class MachineAccessTest : public ExprTest {
 protected:
  void SetUp() override {
    ExprTest::SetUp();
    InitialiseMachineAccess(in_);
  }
};

TEST_F(MachineAccessTest, StartsWithEveryUsrSlotUndefinedAndTheHelpersInPlace) {
  for (uint16_t slot = 0; slot < fv::kUsrSlots; ++slot) {
    EXPECT_EQ(Word(fv::UsrAddressTable + 2 * slot), 0xFFFF) << slot;
  }
  EXPECT_EQ(Word(fv::UsrHelperTable), kFirstHelperAddress);
  EXPECT_EQ(Word(fv::UsrHelperTable + 2), kRoutineStubSegment);
  EXPECT_EQ(Word(fv::UsrHelperTable + 4), kFirstHelperAddress + 1);
  EXPECT_EQ(Word(fv::UsrHelperTable + 6), kRoutineStubSegment);
  EXPECT_EQ(Word(fv::UserSegment), Machine::kDataSegment);
}

TEST_F(MachineAccessTest, DefUsrAndDefSegSetTheirWords) {
  EXPECT_EQ(Run("DEF USR7 = &HC000 : DEF USR = -2 : DEF SEG = &HB800"), 0);
  // Slots are two bytes wide, so USR7 lies at 2 * 7 = 14. USR without a digit means slot 0, and -2
  // is stored as 65536 - 2 = 0xFFFE.
  EXPECT_EQ(Word(fv::UsrAddressTable + 14), 0xC000);
  EXPECT_EQ(Word(fv::UsrAddressTable), 0xFFFE);
  EXPECT_EQ(Word(fv::UserSegment), 0xB800);
  EXPECT_EQ(Run("DEF SEG"), 0);
  EXPECT_EQ(Word(fv::UserSegment), Machine::kDataSegment);
  EXPECT_EQ(Run("DEF USR10 = 1"), kSyntaxError);
  EXPECT_EQ(Run("DEF SEX = 1"), kSyntaxError);
}

TEST_F(MachineAccessTest, TheBreakKeyStopsARunawayRoutineOnce) {
  ASSERT_EQ(Run("DEF SEG = &H3000 : POKE 0, &HEB : POKE 1, &HFE : P = 0"), 0);
  // Pressed before the CALL, the key is already pending when the routine starts. Stopping the
  // routine must use it up.
  machine_.PressBreakKey();
  EXPECT_EQ(Run("CALL P"), kIllegalFunctionCall);
  EXPECT_FALSE(machine_.keyboard().BreakPending());
}

TEST_F(MachineAccessTest, ARoutineRunsOnTheInterpretersStackAndLeavesItAsItWas) {
  // mov [bx],sp; retf: the accumulator (an integer argument) receives the routine's SP.
  ASSERT_EQ(Run("DEF SEG = &H3000 : POKE 0, &H89 : POKE 1, &H27 : POKE 2, &HCB : DEF USR = 0"), 0);
  uint16_t stack = in_.stackPointer;
  int routineStack = std::stoi(Eval("USR(1)"));
  EXPECT_EQ(in_.stackPointer, stack);
  // The stack lies above 0x7FFF, so SP prints as a negative integer; the cast turns, say, -256
  // back into 0xFF00.
  uint16_t sp = static_cast<uint16_t>(routineStack);
  EXPECT_LT(sp, stack);
  EXPECT_GT(sp, Word(fv::StackFloor));
  // The far return address on top points at the runner's end.
  EXPECT_EQ(Word(sp), kReturnAddress);
  EXPECT_EQ(Word(static_cast<uint16_t>(sp + 2)), kRoutineStubSegment);
}

}  // namespace
}  // namespace okb::expr_test

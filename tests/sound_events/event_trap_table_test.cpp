/*
 * Checks the table of event traps, from single status changes up to BASIC programs that trap keys.
 * An entry holds a status byte followed by the word for its handler, and a separate count tells
 * how many entries are ready to fire. The first tests call the trap functions directly and read
 * status, count, text pointer and stack; the last two enter BASIC statements and compare the
 * printed output or the resulting statuses. An event needs a current line number other than 0xFFFF
 * to be recorded, so the fixture and the tests set that word with care.
 */
#include "core/control_flow.h"
#include "sound_events/event_trap_table.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "../core/exec_test_support.h"
#include "base/fixed_variables.h"
#include "base/key_codes.h"
#include "sound_events/event_trap_variables.h"
#include "sound_events/event_traps.h"

namespace okb {
namespace {

constexpr int kKey3 = 3;

class EventTrapTableTest : public ExecTest {
 protected:
  EventTrapTableTest() { in_.mem.SetWord(fv::CurrentLineNumber, 10); }
  uint8_t Status(int entry) { return Byte(TrapEntryAddress(entry)); }
  uint8_t Pending() { return Byte(fv::PendingEventCount); }
};

enum class Op { kOn, kOff, kStop, kEvent, kClear, kReturn };

struct OpCase {
  std::vector<Op> ops;
  uint8_t status;
  uint8_t pending;
};

// Applies one step to key 3. TrapReturn differs from the others in taking the address of the
// entry, the value a trap's GOSUB frame holds, and not its number.
void Apply(Interp& in, Op op) {
  switch (op) {
    case Op::kOn:
      return TrapOn(in, kKey3);
    case Op::kOff:
      return TrapOff(in, kKey3);
    case Op::kStop:
      return TrapStop(in, kKey3);
    case Op::kEvent:
      return TrapEventOccurred(in, kKey3);
    case Op::kClear:
      return TrapClearOccurred(in, kKey3);
    case Op::kReturn:
      return TrapReturn(in, TrapEntryAddress(kKey3));
  }
}

// The expected statuses add up from 1 for on, 2 for stopped and 4 for an event that has occurred.
// Only 5, on with an event and not stopped, adds to the pending count. On, stop, event, on runs
// through 1, 3, 7 and 5, so the count rises at the last step.
TEST_F(EventTrapTableTest, StatusOperationsKeepThePendingCount) {
  const OpCase cases[] = {
      {{Op::kEvent}, 0, 0},                                   // off: the event is dropped
      {{Op::kOn, Op::kEvent}, 5, 1},                          // ready
      {{Op::kOn, Op::kEvent, Op::kEvent}, 5, 1},              // counted once
      {{Op::kOn, Op::kStop, Op::kEvent}, 7, 0},               // held: remembered only
      {{Op::kOn, Op::kStop, Op::kEvent, Op::kOn}, 5, 1},      // fires once on again
      {{Op::kOn, Op::kEvent, Op::kStop}, 7, 0},               // holding a ready entry
      {{Op::kOn, Op::kEvent, Op::kOff, Op::kOn}, 1, 0},       // OFF forgets the event
      {{Op::kOn, Op::kEvent, Op::kClear}, 1, 0},              //
      {{Op::kOn, Op::kStop, Op::kEvent, Op::kReturn}, 1, 0},  // released, event discarded
      {{Op::kOn, Op::kEvent, Op::kReturn}, 1, 0},             // a ready entry leaves the count
      {{Op::kOff, Op::kReturn}, 0, 0},                        // an entry switched off stays off
  };
  for (const OpCase& c : cases) {
    // Clears the status and count left by the case before, which would otherwise carry over.
    ResetEventTraps(in_);
    for (Op op : c.ops) Apply(in_, op);
    EXPECT_EQ(Status(kKey3), c.status) << "case with " << c.ops.size() << " steps";
    EXPECT_EQ(Pending(), c.pending) << "case with " << c.ops.size() << " steps";
  }
}

TEST_F(EventTrapTableTest, EventsInDirectModeAreDropped) {
  TrapOn(in_, trap_entry::kTimer);
  in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
  TrapEventOccurred(in_, trap_entry::kTimer);
  EXPECT_EQ(Status(trap_entry::kTimer), 1);
  EXPECT_EQ(Pending(), 0);
}

TEST_F(EventTrapTableTest, FiringHoldsTheEntryAndPushesAGosubFrameForIt) {
  // The handler word follows the status byte. Firing sets the text pointer to one less than this
  // word, so 0x1234 leads to 0x1233.
  in_.mem.SetWord(static_cast<uint16_t>(TrapEntryAddress(trap_entry::kTimer) + 1), 0x1234);
  uint16_t stackBefore = in_.stackPointer;
  in_.textPointer = 0x4321;
  TrapOn(in_, trap_entry::kTimer);
  TrapEventOccurred(in_, trap_entry::kTimer);
  FireReadyTrap(in_);
  EXPECT_EQ(Status(trap_entry::kTimer), 3);
  EXPECT_EQ(Pending(), 0);
  EXPECT_EQ(in_.textPointer, 0x1233);
  // The frame takes four words. Those checked here are the entry's address, the interrupted line
  // number and the old text pointer, which a RETURN needs to release the entry and resume.
  EXPECT_EQ(in_.stackPointer, stackBefore - 8);
  EXPECT_EQ(FrameWord(1), TrapEntryAddress(trap_entry::kTimer));
  EXPECT_EQ(FrameWord(2), 10);
  EXPECT_EQ(FrameWord(3), 0x4321);
}

// Each call meets one obstacle: no handler, then an active error handler, then direct mode. The
// text pointer must not move, and at the end the entry is still ready and counted, so a blocked
// event is kept for later.
TEST_F(EventTrapTableTest, NothingFiresWithoutAHandlerInDirectModeOrInAnErrorHandler) {
  TrapOn(in_, trap_entry::kPen);
  TrapEventOccurred(in_, trap_entry::kPen);
  in_.textPointer = 0x4321;
  FireReadyTrap(in_);  // no handler line
  EXPECT_EQ(in_.textPointer, 0x4321);
  in_.mem.SetWord(static_cast<uint16_t>(TrapEntryAddress(trap_entry::kPen) + 1), 0x1234);
  in_.mem.SetByte(fv::InErrorHandler, 1);
  FireReadyTrap(in_);
  EXPECT_EQ(in_.textPointer, 0x4321);
  in_.mem.SetByte(fv::InErrorHandler, 0);
  in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
  FireReadyTrap(in_);
  EXPECT_EQ(in_.textPointer, 0x4321);
  EXPECT_EQ(Status(trap_entry::kPen), 5);
  EXPECT_EQ(Pending(), 1);
}

// Both keys are pressed while held; KEY(0) ON makes both ready in one statement. The lower
// entry fires first, the other before the statement after its RETURN; in the handler the
// entry is on and held.
TEST_F(EventTrapTableTest, PressedKeysFireInEntryOrder) {
  in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
  Load(
      "10 ON KEY(2) GOSUB 200 : ON KEY(1) GOSUB 100 : KEY(0) ON : KEY(0) STOP : T = TIMER\n"
      "20 IF (PEEK(&H903) <> 7 OR PEEK(&H906) <> 7) AND TIMER - T < 60 THEN 20\n"
      "30 KEY(0) ON : A$ = A$ + \"M\"\n"
      "40 PRINT A$ : END\n"
      "100 A$ = A$ + \"1\" + HEX$(PEEK(&H903)) : RETURN\n"
      "200 A$ = A$ + \"2\" + HEX$(PEEK(&H906)) : RETURN");
  // The keys come from a second thread because the call that enters RUN does not return until the
  // program ends.
  std::thread presser([this] {
    // The keys count only once line 10 has switched trapping on: wait for the loop in line 20.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (in_.mem.Word(fv::CurrentLineNumber) != 20 &&
           std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Key 2 is pressed first, so the expected output shows that the order follows the entries and
    // not the key presses.
    machine_.OfferKey(Class80Key(key::kFunctionKey1 + 1));
    machine_.OfferKey(Class80Key(key::kFunctionKey1));
  });
  std::string output = Enter("RUN");
  presser.join();
  // Each handler adds its key number and its status, 3 for on and held, giving "13" and then "23".
  // The M comes last because both handlers run before the statement after KEY(0) ON.
  EXPECT_EQ(output, "1323M\n");
}

TEST_F(EventTrapTableTest, KeyTrapStatementsCheckTheirArguments) {
  in_.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
  EXPECT_EQ(Enter("KEY(21) ON"), "Illegal function call\n");
  EXPECT_EQ(Enter("KEY(1)"), "Syntax error\n");
  EXPECT_EQ(Enter("TIMER STOP 1"), "Syntax error\n");
  // KEY(0) stands for keys 1 to 20 and COM(0) for the four ports. STOP on a port that was never on
  // gives 2, without the 1 for on.
  EXPECT_EQ(Enter("KEY(0) ON : COM(0) STOP : PEN ON : TIMER ON"), "");
  for (int key = 1; key <= 20; ++key) EXPECT_EQ(Status(key), 1);
  for (int port = 0; port < 4; ++port) EXPECT_EQ(Status(trap_entry::kFirstCom + port), 2);
  EXPECT_EQ(Status(trap_entry::kPen), 1);
  EXPECT_EQ(Status(trap_entry::kTimer), 1);
  EXPECT_EQ(Enter("KEY(0) OFF : TIMER OFF"), "");
  for (int key = 1; key <= 20; ++key) EXPECT_EQ(Status(key), 0);
  EXPECT_EQ(Status(trap_entry::kTimer), 0);
}

}  // namespace
}  // namespace okb

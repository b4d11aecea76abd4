/*
 * Drives the emulated keyboard with keys offered directly or typed by a scripted front end, and
 * checks what the reading calls give back. An offered key waits in a queue for MachReadKey or
 * WaitForKey, but a watched trap key pressed while a program runs is handed to the poll instead.
 * Break, Pause and printer echo raise an event flag, and the poll then reports each of them once.
 * The order of calls matters for traps: a key must be watched and the program marked as running
 * before the press is offered.
 */
#include <gtest/gtest.h>

#include <memory>

#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  KeyboardTest() {
    auto frontEnd = std::make_unique<HeadlessFrontEnd>();
    // The raw pointer is taken before the move, since the machine owns the front end from then on.
    // It stays usable for as long as machine_ lives.
    script_ = frontEnd.get();
    machine_ = std::make_unique<Machine>(std::move(frontEnd));
  }
  int Poll() { return machine_->MachKeyTrapControl(key_trap::kPoll, 0); }

  HeadlessFrontEnd* script_;
  std::unique_ptr<Machine> machine_;
};

TEST_F(KeyboardTest, QueueHoldsFifteenKeysInOrder) {
  for (int i = 0; i < 15; ++i) EXPECT_TRUE(machine_->OfferKey(PlainKey('a' + i)));
  // The sixteenth key is refused rather than pushing out an older one, so the fifteen already
  // waiting are read back unharmed.
  EXPECT_FALSE(machine_->OfferKey(PlainKey('z')));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(machine_->MachReadKey(), PlainKey('a' + i));
  EXPECT_EQ(machine_->MachReadKey(), kNoKey);
}

TEST_F(KeyboardTest, ScriptedKeysAreTypedAsTheQueueTakesThem) {
  script_->TypeText("RUN\r");
  // Forty characters are more than the queue can hold, so the front end has to keep the rest and
  // feed them in as keys are read. None may be lost or doubled.
  std::string typed(40, 'x');
  script_->TypeText(typed);
  EXPECT_EQ(machine_->WaitForKey(), PlainKey('R'));
  EXPECT_EQ(machine_->WaitForKey(), PlainKey('U'));
  EXPECT_EQ(machine_->WaitForKey(), PlainKey('N'));
  EXPECT_EQ(machine_->WaitForKey(), CommandKey(0x0D));
  for (int i = 0; i < 40; ++i) ASSERT_EQ(machine_->WaitForKey(), PlainKey('x'));
  EXPECT_TRUE(machine_->InputExhausted());
  // Once the script has run out, waiting returns a break key instead of blocking, so a scripted
  // run can end.
  EXPECT_EQ(machine_->WaitForKey(), kBreakKey);
}

TEST_F(KeyboardTest, BreakArrivesOnceEitherAsKeyOrAsPollEvent) {
  machine_->OfferKey(PlainKey('a'));
  // Break discards the waiting 'a' and raises the flag; taking the flag clears it, but the event
  // itself remains for the poll.
  machine_->PressBreakKey();
  EXPECT_TRUE(machine_->MachTakeEventFlag());
  EXPECT_FALSE(machine_->MachTakeEventFlag());
  EXPECT_EQ(Poll(), key_trap::kBreakEvent);
  EXPECT_EQ(Poll(), key_trap::kNoEvent);
  EXPECT_EQ(machine_->MachReadKey(), kNoKey);  // the type-ahead went with it

  machine_->PressBreakKey();
  // Here the reader gets the break first, so the poll must find nothing afterwards.
  EXPECT_EQ(machine_->MachReadKey(), kBreakKey);
  EXPECT_EQ(machine_->MachReadKey(), kNoKey);
  EXPECT_EQ(Poll(), key_trap::kNoEvent);
}

TEST_F(KeyboardTest, PauseAndPrinterEchoAreReportedByThePoll) {
  machine_->PressPauseKey();
  machine_->PressPrinterEchoKey();
  EXPECT_TRUE(machine_->MachTakeEventFlag());
  EXPECT_EQ(Poll(), key_trap::kPauseEvent);
  EXPECT_EQ(Poll(), key_trap::kPrinterEchoEvent);
  EXPECT_EQ(Poll(), key_trap::kNoEvent);
}

TEST_F(KeyboardTest, WatchedKeysBecomeTrapEventsWhileAProgramRuns) {
  KeyCode f3 = Class80Key(key::kFunctionKey1 + 2);
  KeyCode up = CommandKey(key::kCursorUp);
  ASSERT_EQ(machine_->MachKeyTrapControl(key_trap::kWatchKey, 3), 0);
  ASSERT_EQ(machine_->MachKeyTrapControl(key_trap::kWatchKey, trap_key::kCursorUp), 0);
  machine_->OfferKey(f3);
  EXPECT_EQ(machine_->MachReadKey(), f3);  // direct mode: an ordinary key

  machine_->MachKeyTrapControl(key_trap::kProgramRunning, 0);
  machine_->OfferKey(up);
  machine_->OfferKey(f3);
  machine_->OfferKey(Class80Key(key::kFunctionKey1 + 3));  // F4 is not watched
  EXPECT_TRUE(machine_->MachTakeEventFlag());
  // F3 is reported first although Up was pressed earlier, so the poll does not follow the order of
  // the presses. Neither press enters the queue, which is why the next read finds F4.
  EXPECT_EQ(Poll(), 3);
  EXPECT_EQ(Poll(), trap_key::kCursorUp);
  EXPECT_EQ(Poll(), key_trap::kNoEvent);
  EXPECT_EQ(machine_->MachReadKey(), Class80Key(key::kFunctionKey1 + 3));

  machine_->OfferKey(f3);
  machine_->MachKeyTrapControl(key_trap::kUnwatchKey, 3);  // forgets the press
  EXPECT_EQ(Poll(), key_trap::kNoEvent);
  EXPECT_EQ(machine_->MachKeyTrapControl(key_trap::kUnwatchKey, 42), -1);
}

TEST_F(KeyboardTest, UserTrapKeysMatchShiftStateAndScanCode) {
  // A definition is exactly two bytes, shift state then scan code. Key numbers 14 and 21 and a
  // length of 1 are refused, and 15 is accepted.
  const uint8_t ctrlA[2] = {shift::kCtrl, 0x1E};
  EXPECT_EQ(machine_->MachKeyTrapControl(key_trap::kDefineKey, 14, ctrlA, 2), -1);
  EXPECT_EQ(machine_->MachKeyTrapControl(key_trap::kDefineKey, 21, ctrlA, 2), -1);
  EXPECT_EQ(machine_->MachKeyTrapControl(key_trap::kDefineKey, 15, ctrlA, 1), -1);
  ASSERT_EQ(machine_->MachKeyTrapControl(key_trap::kDefineKey, 15, ctrlA, 2), 0);
  machine_->MachKeyTrapControl(key_trap::kWatchKey, 15);
  machine_->MachKeyTrapControl(key_trap::kProgramRunning, 0);
  // This press has the right scan code but no Ctrl, so it does not match the trap and stays an
  // ordinary key.
  machine_->OfferKey(PlainKey('a'), 0x1E, 0);
  machine_->OfferKey(CommandKey(0x01), 0x1E, shift::kCtrl);
  EXPECT_EQ(Poll(), 15);
  EXPECT_EQ(machine_->MachReadKey(), PlainKey('a'));
  EXPECT_EQ(machine_->MachReadKey(), kNoKey);
}

TEST_F(KeyboardTest, KeyStringsFiltersAndAltKeywords) {
  uint8_t bytes[2];
  EXPECT_EQ(machine_->MachKeyToString(PlainKey('x'), bytes), 1);
  EXPECT_EQ(bytes[0], 'x');
  // An extended key becomes two bytes, a zero and then its code, so the buffer must have room for
  // two.
  EXPECT_EQ(machine_->MachKeyToString(ExtendedKey(0x3B), bytes), 2);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[1], 0x3B);
  EXPECT_EQ(machine_->MachKeyFilter(ExtendedKey(0x3B)), 0);
  EXPECT_EQ(machine_->MachKeyFilter(CommandKey(0x1E)), CommandKey(0x1E));
  for (char letter : std::string("JQYZjqyz")) EXPECT_EQ(machine_->MachAltKeyword(letter), -1);
  EXPECT_EQ(machine_->MachAltKeyword('M'), 1);
  // Zero is a real answer here; a letter without a keyword is marked by -1.
  EXPECT_EQ(machine_->MachAltKeyword('a'), 0);
  EXPECT_EQ(machine_->MachAltKeyword('1'), -1);
}

TEST_F(KeyboardTest, BiosDataAreaShowsTheKeyboard) {
  // The poke does more than store a byte: it turns Caps Lock on for the keys offered later in this
  // test.
  machine_->MachPoke(0x417, shift::kCapsLock);
  EXPECT_EQ(machine_->MachPeek(0x417), shift::kCapsLock);
  machine_->OfferKey(PlainKey('q'));
  machine_->OfferKey(PlainKey('W'));
  // The two bytes are the buffer's head and tail, as offsets that start at 0x1E. Each key takes
  // two bytes, so two keys move the tail to 0x22 while the head stays.
  EXPECT_EQ(machine_->MachPeek(0x41A), 0x1E);
  EXPECT_EQ(machine_->MachPeek(0x41C), 0x1E + 4);
  // The classic idiom POKE 1050, PEEK(1052) empties the type-ahead buffer.
  machine_->MachPoke(0x41A, machine_->MachPeek(0x41C));
  EXPECT_EQ(machine_->MachReadKey(), kNoKey);
  machine_->OfferKey(PlainKey('q'));
  EXPECT_EQ(machine_->MachReadKey(), PlainKey('Q'));  // Caps Lock is on
}

}  // namespace
}  // namespace okb

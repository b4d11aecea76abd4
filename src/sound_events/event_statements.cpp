// KEY(n), COM(n), TIMER and PEN ON/OFF/STOP, and the trap sources of ON ... GOSUB.
#include "sound_events/event_statements.h"

#include "base/errors.h"
#include "base/interp.h"
#include "console/console_statements.h"
#include "expr/evaluator.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "sound_events/event_trap_table.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

constexpr int kComPorts = 4;
constexpr int kTrapKeys = trap_entry::kLastKey;
constexpr uint32_t kLongestTimerInterval = 86400;  // one day in seconds
constexpr int kLargestPlayThreshold = 32;

enum class TrapSwitch { kOn, kOff, kStop };

// ON, OFF or STOP, which must end the statement.
TrapSwitch ParseTrapSwitch(Interp& in) {
  uint8_t c = CurrentChar(in);
  TrapSwitch action;
  if (c == token::kOn) {
    action = TrapSwitch::kOn;
  } else if (c == token::kOff) {
    action = TrapSwitch::kOff;
  } else if (c == token::kStop) {
    action = TrapSwitch::kStop;
  } else {
    RaiseError(in, kSyntaxError);
  }
  if (!IsEndOfStatement(NextChar(in))) RaiseError(in, kSyntaxError);
  return action;
}

void SwitchTrap(Interp& in, int entry, TrapSwitch action) {
  switch (action) {
    case TrapSwitch::kOn:
      TrapOn(in, entry);
      break;
    case TrapSwitch::kOff:
      TrapOff(in, entry);
      break;
    case TrapSwitch::kStop:
      TrapStop(in, entry);
      break;
  }
}

// The parenthesised source number in 0..`highest`.
int SourceNumber(Interp& in, int highest) {
  EvaluateParenthesized(in);
  ConvertAccumulator(in, kIntegerType);
  int number = AccumulatorInteger(in);
  if (number < 0 || number > highest) RaiseError(in, kIllegalFunctionCall);
  return number;
}

// Switches source `number` (0: all of 1..`count`) whose first entry is `firstEntry`.
template <typename OnEach>
void SwitchNumberedSources(Interp& in, int count, int firstEntry, OnEach onEach) {
  int number = SourceNumber(in, count);
  TrapSwitch action = ParseTrapSwitch(in);
  int first = number == 0 ? 1 : number;
  int last = number == 0 ? count : number;
  for (int n = first; n <= last; ++n) {
    SwitchTrap(in, firstEntry + n - 1, action);
    onEach(n, action);
  }
}

// The parenthesised argument rounded to a whole number; 0 for anything not above 0.5, and
// anything beyond `limit` comes back as limit + 1.
uint32_t PositiveWholeArgument(Interp& in, uint32_t limit) {
  EvaluateParenthesized(in);
  ConvertAccumulator(in, kSingleType);
  SingleBits bits = AccumulatorSingle(in);
  int exponent = float_core::SingleExponent(bits);
  if (exponent == 0 || float_core::SingleNegative(bits)) return 0;
  uint32_t fraction = float_core::SingleFraction(bits);
  int shift = 152 - exponent;  // value = fraction * 2^-shift
  if (shift <= 0) return limit + 1;
  if (shift > 24) return 0;
  uint32_t whole = (fraction + (1u << (shift - 1))) >> shift;
  return whole > limit ? limit + 1 : whole;
}

}  // namespace

void StatementKey(Interp& in) {
  if (CurrentChar(in) != '(') {
    StatementFunctionKeys(in);
    return;
  }
  SwitchNumberedSources(in, kTrapKeys, trap_entry::kFirstKey, [&in](int key, TrapSwitch action) {
    // The machine layer reports presses of a watched key only while a program runs.
    if (action == TrapSwitch::kOn) in.machine.MachKeyTrapControl(key_trap::kWatchKey, key);
    if (action == TrapSwitch::kOff) in.machine.MachKeyTrapControl(key_trap::kUnwatchKey, key);
  });
}

void StatementCom(Interp& in) {
  SwitchNumberedSources(in, kComPorts, trap_entry::kFirstCom, [](int, TrapSwitch) {});
}

void StatementTimer(Interp& in) {
  TrapSwitch action = ParseTrapSwitch(in);
  SwitchTrap(in, trap_entry::kTimer, action);
  // STOP leaves the countdown running, so an interval that elapses meanwhile is remembered.
  if (action == TrapSwitch::kOn) in.machine.MachTimerTrap(timer_trap::kArm, 0);
  if (action == TrapSwitch::kOff) in.machine.MachTimerTrap(timer_trap::kDisarm, 0);
}

void StatementPen(Interp& in) {
  SwitchTrap(in, trap_entry::kPen, ParseTrapSwitch(in));
}

void StatementPlayTrap(Interp& in) {
  TrapSwitch action = ParseTrapSwitch(in);
  // STOP leaves the machine watching the queue, so a fall below the threshold is remembered.
  if (action == TrapSwitch::kOn) {
    in.machine.MachMusicState(music_state::kWatch, in.mem[fv::PlayTrapThreshold]);
  }
  if (action == TrapSwitch::kOff) in.machine.MachMusicState(music_state::kUnwatch, 0);
  SwitchTrap(in, trap_entry::kPlay, action);
}

int TimerEntryAfterOn(Interp& in) {
  uint32_t seconds = PositiveWholeArgument(in, kLongestTimerInterval);
  if (seconds == 0 || seconds > kLongestTimerInterval) RaiseError(in, kIllegalFunctionCall);
  in.machine.MachTimerTrap(timer_trap::kSetInterval, seconds);
  return trap_entry::kTimer;
}

int PlayEntryAfterOn(Interp& in) {
  EvaluateParenthesized(in);
  ConvertAccumulator(in, kIntegerType);
  int threshold = AccumulatorInteger(in);
  if (threshold < 1 || threshold > kLargestPlayThreshold) RaiseError(in, kIllegalFunctionCall);
  in.mem.SetByte(fv::PlayTrapThreshold, static_cast<uint8_t>(threshold));
  // A new threshold takes effect at once while PLAY is on or held.
  if ((in.mem[TrapEntryAddress(trap_entry::kPlay)] & kTrapStatusOn) != 0) {
    in.machine.MachMusicState(music_state::kWatch, threshold);
  }
  return trap_entry::kPlay;
}

}  // namespace okb

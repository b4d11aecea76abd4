// BEEP, SOUND and the PLAY statement and function.
#include "sound_events/sound_statements.h"

#include "base/errors.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/single_arithmetic.h"
#include "program/char_fetch.h"
#include "program/tokens.h"
#include "sound_events/event_statements.h"
#include "sound_events/event_trap_variables.h"
#include "sound_events/macro_string.h"
#include "sound_events/play_commands.h"

namespace okb {
namespace {

constexpr int kBeepFrequency = 800;
constexpr uint16_t kBeepDuration = 100;  // 0.25 s
// SOUND's duration is in clock ticks (18.2 a second); 22 units of 1/400 s make one.
constexpr int32_t kUnitsPerTick = 22;
constexpr uint32_t kLargestUnits = 0xFFFF;
constexpr int kForeground = 0;
constexpr int kBackground = 1;
// The exponent of 65536 in the single format.
constexpr int kExponentOf65536 = 145;

constexpr uint8_t kDefaultMusicState[fv::kPlayStateSize] = {120, 4, 4, 4, 3, 0};

// A positive single rounded to the nearest whole number, at most `limit`.
uint32_t RoundedUnits(SingleBits bits, uint32_t limit) {
  int exponent = float_core::SingleExponent(bits);
  if (exponent == 0) return 0;
  int shift = 152 - exponent;  // value = fraction * 2^-shift
  if (shift <= 0) return limit;
  if (shift > 24) return 0;
  uint32_t whole = (float_core::SingleFraction(bits) + (1u << (shift - 1))) >> shift;
  return whole > limit ? limit : whole;
}

}  // namespace

void StatementBeep(Interp& in) {
  if (!in.machine.MachSound(kForeground, kBeepFrequency, kBeepDuration, false)) {
    RaiseError(in, kIllegalFunctionCall);
  }
}

void StatementSound(Interp& in) {
  int16_t frequency = EvaluateInteger(in);
  ExpectChar(in, ',');
  EvaluateExpression(in);
  ConvertAccumulatorTo(in, kSingleType);
  SingleBits duration = AccumulatorSingle(in);
  if (float_core::SingleExponent(duration) == 0) {
    in.machine.MachSoundOff();
    return;
  }
  // A negative duration would wrap to a tone of minutes: it is refused like one too long.
  if (float_core::SingleNegative(duration) ||
      float_core::SingleExponent(duration) >= kExponentOf65536) {
    RaiseError(in, kIllegalFunctionCall);
  }
  MultiplySingle(in, float_core::SingleFromInteger(kUnitsPerTick));
  // A duration that rounds to no units sounds for no time.
  uint32_t units = RoundedUnits(AccumulatorSingle(in), kLargestUnits);
  int mode = in.mem[fv::PlayBackground] != 0 ? kBackground : kForeground;
  if (!in.machine.MachSound(mode, frequency, static_cast<uint16_t>(units), true)) {
    RaiseError(in, kIllegalFunctionCall);
  }
}

void StatementPlay(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == token::kOn || c == token::kOff || c == token::kStop) {
    StatementPlayTrap(in);
    return;
  }
  RunMacroString(in, kPlayCommands);
}

void FunctionPlay(Interp& in) {
  EvaluateParenthesized(in);
  RequireNumeric(in);
  int count =
      in.mem[fv::PlayBackground] != 0 ? in.machine.MachMusicState(music_state::kCount, 0) : 0;
  SetAccumulatorInteger(in, static_cast<int16_t>(count));
}

void ResetMusicState(Interp& in) {
  for (uint16_t i = 0; i < fv::kPlayStateSize; ++i) {
    in.mem.SetByte(static_cast<uint16_t>(fv::PlayState + i), kDefaultMusicState[i]);
  }
  in.machine.MachSoundOff();
}

}  // namespace okb

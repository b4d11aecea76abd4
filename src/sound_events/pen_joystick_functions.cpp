// The light-pen and joystick functions: the pen's readings and its remembered press, and the
// joystick that this machine does not have.
#include "sound_events/pen_joystick_functions.h"

#include "base/errors.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "expr/function_table.h"
#include "number/accumulator.h"
#include "sound_events/event_trap_table.h"

namespace okb {
namespace {

constexpr int kLastPenFunction = 9;

}  // namespace

void FunctionPen(Interp& in) {
  EvaluateFunctionArgument(in);
  ConvertAccumulator(in, kIntegerType);
  int function = AccumulatorInteger(in);
  if (function < 0 || function > kLastPenFunction) RaiseError(in, kIllegalFunctionCall);
  if (function != 0) return SetAccumulatorInteger(in, in.machine.MachPenRead(function));
  bool pressed = in.mem[TrapEntryAddress(trap_entry::kPen)] & kTrapStatusOccurred;
  TrapClearOccurred(in, trap_entry::kPen);
  SetAccumulatorInteger(in, pressed ? -1 : 0);
}

void FunctionStick(Interp& in) {
  EvaluateFunctionArgument(in);
  RaiseError(in, kDeviceUnavailable);
}

void FunctionStrig(Interp& in) {
  EvaluateFunctionArgument(in);
  RaiseError(in, kDeviceUnavailable);
}

}  // namespace okb

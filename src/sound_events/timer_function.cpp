// The TIMER function: seconds since midnight.
#include "sound_events/timer_function.h"

#include "base/dos_services.h"
#include "base/interp.h"
#include "number/accumulator.h"
#include "number/float_core.h"
#include "number/single_arithmetic.h"

namespace okb {

void FunctionTimer(Interp& in) {
  DosTime time = in.files.dos.GetTime();
  int32_t hundredths = (time.hour * 60 + time.minute) * 6000 + time.second * 100 + time.hundredths;
  // Hundredths times 0.01, both singles, as the clock's figure was always computed.
  SetAccumulatorSingle(in, float_core::SingleFromInteger(100));
  DivideSingle(in, kSingleOne);
  MultiplySingle(in, float_core::SingleFromInteger(hundredths));
}

}  // namespace okb

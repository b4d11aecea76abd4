// The reset of every event trap (RUN, CLEAR, NEW, CHAIN without MERGE).
#include "sound_events/event_traps.h"

#include "base/interp.h"
#include "sound_events/event_trap_variables.h"

namespace okb {

void ResetEventTraps(Interp& in) {
  in.mem.Fill(fv::EventTrapTable, 0, fv::kEventTrapEntries * fv::kEventTrapEntrySize);
  in.mem.SetByte(fv::PendingEventCount, 0);
  for (int key = 42; key >= 1; --key) in.machine.MachKeyTrapControl(key_trap::kUnwatchKey, key);
  in.machine.MachTimerTrap(timer_trap::kDisarm, 0);
  in.machine.MachMusicState(music_state::kUnwatch, 0);
}

}  // namespace okb

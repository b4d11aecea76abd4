// The event-trap table: the status of each trap source and the count of ready ones.
#include "sound_events/event_trap_table.h"

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "files/serial_device.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

constexpr uint16_t kDirectMode = 0xFFFF;

// Stores the entry's new status and moves the count by the change in readiness.
void SetStatus(Interp& in, uint16_t address, uint8_t status) {
  const DataArea& m = in.mem;
  // Readiness is an exact match, so the held bit alone blocks it: 05h to 07h lowers the count by
  // one, and 07h back to 05h raises it again.
  bool wasReady = m[address] == kTrapStatusReady;
  bool isReady = status == kTrapStatusReady;
  m.SetByte(address, status);
  if (wasReady != isReady) {
    m.SetByte(fv::PendingEventCount,
              static_cast<uint8_t>(m[fv::PendingEventCount] + (isReady ? 1 : -1)));
  }
}

uint8_t Status(Interp& in, int entry) {
  return in.mem[TrapEntryAddress(entry)];
}

}  // namespace

uint16_t TrapEntryAddress(int entry) {
  // Entries are three bytes apart, so COM(1), entry 43, is at 0900h + 129 = 0981h. The entry
  // number is not range-checked.
  return static_cast<uint16_t>(fv::EventTrapTable + entry * fv::kEventTrapEntrySize);
}

void TrapOn(Interp& in, int entry) {
  // The mask drops the held bit: 07h becomes 05h, so an event remembered during STOP becomes ready
  // at once.
  SetStatus(in, TrapEntryAddress(entry),
            static_cast<uint8_t>((Status(in, entry) & kTrapStatusOccurred) | kTrapStatusOn));
}

void TrapOff(Interp& in, int entry) {
  // Only the status byte is cleared; the handler word stays for a later ON.
  SetStatus(in, TrapEntryAddress(entry), 0);
}

void TrapStop(Interp& in, int entry) {
  SetStatus(in, TrapEntryAddress(entry), static_cast<uint8_t>(Status(in, entry) | kTrapStatusHeld));
}

void TrapClearOccurred(Interp& in, int entry) {
  SetStatus(in, TrapEntryAddress(entry),
            static_cast<uint8_t>(Status(in, entry) & ~kTrapStatusOccurred));
}

void TrapEventOccurred(Interp& in, int entry) {
  if (in.mem.Word(fv::CurrentLineNumber) == kDirectMode) return;
  uint8_t status = Status(in, entry);
  // A held entry that is still on passes: 03h becomes 07h, remembered but not counted. A repeat
  // event changes nothing.
  if ((status & kTrapStatusOn) == 0) return;
  SetStatus(in, TrapEntryAddress(entry), static_cast<uint8_t>(status | kTrapStatusOccurred));
}

void TrapReturn(Interp& in, uint16_t entryAddress) {
  uint8_t status = in.mem[entryAddress];
  // Storing 01h drops held and occurred together. An entry the handler switched off stays off.
  if ((status & kTrapStatusOn) != 0) SetStatus(in, entryAddress, kTrapStatusOn);
}

void PollCommTraps(Interp& in) {
  for (int port = 1; port <= 4; ++port) {
    if (SerialPortBlock(in, port) == 0) continue;
    int waiting = 0;
    in.machine.MachCommStatus(port, &waiting, nullptr);
    // This tests a level, not an arrival: unread input records the event again at each poll.
    if (waiting > 0) TrapEventOccurred(in, trap_entry::kFirstCom + port - 1);
  }
}

void PollTimerTrap(Interp& in) {
  // The poll comes first; TrapEventOccurred then discards the event if the trap is off or no
  // program runs.
  if (in.machine.MachTimerTrap(timer_trap::kPoll, 0)) TrapEventOccurred(in, trap_entry::kTimer);
}

void PollPlayTrap(Interp& in) {
  if (in.machine.MachMusicState(music_state::kPoll, 0) != 0) {
    TrapEventOccurred(in, trap_entry::kPlay);
  }
}

}  // namespace okb

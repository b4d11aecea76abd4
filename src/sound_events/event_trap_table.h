// The event-trap table and its status operations.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// Entry numbers of the event-trap table.
namespace trap_entry {
inline constexpr int kPen = 0;
inline constexpr int kFirstKey = 1;  // KEY(1)..KEY(20) are entries 1..20
inline constexpr int kLastKey = 20;
inline constexpr int kFirstCom = 43;  // COM(1)..COM(4) are entries 43..46
inline constexpr int kTimer = 47;
inline constexpr int kPlay = 48;
}  // namespace trap_entry

// Status bits of an entry; an entry is ready (it fires) when exactly on and occurred.
inline constexpr uint8_t kTrapStatusOn = 0x01;
inline constexpr uint8_t kTrapStatusHeld = 0x02;
inline constexpr uint8_t kTrapStatusOccurred = 0x04;
inline constexpr uint8_t kTrapStatusReady = kTrapStatusOn | kTrapStatusOccurred;

// Address of the entry's status byte; its handler's record address is the word after it.
uint16_t TrapEntryAddress(int entry);

// The status operations. Each keeps the pending-event count equal to the number of ready
// entries.
void TrapOn(Interp& in, int entry);    // on, not held; a remembered event stays
void TrapOff(Interp& in, int entry);   // off, the event forgotten
void TrapStop(Interp& in, int entry);  // held: events are remembered but do not fire
void TrapClearOccurred(Interp& in, int entry);
// An event of the entry's source; recorded only while a program runs and the entry is on.
void TrapEventOccurred(Interp& in, int entry);
// The handler of the entry at `entryAddress` returned: a trap still on is released, and an
// event that occurred while its handler ran is forgotten.
void TrapReturn(Interp& in, uint16_t entryAddress);

// The serial ports' share of the event poll: a port whose file is open and whose queue holds
// something has an event of its COM entry.
void PollCommTraps(Interp& in);

// The timer's share of the event poll: an elapsed interval is an event of the TIMER entry.
void PollTimerTrap(Interp& in);
// The music queue's share: the count of waiting notes fell below ON PLAY's threshold.
void PollPlayTrap(Interp& in);

}  // namespace okb

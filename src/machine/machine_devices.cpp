// Timer trap, sound, light pen, printers and serial ports.
#include <chrono>

#include "machine/machine.h"
#include "machine/pc_ports.h"

namespace okb {

namespace {

constexpr int kPrinterNotAvailable = 1;
constexpr int kNoPort = 1;
constexpr uint32_t kDefaultCommBufferSize = 256;
constexpr uint32_t kLargestCommBufferSize = 32767;
constexpr int kWaitSliceMs = 20;

}  // namespace

bool Machine::MachTimerTrap(uint8_t operation, uint32_t intervalSeconds) {
  switch (operation) {
    case timer_trap::kSetInterval:
      clock_.SetInterval(intervalSeconds);
      return true;
    case timer_trap::kArm:
      clock_.Arm(std::chrono::steady_clock::now());
      return true;
    case timer_trap::kPoll:
      clock_.Service(std::chrono::steady_clock::now());
      return clock_.TakeElapsed();
    case timer_trap::kDisarm:
      clock_.Disarm();
      return true;
  }
  return false;
}

// Foreground tones wait for the one sounding to end, background tones for room in the queue;
// a break key ends the wait early (the statement loop then stops the program and the sound).
bool Machine::MachSound(int mode, int frequency, uint16_t duration, bool marker) {
  if (mode < 0) {
    sound_.Stop();
    return true;
  }
  using Clock = std::chrono::steady_clock;
  auto breakPressed = [this] { return keyboard_.BreakPending(); };
  if (mode == 0) {
    for (auto now = Clock::now(); sound_.CurrentToneEnd() > now && !breakPressed();
         now = Clock::now()) {
      auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(sound_.CurrentToneEnd() - now);
      keyboard_.Wait(static_cast<int>(std::min<int64_t>(left.count() + 1, kWaitSliceMs)));
    }
    sound_.StartNow(frequency, duration, Clock::now());
    return true;
  }
  while (!sound_.Append(frequency, duration, marker, Clock::now())) {
    if (breakPressed()) return true;
    keyboard_.Wait(kWaitSliceMs);
    sound_.Service(Clock::now());
  }
  return true;
}

bool Machine::SpeakerOn() const {
  auto* control =
      static_cast<const SystemControlPort*>(ports_.DeviceAt(SystemControlPort::kControl));
  return control != nullptr && control->SpeakerOn();
}

int Machine::MachMusicState(uint8_t operation, int value) {
  sound_.Service(std::chrono::steady_clock::now());
  return sound_.State(operation, value);
}

int Machine::MachPenRead(int function) const {
  if (function == 0) return -1;
  return function >= 6 ? 1 : 0;
}

int Machine::MachPrinterOut(uint8_t character, int printer) {
  if (printer < 1 || printer > 3 || !printers_[printer - 1]) return kPrinterNotAvailable;
  return printers_[printer - 1](character);
}

// An attached printer appears in the BIOS data area as the PC's parallel ports do.
void Machine::AttachPrinter(int printer, PrinterSink sink) {
  static constexpr uint16_t kPortAddresses[3] = {0x378, 0x278, 0x3BC};
  if (printer < 1 || printer > 3) return;
  bool present = static_cast<bool>(sink);
  printers_[printer - 1] = std::move(sink);
  uint16_t address = present ? kPortAddresses[printer - 1] : 0;
  memory_[0x408 + (printer - 1) * 2] = static_cast<uint8_t>(address);
  memory_[0x409 + (printer - 1) * 2] = static_cast<uint8_t>(address >> 8);
  int count = 0;
  for (const PrinterSink& attached : printers_) count += attached ? 1 : 0;
  memory_[0x411] = static_cast<uint8_t>((memory_[0x411] & 0x3F) | count << 6);
}

// No serial port sits at any of the BIOS data area's port words, so no buffers are needed.
bool Machine::MachCommBuffers(uint32_t size, bool optionGiven, uint32_t* bytesNeeded) {
  if (!optionGiven) size = kDefaultCommBufferSize;
  *bytesNeeded = 0;
  if (size > kLargestCommBufferSize) return false;
  int portsPresent = 0;
  for (int port = 0; port < 4; ++port) {
    uint16_t address =
        static_cast<uint16_t>(memory_[0x400 + port * 2] | memory_[0x401 + port * 2] << 8);
    if (address == 0x3F8 || address == 0x2F8 || address == 0x7F8 || address == 0x6F8) {
      ++portsPresent;
    }
  }
  uint32_t bytes = size * portsPresent;
  if (bytes > 0xFFFF) return false;
  if (bytes > 16000 && (MachPortIn(0x62) & 0x0F) == 2) return false;
  *bytesNeeded = bytes;
  return true;
}

bool Machine::MachCommOpen(int port, const uint8_t* parameterBlock) {
  return false;
}
int Machine::MachCommRead(int port, uint8_t* character) {
  return kNoPort;
}
int Machine::MachCommWrite(int port, uint8_t character) {
  return kNoPort;
}
int Machine::MachCommStatus(int port, int* waiting) {
  *waiting = 0;
  return kNoPort;
}
int Machine::MachCommClose(int port) {
  return 0;
}

}  // namespace okb

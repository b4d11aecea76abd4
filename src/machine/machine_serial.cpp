// The serial-port hooks: ports 1..4 and their receive buffers, each port connected to a host
// line or absent.
#include "machine/machine.h"
#include "machine/pc_ports.h"

namespace okb {

namespace {

// Maps port numbers 1 to 4 onto serial ports created on first use and turns the machine's
// communication hooks into calls on them. Attaching a line also writes the port's address into
// emulated memory, and the buffer planning later reads those words back to count the ports. A
// number outside 1 to 4 gives a null port, which open, read, write and status report as not
// present, while close reports success.
constexpr uint32_t kDefaultCommBufferSize = 256;
constexpr uint32_t kLargestCommBufferSize = 32767;
constexpr int kLargestReportedWaiting = 255;
// The port addresses the buffer planning looks for, in port order.
constexpr uint16_t kSerialPortAddresses[4] = {0x3F8, 0x2F8, 0x7F8, 0x6F8};

}  // namespace

SerialPort* Machine::Port(int port) {
  if (port < 1 || port > 4) return nullptr;
  std::unique_ptr<SerialPort>& slot = serialPorts_[port - 1];
  if (!slot) slot = std::make_unique<SerialPort>([this] { RaiseEventFlag(); });
  return slot.get();
}

// An attached port appears in the BIOS data area's port words and the equipment word.
void Machine::AttachSerialPort(int port, std::unique_ptr<SerialLink> link) {
  SerialPort* serial = Port(port);
  if (serial == nullptr) return;
  // The address is chosen before the link is moved away, because afterwards `link` would test as
  // null.
  uint16_t address = link ? kSerialPortAddresses[port - 1] : 0;
  serial->Attach(std::move(link));
  memory_[0x400 + (port - 1) * 2] = static_cast<uint8_t>(address);
  memory_[0x401 + (port - 1) * 2] = static_cast<uint8_t>(address >> 8);
  int count = 0;
  for (int other = 1; other <= 4; ++other) count += Port(other)->Present() ? 1 : 0;
  // The mask 0xF1 clears bits 1 to 3 for the count, so two attached ports store 2 << 1 = 4 there,
  // and the other bits stay.
  memory_[0x411] = static_cast<uint8_t>((memory_[0x411] & 0xF1) | count << 1);
}

bool Machine::MachCommBuffers(uint32_t size, bool optionGiven, uint32_t* bytesNeeded) {
  if (!optionGiven) size = kDefaultCommBufferSize;
  *bytesNeeded = 0;
  if (size > kLargestCommBufferSize) return false;
  int portsPresent = 0;
  for (int port = 0; port < 4; ++port) {
    uint16_t address =
        static_cast<uint16_t>(memory_[0x400 + port * 2] | memory_[0x401 + port * 2] << 8);
    // The count follows the words in memory, not serialPorts_. The known addresses all differ, so
    // a word adds at most one.
    for (uint16_t known : kSerialPortAddresses) portsPresent += address == known ? 1 : 0;
  }
  uint32_t bytes = size * portsPresent;
  // Two ports at the largest size need 65534 bytes and pass; three need 98301 and are refused.
  if (bytes > 0xFFFF) return false;
  if (bytes > 16000 && (MachPortIn(0x62) & 0x0F) == 2) return false;
  // Sizes change only once every check has passed, so a refusal leaves all four ports as they
  // were.
  for (int port = 1; port <= 4; ++port) Port(port)->SetBufferSize(size);
  *bytesNeeded = bytes;
  return true;
}

bool Machine::MachCommOpen(int port, const uint8_t* parameterBlock, int* status) {
  SerialPort* serial = Port(port);
  int result = serial != nullptr && serial->Present() && parameterBlock != nullptr
                   ? serial->Open(parameterBlock)
                   : comm_status::kNotPresent;
  if (status != nullptr) *status = result;
  return result == comm_status::kOk;
}

int Machine::MachCommRead(int port, uint8_t* character) {
  SerialPort* serial = Port(port);
  return serial != nullptr ? serial->Read(character) : comm_status::kNotPresent;
}

int Machine::MachCommWrite(int port, uint8_t character) {
  SerialPort* serial = Port(port);
  return serial != nullptr ? serial->Write(character) : comm_status::kNotPresent;
}

int Machine::MachCommStatus(int port, int* waiting, int* room) {
  int free = 0;
  *waiting = 0;
  SerialPort* serial = Port(port);
  int status = serial != nullptr ? serial->Status(waiting, &free) : comm_status::kNotPresent;
  // Only the waiting count is capped: 300 waiting bytes report as 255, while the room is passed on
  // in full.
  if (*waiting > kLargestReportedWaiting) *waiting = kLargestReportedWaiting;
  if (room != nullptr) *room = free;
  return status;
}

int Machine::MachCommClose(int port) {
  SerialPort* serial = Port(port);
  return serial != nullptr ? serial->Close() : comm_status::kOk;
}

}  // namespace okb

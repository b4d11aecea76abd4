// What the machine's printers and serial ports are connected to on the host.
#pragma once

#include <cstdint>

#include "base/machine_layer.h"

namespace okb {

// A printer on the host: a file, a command that takes each print job. Called from the
// interpreter and from the machine's clock (for the end of a job after a pause), never at the
// same time: the machine serialises the calls.
class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // Sends one byte, starting a job when none is under way; returns a printer_status.
  virtual int Put(uint8_t byte) = 0;
  // Ends the job under way (flushes it, hands it over and waits for that); a printer status.
  // Nothing happens when no job is under way.
  virtual int EndJob() = 0;
};

// How a serial line is to be set, from the port's parameter block.
struct LineSettings {
  uint32_t speed = 300;
  int dataBits = 7;
  int parity = 2;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
  int stopBits = 0;  // 0 one, 1 one and a half, 2 two
  bool raiseRts = true;
  bool checkParity = false;  // PE: a byte received with a parity error reads as 0
};

// Results of SerialLink::Open.
enum class LinkOpen { kOpened, kRefused, kUnavailable, kNoAnswer };

// A serial line on the host: a serial device, a TCP connection, a pseudo-terminal. The port
// reads it from its own thread (as the UART interrupt would) and writes it from the
// interpreter's.
class SerialLink {
 public:
  virtual ~SerialLink() = default;
  // OPEN of the port. kRefused: the line cannot take these settings; kUnavailable: the host
  // device cannot be had; kNoAnswer: nobody at the other end.
  virtual LinkOpen Open(const LineSettings& settings) = 0;
  virtual void Close() = 0;
  // The descriptor that becomes readable when there is something to receive (the line, or a
  // listening socket while no client has come); -1 when there is nothing to wait on.
  virtual int WaitDescriptor() const = 0;
  // Takes what is there: the count of bytes received (0 when nothing came, say a client was
  // accepted); -1 when the far end is not there now.
  virtual int Receive(uint8_t* bytes, int size) = 0;
  // Sends the bytes, waiting at most `timeoutMs` for the line to take them; false on failure.
  virtual bool Send(const uint8_t* bytes, int count, int timeoutMs) = 0;
  // Whether the far end is there: clear to send, data set ready and carrier detect follow it.
  virtual bool Connected() = 0;
  // Modem status lines of a real serial device; links without them answer from Connected().
  struct ModemLines {
    bool cts, dsr, dcd;
  };
  virtual ModemLines Lines() {
    bool up = Connected();
    return {up, up, up};
  }
};

}  // namespace okb

// One serial port of the machine: the receive queue its interrupt side fills from the host
// line, and the line settings and modem-line time-outs of OPEN.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "machine/host_links.h"

namespace okb {

class SerialPort {
 public:
  // `received` is called (from the port's own thread) whenever bytes arrive.
  explicit SerialPort(std::function<void()> received);
  ~SerialPort();
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  void Attach(std::unique_ptr<SerialLink> link);
  bool Present() const { return link_ != nullptr; }
  // The receive queue holds size - 1 bytes, as a ring buffer of `size` does; a port without
  // a buffer cannot be opened.
  void SetBufferSize(uint32_t size) { bufferSize_ = size; }

  // The hooks' work; each returns a comm_status.
  int Open(const uint8_t* parameterBlock);
  int Read(uint8_t* character);
  int Write(uint8_t character);
  int Status(int* waiting, int* room);
  int Close();

 private:
  void StartReader();
  void StopReader();
  void ReaderLoop();
  void Receive(const uint8_t* bytes, int count);
  // Waits up to `timeoutMs` for the line state `up` to report true.
  bool WaitForLine(int timeoutMs, bool (*up)(const SerialLink::ModemLines&));

  std::function<void()> received_;
  std::unique_ptr<SerialLink> link_;
  uint32_t bufferSize_ = 256;
  bool open_ = false;
  uint8_t dataMask_ = 0xFF;
  int csTimeoutMs_ = 0;

  std::mutex mutex_;  // guards the queue and the overrun flag
  std::vector<uint8_t> queue_;
  size_t put_ = 0;
  size_t get_ = 0;
  bool overrun_ = false;

  std::thread reader_;
  std::atomic<bool> stopReader_{false};
  int wakePipe_[2] = {-1, -1};
};

}  // namespace okb

// The serial port: a receive ring buffer filled from the host line by the port's own thread,
// the way the UART interrupt filled it, and the modem-line checks of OPEN and of writing.
#include "machine/serial_port.h"

#include <poll.h>
#include <unistd.h>

#include <chrono>

namespace okb {

namespace {

// Runs a serial port over a host link: Open checks the settings, opens the link, empties the ring
// and starts a reader thread, which moves arriving bytes into the ring until Close stops it. Read
// and Status work on the ring, while Write goes straight to the link. The mutex guards the ring,
// its two positions and the overrun flag, which the reader shares with callers.
constexpr int kLineWaitSliceMs = 10;
// While the far end is away the port looks again this often.
constexpr int kAbsentRetryMs = 50;
constexpr int kReceiveChunk = 512;
constexpr int kSendTimeoutMs = 5000;

// Speeds the port's divisor latch can be set to.
bool SupportedSpeed(uint32_t speed) {
  // The speed comes from a 16-bit word, and the largest entry, 57600, still fits in one.
  for (uint32_t supported : {50u, 75u, 110u, 134u, 150u, 200u, 300u, 600u, 1200u, 1800u, 2400u,
                             4800u, 9600u, 19200u, 38400u, 57600u}) {
    if (speed == supported) return true;
  }
  return false;
}

uint16_t BlockWord(const uint8_t* block, int offset) {
  // The low byte comes first: 0x80, 0x25 gives 0x2580, or 9600.
  return static_cast<uint16_t>(block[offset] | block[offset + 1] << 8);
}

}  // namespace

SerialPort::SerialPort(std::function<void()> received) : received_(std::move(received)) {}

SerialPort::~SerialPort() {
  Close();
}

void SerialPort::Attach(std::unique_ptr<SerialLink> link) {
  // The old link must be closed, and the reader using it joined, before it is replaced.
  Close();
  link_ = std::move(link);
}

bool SerialPort::WaitForLine(int timeoutMs, bool (*up)(const SerialLink::ModemLines&)) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    // The line is tested before the deadline, so even a zero time-out looks once.
    if (up(link_->Lines())) return true;
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(kLineWaitSliceMs));
  }
}

int SerialPort::Open(const uint8_t* block) {
  // One slot of the ring stays empty, so a size below 2 could hold nothing.
  if (!link_ || bufferSize_ < 2) return comm_status::kNotPresent;
  // This comes before the settings are checked, so a refused reopening still leaves the port
  // closed.
  if (open_) Close();
  LineSettings settings;
  settings.speed = BlockWord(block, comm_block::kSpeed);
  settings.dataBits = block[comm_block::kDataBits];
  settings.parity = block[comm_block::kParity];
  settings.stopBits = block[comm_block::kStopBits];
  settings.raiseRts = (block[comm_block::kFlags] & comm_block::kRtsSuppressed) == 0;
  settings.checkParity = (block[comm_block::kFlags] & comm_block::kParityChecked) != 0;
  if (!SupportedSpeed(settings.speed) || settings.dataBits < 5 || settings.dataBits > 8 ||
      settings.parity > 4 || settings.stopBits > 2) {
    return comm_status::kRefused;
  }
  switch (link_->Open(settings)) {
    case LinkOpen::kOpened:
      break;
    case LinkOpen::kRefused:
      return comm_status::kRefused;
    case LinkOpen::kUnavailable:
      return comm_status::kNotPresent;
    case LinkOpen::kNoAnswer:
      return comm_status::kTimeout;
  }
  // Seven data bits give (1 << 7) - 1 = 0x7F. The mask is set before the reader starts, since the
  // reader applies it to incoming bytes.
  dataMask_ = static_cast<uint8_t>((1u << settings.dataBits) - 1);
  csTimeoutMs_ = BlockWord(block, comm_block::kCsTimeout);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.assign(bufferSize_, 0);
    put_ = get_ = 0;
    overrun_ = false;
  }
  open_ = true;
  // The reader runs during the modem-line checks, so bytes arriving meanwhile are queued. If a
  // check fails, Close stops it again.
  StartReader();
  // The modem lines must come up within their time-outs; 0 does not check the line.
  struct Check {
    int offset;
    bool (*up)(const SerialLink::ModemLines&);
  };
  for (Check check :
       {Check{comm_block::kDsTimeout, [](const SerialLink::ModemLines& l) { return l.dsr; }},
        Check{comm_block::kCsTimeout, [](const SerialLink::ModemLines& l) { return l.cts; }},
        Check{comm_block::kCdTimeout, [](const SerialLink::ModemLines& l) { return l.dcd; }}}) {
    int timeout = BlockWord(block, check.offset);
    // The checks run one after another, each with its own time-out, so the waits can add up.
    if (timeout != 0 && !WaitForLine(timeout, check.up)) {
      Close();
      return comm_status::kTimeout;
    }
  }
  return comm_status::kOk;
}

int SerialPort::Read(uint8_t* character) {
  if (!open_) return comm_status::kIoError;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // A loss is reported once, ahead of the bytes still queued; those stay for the following
    // reads.
    if (overrun_) {
      overrun_ = false;
      return comm_status::kBufferOverflow;
    }
    if (get_ != put_) {
      *character = queue_[get_];
      get_ = (get_ + 1) % queue_.size();
      return comm_status::kOk;
    }
  }
  // The connection matters only once the ring is empty, so bytes received before a disconnection
  // can still be read.
  return link_->Connected() ? comm_status::kNothingWaiting : comm_status::kIoError;
}

int SerialPort::Write(uint8_t character) {
  if (!open_) return comm_status::kIoError;
  if (!link_->Connected()) {
    // Without a CTS time-out a missing far end fails at once; otherwise the write waits for CTS
    // and then sends.
    if (csTimeoutMs_ == 0) return comm_status::kIoError;
    if (!WaitForLine(csTimeoutMs_, [](const SerialLink::ModemLines& l) { return l.cts; }))
      return comm_status::kTimeout;
  }
  uint8_t byte = static_cast<uint8_t>(character & dataMask_);
  return link_->Send(&byte, 1, kSendTimeoutMs) ? comm_status::kOk : comm_status::kIoError;
}

int SerialPort::Status(int* waiting, int* room) {
  *waiting = 0;
  *room = 0;
  if (!open_) return comm_status::kIoError;
  std::lock_guard<std::mutex> lock(mutex_);
  // Adding the size keeps the unsigned differences from wrapping. With size 256, put_ 10 and get_
  // 250, 16 bytes wait and 239 fit, together the 255 usable slots.
  size_t size = queue_.size();
  *waiting = static_cast<int>((put_ + size - get_) % size);
  *room = static_cast<int>((get_ + size - 1 - put_) % size);
  return comm_status::kOk;
}

int SerialPort::Close() {
  if (!open_) return comm_status::kOk;
  // The reader must be joined before the link closes, because its loop calls into the link.
  StopReader();
  link_->Close();
  open_ = false;
  return comm_status::kOk;
}

void SerialPort::StartReader() {
  if (pipe(wakePipe_) != 0) wakePipe_[0] = wakePipe_[1] = -1;
  // A reopened port still has this flag set from the last stop, and the new loop would end at
  // once.
  stopReader_ = false;
  reader_ = std::thread([this] { ReaderLoop(); });
}

void SerialPort::StopReader() {
  if (!reader_.joinable()) return;
  // The flag is set before the wake byte is written, so the woken loop finds it set.
  stopReader_ = true;
  if (wakePipe_[1] >= 0) {
    uint8_t wake = 0;
    ssize_t ignored = write(wakePipe_[1], &wake, 1);
    (void)ignored;
  }
  reader_.join();
  // The pipe ends are closed only after the join, as the reader polls one of them until it ends.
  for (int& end : wakePipe_) {
    if (end >= 0) close(end);
    end = -1;
  }
}

void SerialPort::ReaderLoop() {
  bool farEndAway = false;
  while (!stopReader_) {
    // After a failed receive the line is left out for one 50 ms wait, so a descriptor that stays
    // ready cannot make the loop spin.
    int line = farEndAway ? -1 : link_->WaitDescriptor();
    pollfd waits[2] = {{wakePipe_[0], POLLIN, 0}, {line, POLLIN, 0}};
    int count = line >= 0 ? 2 : 1;
    if (poll(waits, count, line >= 0 ? -1 : kAbsentRetryMs) < 0) continue;
    if (stopReader_) return;
    // Any event counts, not just POLLIN: poll also reports hang-ups and errors, and Receive then
    // tells whether the far end is gone.
    if (line >= 0 && waits[1].revents != 0) {
      uint8_t bytes[kReceiveChunk];
      int got = link_->Receive(bytes, kReceiveChunk);
      farEndAway = got < 0;
      if (got > 0) Receive(bytes, got);
    } else {
      farEndAway = false;
    }
  }
}

// A byte that finds the queue full is lost, and the loss is reported by the next read.
void SerialPort::Receive(const uint8_t* bytes, int count) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    size_t size = queue_.size();
    for (int i = 0; i < count; ++i) {
      // The ring is full when advancing put_ would reach get_, since equal positions mean empty.
      // Queued bytes are kept and the new one is dropped.
      size_t next = (put_ + 1) % size;
      if (next == get_) {
        overrun_ = true;
        continue;
      }
      queue_[put_] = static_cast<uint8_t>(bytes[i] & dataMask_);
      put_ = next;
    }
  }
  // Called on the reader's thread, once per batch and after the lock is released, so the callback
  // may take the lock through Status. It must not call Close, which would join its own thread.
  received_();
}

}  // namespace okb

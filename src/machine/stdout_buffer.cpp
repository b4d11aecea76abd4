// Collecting console output copied to standard output.
#include "machine/stdout_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace okb {

StdoutBuffer::StdoutBuffer() : lineBuffered_(isatty(STDOUT_FILENO) != 0) {}

StdoutBuffer::~StdoutBuffer() {
  Flush();
}

void StdoutBuffer::Write(const uint8_t* bytes, int count) {
  for (int i = 0; i < count; ++i) {
    if (used_ == kCapacity) Flush();
    bytes_[used_++] = bytes[i];
    if (lineBuffered_ && bytes[i] == '\n') Flush();
  }
}

void StdoutBuffer::Flush() {
  size_t done = 0;
  while (done < used_) {
    ssize_t written = write(STDOUT_FILENO, bytes_ + done, used_ - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) break;  // a closed pipe: the output has nowhere to go
    done += static_cast<size_t>(written);
  }
  used_ = 0;
}

}  // namespace okb

// The buffer of console output copied to standard output.
#pragma once

#include <cstddef>
#include <cstdint>

namespace okb {

// Collects console output copied to standard output, so that a program printing many lines
// costs one system call per block instead of one per character. Like the C library's stdout it
// is line-buffered on a terminal and block-buffered otherwise; the machine flushes it before
// anything waits for input or hands the terminal to another program.
class StdoutBuffer {
 public:
  StdoutBuffer();
  ~StdoutBuffer();
  StdoutBuffer(const StdoutBuffer&) = delete;
  StdoutBuffer& operator=(const StdoutBuffer&) = delete;

  void Write(const uint8_t* bytes, int count);
  void Flush();

 private:
  static constexpr size_t kCapacity = 4096;
  uint8_t bytes_[kCapacity];
  size_t used_ = 0;
  bool lineBuffered_;
};

}  // namespace okb

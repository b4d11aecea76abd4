// One fresh interpreter per fuzz input, in a scratch folder mounted as the current drive, with
// SHELL refused and a watchdog that presses the break key when an input runs too long. The
// emulated PC is built once and its memory restored to the same snapshot for every input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "base/interp.h"
#include "host/posix_dos_services.h"
#include "machine/machine.h"

namespace okb::fuzz {

class FuzzSession {
 public:
  FuzzSession();
  ~FuzzSession();
  FuzzSession(const FuzzSession&) = delete;
  FuzzSession& operator=(const FuzzSession&) = delete;

  Interp& in() { return interp_; }

  // Enters `line` as direct mode does once it is typed (at most 255 characters, cut at a NUL,
  // CR or LF): a numbered line is stored, any other runs. False once the interpreter has ended.
  bool Enter(std::string_view line);
  // Enters each '\n'-separated line until the interpreter ends.
  void EnterAll(std::string_view lines);

  // True when the watchdog broke into the input (the session then stops watching): results
  // that a break can change are not checked.
  bool Broken();

  // A file in the scratch folder, as the interpreter sees it on drive C:.
  static void PutFile(const std::string& name, std::string_view bytes);
  static bool FileExists(const std::string& name);

 private:
  Machine& machine_;
  PosixDosServices dos_;
  Interp interp_;
  bool ended_ = false;
};

// Call once from LLVMFuzzerInitialize: makes the scratch folder the current directory (so
// the fuzzer's own file arguments must be absolute paths) and points standard input and output
// at /dev/null, so no input can reach a real terminal. The folder goes at exit.
void PrepareFuzzProcess();

// The bytes of a fuzz input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace okb::fuzz

// The fuzz targets' interpreter: one per process, put back to the state of a fresh start-up
// before every input, in a scratch folder mounted as the current drive, with SHELL refused and
// a watchdog that presses the break key when an input runs too long.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/interp.h"

namespace okb::fuzz {

// A session is one input's use of the process's interpreter: making one resets it (memory,
// interpreter state, files, drives, screen mode) to the snapshot taken right after start-up,
// so that each finding reproduces from its input alone. Only one session is alive at a time.
class FuzzSession {
 public:
  FuzzSession();
  ~FuzzSession();
  FuzzSession(const FuzzSession&) = delete;
  FuzzSession& operator=(const FuzzSession&) = delete;

  Interp& in() { return in_; }

  // Enters `line` as direct mode does once it is typed (at most 255 characters, cut at a NUL,
  // CR or LF): a numbered line is stored, any other runs. Afterwards the data area must hold
  // together while the interpreter still checks it (a program that POKEs into it stops the
  // checks); a broken invariant aborts. False once the interpreter has ended.
  bool Enter(std::string_view line);
  // Enters each '\n'-separated line until the interpreter ends.
  void EnterAll(std::string_view lines);
  // Runs the tokens put into the direct-mode buffer as a typed line's would run, with the same
  // checks as Enter.
  bool RunDirectModeBuffer();

  // True when the watchdog broke into the input (the session then stops watching): results
  // that a break can change are not checked.
  bool Broken();

  // A file in the scratch folder, as the interpreter sees it on drive C:.
  static void PutFile(const std::string& name, std::string_view bytes);
  static bool FileExists(const std::string& name);

 private:
  template <typename Step>
  bool Run(std::string_view what, Step step);

  Interp& in_;
  bool ended_ = false;
};

// Call once from LLVMFuzzerInitialize: makes the scratch folder (in memory where there is
// such a folder) the current directory, so the fuzzer's own file arguments must be absolute
// paths, and points standard input and output at /dev/null, so no input can reach a real
// terminal. The folder goes at exit.
void PrepareFuzzProcess();

// The bytes of a fuzz input as text.
inline std::string_view AsText(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace okb::fuzz

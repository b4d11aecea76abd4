#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "../program/enter_line_support.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/startup.h"
#include "core/statement_loop.h"
#include "host/headless_front_end.h"
#include "host/posix_dos_services.h"
#include "machine/machine.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"

namespace okb {

// An interpreter after start-up, fed lines as direct mode would: numbered lines are stored,
// other lines run through the statement loop. Standard input counts as the console, so an
// untrapped error returns to direct mode instead of ending the interpreter; console output is
// captured from standard output.
class ExecTest : public ::testing::Test {
 public:
  ExecTest() : machine_(std::make_unique<HeadlessFrontEnd>()), in_(machine_, dos_) {
    PrepareInterpreter(in_, "");
    in_.mem.SetByte(fv::StdinRedirected, 0);
    in_.mem.SetByte(fv::StdoutRedirected, 0xFF);
  }

  // Enters one line; returns what it printed. Like direct mode, ends at a line start.
  std::string Enter(const std::string& line) {
    testing::internal::CaptureStdout();
    try {
      EnterLine(line);
      ConsoleEnsureLineStart(in_);
    } catch (...) {
      in_.machine.FlushStdout();
      output_ = testing::internal::GetCapturedStdout();
      throw;
    }
    in_.machine.FlushStdout();
    return testing::internal::GetCapturedStdout();
  }

  // Enters each line of `program` (lines separated by '\n') without capturing output.
  void Load(const std::string& program) {
    size_t start = 0;
    while (start < program.size()) {
      size_t end = program.find('\n', start);
      if (end == std::string::npos) end = program.size();
      EnterLine(program.substr(start, end - start));
      start = end + 1;
    }
  }

  uint16_t Word(uint16_t address) { return in_.mem.Word(address); }
  uint8_t Byte(uint16_t address) { return in_.mem.Byte(address); }
  // Word `index` of the frame at the top of the control stack.
  uint16_t FrameWord(int index) {
    return in_.mem.Word(static_cast<uint16_t>(in_.stackPointer + 2 * index));
  }

  Machine machine_;
  PosixDosServices dos_;
  Interp in_;
  // What the line printed when it left by an exception.
  std::string output_;

 private:
  void EnterLine(const std::string& line) { EnterBasicLine(in_, line); }
};

// An ExecTest whose drive C: is a scratch folder of its own, removed afterwards.
class ScratchDriveTest : public ExecTest {
 protected:
  ScratchDriveTest() {
    char pattern[] = "/tmp/okb-drive-XXXXXX";
    folder_ = mkdtemp(pattern);
    dos_.MountDrive(2, folder_.string());
  }
  ~ScratchDriveTest() override { std::filesystem::remove_all(folder_); }

  std::string Get(const std::string& name) {
    std::ifstream file(folder_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }

  std::filesystem::path folder_;
};

}  // namespace okb

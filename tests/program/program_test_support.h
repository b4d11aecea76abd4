#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/startup.h"
#include "base/interp.h"
#include "host/posix_dos_services.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"

namespace okb::testing {

// Where the tests put the text they crunch, as the line editor would.
inline constexpr uint16_t kSourceLine = 0x0440;

// An interpreter with an empty data area whose program-text variables are set up.
class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : machine_(std::make_unique<HeadlessFrontEnd>()), in_(machine_, dos_) {
    InstallUpwardCalls(in_);
    InitProgramVariables(in_);
  }

  void PutSource(const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
      in_.mem.SetByte(static_cast<uint16_t>(kSourceLine + i), static_cast<uint8_t>(text[i]));
    }
    in_.mem.SetByte(static_cast<uint16_t>(kSourceLine + text.size()), 0);
  }

  // The token text CrunchLine makes of `text`, with its end-of-line 0.
  std::vector<uint8_t> Crunch(const std::string& text) {
    PutSource(text);
    uint16_t length = CrunchLine(in_, kSourceLine);
    const uint8_t* start = in_.mem.At(fv::DirectModeBuffer);
    return std::vector<uint8_t>(start, start + length - 4);
  }

  // Crunches `text` and returns the error number it raised, 0 for none.
  int CrunchError(const std::string& text) {
    try {
      Crunch(text);
    } catch (const BasicError& e) {
      return e.number;
    }
    return 0;
  }

  Machine machine_;
  PosixDosServices dos_;
  Interp in_;
};

// Bytes written as text: letters stand for themselves.
inline std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  return std::vector<uint8_t>(values.begin(), values.end());
}

}  // namespace okb::testing

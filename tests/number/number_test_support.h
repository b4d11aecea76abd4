#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/interp.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "number/number_variables.h"

namespace okb::number_test {

// A machine and an interpreter with a scratch text area for the number routines.
class NumberTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kTextArea = 0x3000;
  static constexpr uint16_t kOperandArea = 0x3800;

  Machine machine_{std::make_unique<HeadlessFrontEnd>()};
  Interp in_{machine_};

  // Scans `text` with ScanNumber (or ScanNumberDouble); returns how many characters it used.
  int Scan(const std::string& text, bool inDouble = false) {
    std::memcpy(in_.mem.At(kTextArea), text.c_str(), text.size() + 1);
    in_.textPointer = kTextArea;
    if (inDouble) {
      ScanNumberDouble(in_);
    } else {
      ScanNumber(in_);
    }
    return in_.textPointer - kTextArea;
  }

  // The free-format text of the accumulator.
  std::string Text() {
    return reinterpret_cast<const char*>(in_.mem.At(NumberToText(in_)));
  }

  // Scans `text` and prints the result: the two directions in one step.
  std::string Reprint(const std::string& text) {
    Scan(text);
    return Text();
  }

  // Puts the accumulator's value at kOperandArea as the left operand of a later operation.
  uint16_t StoreOperand() {
    StoreAccumulator(in_, kOperandArea);
    return kOperandArea;
  }
};

}  // namespace okb::number_test

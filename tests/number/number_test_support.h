#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/startup.h"
#include "base/fixed_variables.h"
#include "program/number_scan.h"
#include "base/interp.h"
#include "host/posix_dos_services.h"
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
  PosixDosServices dos_;
  Interp in_{machine_, dos_};

  // Notices reach the tests as copies of the screen output on standard output.
  NumberTest() {
    InstallUpwardCalls(in_);
    in_.mem[fv::StdoutRedirected] = 1;
  }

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
  std::string Text() { return reinterpret_cast<const char*>(in_.mem.At(NumberToText(in_))); }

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

#include "number/arithmetic.h"
#include "number/overflow_report.h"

namespace okb::number_test {

// left OP right on operands given as number text of the same type (use suffixes).
class ArithmeticTest : public NumberTest {
 protected:
  // One operation and its expected result as Result() shows it.
  struct OperationCase {
    const char* left;
    ArithmeticOp op;
    const char* right;
    const char* result;
  };

  void Apply(const std::string& left, ArithmeticOp op, const std::string& right) {
    Scan(left);
    uint8_t leftType = AccumulatorType(in_);
    uint16_t address = StoreOperand();
    Scan(right);
    ASSERT_EQ(AccumulatorType(in_), leftType) << left << " and " << right;
    ApplyArithmetic(in_, op, address);
  }

  // The result's type letter and text, e.g. "%  3" for the integer 3, "! 1.5", "# .1".
  std::string Result() {
    const char* letter = AccumulatorType(in_) == kIntegerType  ? "%"
                         : AccumulatorType(in_) == kSingleType ? "!"
                         : AccumulatorType(in_) == kDoubleType ? "#"
                                                               : "$";
    return letter + Text();
  }

  // Runs `work` and returns what it wrote to standard output (the notices).
  template <typename Work>
  std::string Output(Work work) {
    ::testing::internal::CaptureStdout();
    work();
    in_.machine.FlushStdout();
    return ::testing::internal::GetCapturedStdout();
  }

  // Each case, from a fresh notice state, prints `notice` and leaves its result.
  template <size_t N>
  void ExpectNoticeAndResults(const OperationCase (&cases)[N], const std::string& notice) {
    for (const OperationCase& c : cases) {
      ResetOverflowNotice(in_);
      EXPECT_EQ(Output([&] { Apply(c.left, c.op, c.right); }), notice) << c.left << " " << c.right;
      EXPECT_EQ(Result(), c.result) << c.left << " " << c.right;
    }
  }
};

}  // namespace okb::number_test

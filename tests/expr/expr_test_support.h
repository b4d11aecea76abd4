#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/startup.h"
#include "base/console_state.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/statement_table.h"
#include "expr/evaluator.h"
#include "expr/expr_variables.h"
#include "expr/string_functions.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "host/posix_dos_services.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"
#include "program/tokens.h"

namespace okb::expr_test {

// An interpreter with the default data-area layout, an empty program, and helpers that
// crunch a line into the direct-mode buffer and evaluate or execute it.
class ExprTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kProgramTextStart = 0x1010;
  static constexpr uint16_t kStringSpaceTop = 0xFDFC;
  // Typed lines are crunched from here; the bytes are free once the line is crunched.
  static constexpr uint16_t kSourceLine = 0x8000;

  Machine machine_{std::make_unique<HeadlessFrontEnd>()};
  PosixDosServices dos_;
  Interp in_{machine_, dos_};

  void SetUp() override {
    InstallUpwardCalls(in_);
    const DataArea& m = in_.mem;
    InitProgramVariables(in_);
    m.SetWord(fv::ProgramTextStart, kProgramTextStart);
    m.SetWord(kProgramTextStart, 0);
    m.SetWord(fv::VariablesStart, kProgramTextStart + 2);
    SetStringSpaceTop(kStringSpaceTop);
    m.SetWord(fv::StackTop, 0xFFFE);
    m.SetWord(fv::StackFloor, 0xFDFE);
    ResetAll();
  }

  // Clears variables and strings as RUN does, keeping the layout.
  void ResetAll() {
    const DataArea& m = in_.mem;
    m.SetWord(fv::ArraysStart, m.Word(fv::VariablesStart));
    m.SetWord(fv::ArraysEnd, m.Word(fv::VariablesStart));
    m.SetWord(fv::StringSpaceBottom, m.Word(fv::StringSpaceTop) + 1);
    in_.stackPointer = m.Word(fv::StackTop);
    ResetVariableTypes(in_);
    ResetTemporaries(in_);
    ResetFunctionCallState(in_);
  }

  void SetStringSpaceTop(uint16_t top) {
    in_.mem.SetWord(fv::StringSpaceTop, top);
    in_.mem.SetWord(fv::StringSpaceBottom, top + 1);
  }

  // Crunches `text` into the direct-mode buffer; the text pointer is left on its first
  // significant character.
  void Crunch(const std::string& text) {
    std::memcpy(in_.mem.At(kSourceLine), text.c_str(), text.size() + 1);
    CrunchLine(in_, kSourceLine);
    NextChar(in_);
  }

  // Evaluates `expression` and returns the accumulator as PRINT would show it ("$" strings
  // as their characters), or "error N".
  std::string Eval(const std::string& expression) {
    try {
      Crunch(expression);
      EvaluateExpression(in_);
      if (!IsEndOfStatement(CurrentChar(in_))) return "leftover";
      return ValueText();
    } catch (const BasicError& error) {
      return "error " + std::to_string(error.number);
    }
  }

  // The accumulator's value: a string's characters, a number's free-format text.
  std::string ValueText() {
    if (AccumulatorType(in_) == kStringType) {
      uint16_t descriptor = AccumulatorString(in_);
      ReleaseTemporary(in_, descriptor);
      return DescriptorText(descriptor);
    }
    return reinterpret_cast<const char*>(in_.mem.At(NumberToText(in_)));
  }

  std::string DescriptorText(uint16_t descriptor) {
    return std::string(reinterpret_cast<const char*>(in_.mem.At(in_.mem.Word(descriptor + 1))),
                       in_.mem.Byte(descriptor));
  }

  // Runs the statements of `line` in direct mode; returns 0 or the error number.
  int Run(const std::string& line) {
    try {
      Crunch(line);
      for (;;) {
        uint8_t c = CurrentChar(in_);
        while (c == ':') c = NextChar(in_);
        if (c == 0) return 0;
        Dispatch(c);
        c = CurrentChar(in_);
        if (!IsEndOfStatement(c)) return kSyntaxError;
      }
    } catch (const BasicError& error) {
      return error.number;
    }
  }

  // Stores `line` as the program's only line (number 10) and runs it as a program line would
  // run; returns 0 or the error number. Variables are cleared first.
  int RunProgramLine(const std::string& line) {
    const DataArea& m = in_.mem;
    Crunch(line);
    uint16_t length = 0;
    while (m.Byte(fv::DirectModeBuffer + length) != 0 ||
           m.Byte(fv::DirectModeBuffer + length + 1) != 0 ||
           m.Byte(fv::DirectModeBuffer + length + 2) != 0) {
      ++length;
    }
    uint16_t record = kProgramTextStart;
    uint16_t next = record + 4 + length + 1;
    m.SetWord(record, next);
    m.SetWord(record + 2, 10);
    m.Move(record + 4, fv::DirectModeBuffer, length + 1);
    m.SetWord(next, 0);
    m.SetWord(fv::VariablesStart, next + 2);
    ResetAll();
    try {
      in_.textPointer = record + 3;
      for (uint8_t c = NextChar(in_);; c = CurrentChar(in_)) {
        while (c == ':') c = NextChar(in_);
        if (c == 0) return 0;
        Dispatch(c);
        if (!IsEndOfStatement(CurrentChar(in_))) return kSyntaxError;
      }
    } catch (const BasicError& error) {
      return error.number;
    }
  }

  uint16_t Word(uint16_t address) { return in_.mem.Word(address); }
  uint16_t FreeBytes() { return Word(fv::StringSpaceBottom) - 1 - Word(fv::ArraysEnd); }
  uint16_t LiveTemporaries() {
    return (Word(fv::TempStringStackPointer) - fv::TempDescriptorStack) / 3;
  }

 private:
  void Dispatch(uint8_t c) {
    if (c < kFirstStatementToken) {
      StatementLet(in_);
      return;
    }
    if (c == token::kPrefixFF &&
        in_.mem.Byte(static_cast<uint16_t>(in_.textPointer + 1)) == token::ff::kMid) {
      ++in_.textPointer;
      NextChar(in_);
      StatementMid(in_);
      return;
    }
    if (c > kLastStatementToken) RaiseError(in_, kSyntaxError);
    NextChar(in_);
    kStatementTable[c](in_);
  }
};

}  // namespace okb::expr_test

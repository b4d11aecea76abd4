#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../program/enter_line_support.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"
#include "console/line_editor.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/startup.h"
#include "core/statement_loop.h"
#include "host/posix_dos_services.h"
#include "host/headless_front_end.h"
#include "base/key_codes.h"
#include "machine/machine.h"

namespace okb {

// Drives the real screen model: an interpreter after start-up with the console on the
// emulated screen (no redirection), keys queued in the machine as a person would type them,
// and the resulting text screen read back cell by cell.
class ScreenTest : public ::testing::Test {
 protected:
  ScreenTest() : machine_(MakeFrontEnd(&keys_)), in_(machine_, dos_) {
    PrepareInterpreter(in_, "");
    in_.mem.SetByte(fv::StdinRedirected, 0);
    in_.mem.SetByte(fv::StdoutRedirected, 0);
    InitialiseConsole(in_);
  }

  // Writes text through the console output path, as PRINT does.
  void Print(const std::string& text) {
    for (unsigned char c : text) ConsoleWriteChar(in_, c);
  }

  // Queues keys in the front end's script: characters as typed, or single keys.
  void Type(const std::string& text) {
    for (unsigned char c : text) keys_->TypeKey(c == '\r' ? CommandKey(0x0D) : PlainKey(c));
  }
  void Press(KeyCode key) { keys_->TypeKey(key); }
  void Enter() { Press(CommandKey(0x0D)); }

  // Reads a direct-mode line from the queued keys; returns the line, or "<break>".
  std::string ReadLine() {
    if (!ReadConsoleLine(in_)) return "<break>";
    return Buffer();
  }
  std::string ReadInput(bool stayOnLine = false) {
    if (!ReadInputLine(in_, stayOnLine)) return "<break>";
    return Buffer();
  }
  std::string Buffer() { return reinterpret_cast<const char*>(in_.mem.At(fv::LineInputBuffer)); }

  // Runs a direct-mode statement or stores a numbered line.
  void Run(const std::string& line) { EnterBasicLine(in_, line); }

  // Row `row` of the screen without its trailing blanks.
  std::string Row(int row) {
    std::string text;
    for (int column = 1; column <= machine_.ScreenColumns(); ++column) {
      uint8_t c;
      uint8_t attribute;
      machine_.MachReadScreenChar(row, column, &c, &attribute);
      text += static_cast<char>(c);
    }
    return text.erase(text.find_last_not_of(' ') + 1);
  }
  // The rows from `first` to `last`, each ended by '\n'.
  std::string Rows(int first, int last) {
    std::string text;
    for (int row = first; row <= last; ++row) text += Row(row) + "\n";
    return text;
  }
  uint8_t Attribute(int row, int column) {
    uint8_t c;
    uint8_t attribute;
    machine_.MachReadScreenChar(row, column, &c, &attribute);
    return attribute;
  }
  int CursorRow() { return in_.mem[fv::CursorRow]; }
  int CursorColumn() { return in_.mem[fv::CursorColumn]; }

  HeadlessFrontEnd* keys_;
  Machine machine_;
  PosixDosServices dos_;
  Interp in_;

 private:
  static std::unique_ptr<FrontEnd> MakeFrontEnd(HeadlessFrontEnd** keys) {
    auto frontEnd = std::make_unique<HeadlessFrontEnd>();
    *keys = frontEnd.get();
    return frontEnd;
  }
};

}  // namespace okb

#pragma once

#include <cstdint>
#include <cstring>
#include <string>

#include "screen/console_variables.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/statement_loop.h"
#include "program/line_store.h"
#include "program/tokenizer.h"

namespace okb {

// Enters `line` as direct mode would once it has been typed: a line starting with a number
// is stored in the program (one blank after the number is dropped), any other is run.
inline void EnterBasicLine(Interp& in, const std::string& line) {
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  size_t textStart = digits;
  if (digits > 0 && textStart < line.size() && line[textStart] == ' ') ++textStart;
  std::string text = line.substr(textStart);
  std::memcpy(in.mem.At(fv::LineInputBuffer), text.c_str(), text.size() + 1);
  uint16_t length = CrunchLine(in, fv::LineInputBuffer);
  if (digits > 0) {
    StoreProgramLine(in, static_cast<uint16_t>(std::stoi(line.substr(0, digits))), length);
    return;
  }
  in.mem.SetWord(fv::CurrentLineNumber, 0xFFFF);
  RunStatements(in);
}

}  // namespace okb

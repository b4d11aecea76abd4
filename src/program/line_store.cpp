// The line store: finding, linking and relinking program lines; NEW's empty program.
#include "program/line_store.h"

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "program/char_fetch.h"
#include "program/line_text.h"
#include "program/program_protection.h"
#include "program/program_variables.h"
#include "program/tokens.h"

namespace okb {
namespace {

// Keeps the program as a chain of records in memory and offers the operations that search, relink,
// convert or empty it. Lookups follow the stored links, while relinking measures each line's text
// and writes new ones. Any change to the text must be followed by a relink from the first record
// affected. The callback here serves walks that want just the end address.
void NoReference(uint16_t) {}

}  // namespace

uint16_t LineLink(Interp& in, uint16_t record) {
  uint16_t link = in.mem.Word(record);
  return link > record ? link : 0;
}

uint16_t LineNumberOf(Interp& in, uint16_t record) {
  return in.mem.Word(Offset(record, 2));
}

uint16_t FindLine(Interp& in, uint16_t number, bool* found) {
  return FindLineFrom(in, in.mem.Word(fv::ProgramTextStart), number, found);
}

uint16_t FindLineFrom(Interp& in, uint16_t record, uint16_t number, bool* found) {
  *found = false;
  while (LineLink(in, record) != 0) {
    uint16_t n = LineNumberOf(in, record);
    if (n >= number) {
      *found = n == number;
      return record;
    }
    record = LineLink(in, record);
  }
  return record;
}

uint16_t EndOfLineText(Interp& in, uint16_t text) {
  return WalkLineText(in.mem, text, NoReference);
}

void RelinkFrom(Interp& in, uint16_t record) {
  ForgetDecodedStatements(in.exec);
  // The old links are not trusted (a loaded file's were valid where it was saved): only a
  // zero link ends the chain, and so does text that runs past the top of the data area.
  while (in.mem.Word(record) != 0) {
    uint16_t end = EndOfLineText(in, static_cast<uint16_t>(record + kLineRecordHeaderSize));
    // The next record starts right behind the terminating 0: text ending at 1010 gives a link of
    // 1011.
    auto next = static_cast<uint16_t>(end + 1);
    // The 16-bit address has wrapped past the top, so the chain is cut at this record instead of
    // looping.
    if (next <= record) {
      in.mem.SetWord(record, 0);
      break;
    }
    in.mem.SetWord(record, next);
    record = next;
  }
}

void RelinkAll(Interp& in) {
  RelinkFrom(in, in.mem.Word(fv::ProgramTextStart));
}

void UnresolveLineReferences(Interp& in) {
  const DataArea& m = in.mem;
  for (uint16_t record = m.Word(fv::ProgramTextStart); LineLink(in, record) != 0;
       record = LineLink(in, record)) {
    WalkLineText(m, static_cast<uint16_t>(record + kLineRecordHeaderSize), [&](uint16_t at) {
      if (m[at] != constant::kLinePointer) return;
      uint16_t target = m.Word(Offset(at, 1));
      m.SetByte(at, constant::kLineNumber);
      // A line pointer holds the address one below its record, so the number at record + 2 is
      // found at target + 3. Both constants have the same length, so no text moves and the links
      // stay right.
      m.SetWord(Offset(at, 1), m.Word(Offset(target, 3)));
    });
  }
  m.SetByte(fv::LinePointersInText, 0);
  ForgetDecodedStatements(in.exec);
}

uint16_t ReadLineNumber(Interp& in, bool* tooLarge, bool* isPointer) {
  *tooLarge = false;
  uint8_t c = CurrentChar(in);
  if (isPointer != nullptr) *isPointer = c == constant::kLinePointer;
  if (c == constant::kLineNumber || c == constant::kLinePointer) {
    // Taken before NextChar, which may fetch another constant. For a line pointer this is the
    // address, not the number.
    uint16_t value = in.mem.Word(fv::ConstantValue);
    NextChar(in);
    return value;
  }
  uint16_t value = 0;
  while (IsDigitChar(c)) {
    // The limit is 6552: 65529 passes because 6552 may take another digit, while 65530 stops at
    // 6553 with its last digit unread.
    if (value > kHighestLineNumber / 10) {
      *tooLarge = true;
      break;
    }
    value = static_cast<uint16_t>(value * 10 + (c - '0'));
    c = NextChar(in);
  }
  return value;
}

uint16_t ConstantLineNumber(Interp& in) {
  uint16_t value = in.mem.Word(fv::ConstantValue);
  if (in.mem[fv::ConstantCode] == constant::kLinePointer) {
    return in.mem.Word(Offset(value, 3));
  }
  return value;
}

void NewProgram(Interp& in) {
  SetProgramProtected(in, false);
  const DataArea& m = in.mem;
  m.SetByte(fv::TraceOn, 0);
  m.SetByte(fv::AutoModeActive, 0);
  m.SetByte(fv::LinePointersInText, 0);
  uint16_t textStart = m.Word(fv::ProgramTextStart);
  // A zero link alone is the empty program, so the variables start two bytes further on.
  m.SetWord(textStart, 0);
  m.SetWord(fv::VariablesStart, Offset(textStart, 2));
  ForgetDecodedStatements(in.exec);
  in.upward.resetVariables(in, Offset(textStart, -1));
  in.upward.resetGraphics(in);
}

}  // namespace okb

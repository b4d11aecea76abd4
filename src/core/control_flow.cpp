// Control-stack frames, jumps to lines, the DATA pointer and the firing of event traps as GOSUBs.
#include "core/control_flow.h"

#include "base/control_variables.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/statement_loop.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/memory_checks.h"
#include "program/program_variables.h"
#include "program/text_scan.h"
#include "sound_events/event_trap_table.h"
#include "sound_events/event_trap_variables.h"

namespace okb {
namespace {

// Moves the BASIC program's point of execution and searches the control stack, both of which live
// in the interpreter's 64 KiB data area. The stack grows downwards, so the newest frame lies at
// in.stackPointer, and a search climbs from there by the size that belongs to each frame's marker.
// Line jumps and fired traps end alike, with the text pointer on the byte before a line record,
// from where the statement loop goes on.
uint8_t FrameKind(const DataArea& m, uint16_t frame) {
  return m[Offset(frame, 1)];
}

}  // namespace

uint16_t RawTextPointer(Interp& in) {
  uint16_t at = in.textPointer;
  // On a decoded constant the text pointer rests on marker bytes in the fixed variables, so the
  // place in the program has to come from the resume pointer.
  if (at == fv::ConstantMarker || at == fv::ConstantMarker + 1) {
    return in.mem.Word(fv::ConstantResumePointer);
  }
  return at;
}

void JumpToLine(Interp& in) {
  const DataArea& m = in.mem;
  uint8_t code = CurrentChar(in);
  uint16_t record;
  if (code == constant::kLinePointer) {
    // A line pointer stores the address of the byte before the record, as the rewrite below does,
    // hence the 1 added back.
    record = Offset(m.Word(fv::ConstantValue), 1);
  } else if (code == constant::kLineNumber) {
    uint16_t number = m.Word(fv::ConstantValue);
    uint16_t after = m.Word(fv::ConstantResumePointer);
    bool found;
    // A later line is searched from the next line on, an earlier one from the start.
    if (m.Word(fv::CurrentLineNumber) < number) {
      record = FindLineFrom(in, Offset(LineEndFrom(m, after), 1), number, &found);
    } else {
      record = FindLine(in, number, &found);
    }
    if (!found) RaiseError(in, kUndefinedLineNumber);
    // The constant takes three bytes, a code and a word, and `after` is the byte behind it: with
    // `after` at 1234h the code is at 1231h and the word at 1232h. The next GOTO here then needs
    // no search.
    uint16_t constantAt = static_cast<uint16_t>(after - 3);
    m.SetByte(constantAt, constant::kLinePointer);
    m.SetWord(Offset(constantAt, 1), static_cast<uint16_t>(record - 1));
    m.SetByte(fv::LinePointersInText, constant::kLinePointer);
  } else {
    RaiseError(in, kSyntaxError);
  }
  EnterLineRecord(in, record);
  NotifyProgramRunning(in);
}

void RestoreDataPointer(Interp& in, uint16_t textPointer) {
  in.mem.SetWord(fv::DataPointer, textPointer);
}

uint16_t FindForFrame(Interp& in, uint16_t variableAddress) {
  const DataArea& m = in.mem;
  uint16_t frame = in.stackPointer;
  for (;;) {
    uint8_t kind = FrameKind(m, frame);
    if (kind == kWhileFrameMarker) {
      frame = Offset(frame, kWhileFrameSize);
    } else if (kind != kForFrameMarker) {
      // A GOSUB frame or the bottom marker ends the search, so a NEXT inside a subroutine cannot
      // reach a loop opened by its caller.
      return 0;
    } else if (variableAddress == 0 || m.Word(Offset(frame, 2)) == variableAddress) {
      return frame;
    } else {
      frame = Offset(frame, kForFrameSize);
    }
  }
}

uint16_t FindWhileFrame(Interp& in, uint16_t afterWendPointer) {
  const DataArea& m = in.mem;
  uint16_t frame = in.stackPointer;
  for (;;) {
    uint8_t kind = FrameKind(m, frame);
    if (kind == kForFrameMarker) {
      frame = Offset(frame, kForFrameSize);
    } else if (kind != kWhileFrameMarker) {
      return 0;
    } else if (m.Word(Offset(frame, 2)) == afterWendPointer) {
      return frame;
    } else {
      frame = Offset(frame, kWhileFrameSize);
    }
  }
}

uint16_t FindReturnFrame(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t frame = in.stackPointer;
  for (;;) {
    uint8_t kind = FrameKind(m, frame);
    if (kind == kForFrameMarker) {
      frame = Offset(frame, kForFrameSize);
    } else if (kind == kWhileFrameMarker) {
      frame = Offset(frame, kWhileFrameSize);
    } else {
      return frame;
    }
  }
}

void FireReadyTrap(Interp& in) {
  const DataArea& m = in.mem;
  if (m[fv::InErrorHandler] != 0 || m.Word(fv::CurrentLineNumber) == fv::kDirectModeLine) return;
  for (int entry = 0; entry < fv::kEventTrapEntries; ++entry) {
    uint16_t address = TrapEntryAddress(entry);
    uint16_t handler = m.Word(Offset(address, 1));
    if (m[address] != kTrapStatusReady || handler == 0) continue;
    TrapClearOccurred(in, entry);
    TrapStop(in, entry);
    CheckStackRoom(in, 3);
    // The loop rests on the end of the statement just run; RETURN continues there.
    PushGosubFrame(in, address, RawTextPointer(in));
    // This must follow the push, which saves the current text pointer as the return place. The
    // entry holds the handler as a record address, so no line is searched.
    EnterLineRecord(in, handler);
    return;
  }
}

}  // namespace okb

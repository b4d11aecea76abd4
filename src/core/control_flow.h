// Control flow: control-stack frames, jumps to lines, and the statements that change the flow.
#pragma once

#include <cstdint>
#include <cstring>

#include "base/decoded_statements.h"
#include "base/fixed_variables.h"
#include "base/interp.h"

namespace okb {

// Control-stack frame kinds: the high byte of a frame's newest word.
inline constexpr uint8_t kForFrameMarker = 0x82;
inline constexpr uint8_t kGosubFrameMarker = 0x8D;
inline constexpr uint8_t kWhileFrameMarker = 0xB1;
inline constexpr uint16_t kForFrameSize = 20;
inline constexpr uint16_t kGosubFrameSize = 8;
inline constexpr uint16_t kWhileFrameSize = 8;

// The text pointer as an address in the token text: while it rests on a decoded constant,
// the address after that constant.
uint16_t RawTextPointer(Interp& in);

// GOTO n: the text pointer is on the line-number (or line-pointer) constant just fetched.
// Finds the line ("Undefined line number"), rewrites a line number as a line pointer, and
// leaves the text pointer on the byte before the line's record so the loop enters it next.
void JumpToLine(Interp& in);

// The text after THEN, GOTO or ELSE, with the text pointer on that keyword: nothing, a line to
// jump to, or a statement, which runs.
void TakeBranch(Interp& in);

// NEXT of one loop variable (0 for a NEXT without one) whose place in the NEXT statement is
// `listPosition`: returns true when the loop runs once more (the text pointer is then at its
// body), false when it closed (its frame is dropped and the text pointer is `afterList`, the
// end of the NEXT statement; a list goes on with its next variable).
bool StepNextOfVariable(Interp& in, uint16_t listPosition, uint16_t variable, uint16_t afterList);
// The same for a variable that is a single, returning the text pointer it leaves: its loop's
// pass is taken without a further call.
uint16_t StepNextOfSingle(Interp& in, uint16_t listPosition, uint16_t variable, uint16_t afterList);

// A FOR statement whose parts were decoded: the ops from `ops + parts[i]` to `ops + parts[i+1]`
// leave the initial value (part 0), the limit (1) and the step (2, when `hasStep`) in the
// accumulator, each run when the token walk would evaluate it; the walk to the closing NEXT
// was made when decoding, and `afterNextVariable` is where the text goes on after that NEXT's
// variable (0: the first pass reads the NEXT from its text).
struct DecodedFor {
  uint16_t variable;
  uint8_t type;  // integer or single
  bool hasStep;
  uint16_t bodyPointer;
  uint16_t nextPosition;
  uint16_t nextLine;
  uint16_t afterNextVariable;
  const DecodedOp* ops;
  uint8_t parts[4];
};
void RunDecodedFor(Interp& in, const DecodedFor& loop);

// Continues at the record `record`: the loop reads its header next.
inline uint16_t EnterLineRecord(Interp& in, uint16_t record) {
  in.textPointer = static_cast<uint16_t>(record - 1);
  return in.textPointer;
}

// Pushes a GOSUB frame (event entry 0 for a GOSUB statement) returning to `returnPointer`,
// whose statement end the plain RETURN continues at. The caller asked for the room
// (CheckStackRoom), so the frame's words do not wrap below 0.
inline void PushGosubFrame(Interp& in, uint16_t eventEntry, uint16_t returnPointer) {
  const uint16_t words[kGosubFrameSize / 2] = {uint16_t{kGosubFrameMarker} << 8, eventEntry,
                                               in.mem.Word(fv::CurrentLineNumber), returnPointer};
  in.stackPointer = static_cast<uint16_t>(in.stackPointer - kGosubFrameSize);
  std::memcpy(in.mem.At(in.stackPointer), words, kGosubFrameSize);
}

// RETURN without a line number: drops the newest GOSUB frame with the FOR and WHILE frames
// above it ("RETURN without GOSUB" when there is none), ends the handling of the event that
// frame records, and continues at the end of the statement the frame returns to.
void ReturnFromGosub(Interp& in);

// Fires the first ready entry that has a handler, as a GOSUB to the handler whose frame
// records the entry, with the entry held until RETURN. Nothing fires in direct mode or while
// an error handler runs.
void FireReadyTrap(Interp& in);

// The DATA pointer read by READ; RESTORE and the variable reset set it.
void RestoreDataPointer(Interp& in, uint16_t textPointer);

// Frame searches from the newest frame; each returns the frame's address or 0.
uint16_t FindForFrame(Interp& in, uint16_t variableAddress);  // 0: any FOR frame
uint16_t FindWhileFrame(Interp& in, uint16_t afterWendPointer);
// The first frame that is neither FOR nor WHILE (a GOSUB frame or the bottom marker).
uint16_t FindReturnFrame(Interp& in);

void StatementGoto(Interp& in);     // 89
void StatementGosub(Interp& in);    // 8D
void StatementReturn(Interp& in);   // 8E
void StatementRun(Interp& in);      // 8A
void StatementIf(Interp& in);       // 8B
void StatementElse(Interp& in);     // A1
void StatementOn(Interp& in);       // 95
void StatementRestore(Interp& in);  // 8C
void StatementRem(Interp& in);      // 8F
void StatementData(Interp& in);     // 84
void StatementFor(Interp& in);      // 82
void StatementNext(Interp& in);     // 83
void StatementWhile(Interp& in);    // B1
void StatementWend(Interp& in);     // B2

}  // namespace okb

// Decoded string expressions: string operands, concatenation and the string functions turned
// once into steps (their numeric arguments as decoded numeric expressions); the numeric
// functions of strings as operands of decoded numeric expressions; the string assignment and
// the MID$ statement as decoded statements.
#pragma once

#include <cstdint>

#include "base/decoded_statements.h"
#include "base/interp.h"
#include "expr/decoded_expression.h"

namespace okb {

// The steps of string expressions, in the same list as the numeric steps (their codes lie above
// every DecodedOpCode). Each step is followed by the steps of its arguments, each argument one
// group: a kNumeric group or a kExpression group, so a step's end is found by walking them.
// Every step calls the routines the token walk calls, on the same temporaries' stack and
// string space, in the same order, so that every string, descriptor, FRE value, error and
// notice comes out the same.
enum class StringOpCode : uint8_t {
  kNumeric = 0x80,  // `address` numeric steps follow (an argument, subscripts)
  kExpression,      // an expression level of `address` steps: an operand, then for each +
                    // a kConcatenate and the next operand
  kConcatenate,
  kLiteral,   // the `type` characters at `address` in the program text
  kVariable,  // the string whose descriptor is at `address`
  kLeft,      // LEFT$ and RIGHT$: a kExpression, a kNumeric
  kRight,
  kMid,  // a kExpression, a kNumeric, and when `type` is 1 a kNumeric count
  kChr,  // CHR$ SPACE$ STR$ HEX$ OCT$, and MKI$ MKS$ MKD$ (`type` the number's): a kNumeric
  kSpace,
  kStr,
  kHex,
  kOct,
  kMakeBytes,
  kStringOf,  // STRING$: a kNumeric count, then a kNumeric code (`type` 0) or a kExpression
  kLen,       // LEN ASC VAL, and CVI CVS CVD (`type` the number's): a kExpression; a number results
  kAsc,
  kVal,
  kBytesValue,
  kInstr,    // INSTR: when `type` is 1 a kNumeric start, then two kExpression
  kCompare,  // two kExpression compared by the relation mask `type`; a number results
};

// Decodes the function whose token is at the text pointer (LEN ASC VAL INSTR CVI CVS CVD) as an
// operand of a numeric expression and appends its steps after the DecodedOpCode::kStringFunction
// step just appended; false when it is another function or the token walk must read it.
bool DecodeStringFunction(Interp& in, DecodedOpList& list);

// True when the operand at the text pointer is a string (a literal, a string variable or
// element, a string function); the text pointer is left where it is.
bool AtStringOperand(Interp& in);

// Decodes the string operand at the text pointer, in a numeric expression level of
// `precedence`, as the left side of a comparison of strings (its + included), and the
// comparison, appending their steps after the DecodedOpCode::kStringFunction step just
// appended; false when it is not such a comparison or the token walk must read it.
bool DecodeStringComparison(Interp& in, DecodedOpList& list, uint8_t precedence);

// Runs the string function or comparison after the kStringFunction step at `op`, leaving its
// number in the accumulator; returns its last step.
const DecodedOp* RunDecodedStringFunction(Interp& in, const DecodedOp* op);

// Decodes an assignment to a string variable or element ([LET] v$ = ...) or a MID$ statement at
// the text pointer into `entry` (kind, target, end) and `list`. False, with the text pointer
// and `list` as they were, when the statement is neither or the token walk must run it.
bool DecodeStringStatement(Interp& in, DecodedStatement& entry, DecodedOpList& list);

// Runs a kStringLet or kMidStatement entry; false, having changed nothing, when the stack has
// not the room the token walk could need (the token walk then runs and asks for it).
bool RunDecodedStringStatement(Interp& in, const DecodedStatement& entry);

}  // namespace okb

// The expression evaluator and the argument forms statements read with it.
#pragma once

#include <cstdint>

namespace okb {

struct Interp;

// The expression evaluator reads token text at the text pointer (the character there is the
// first one it looks at) and leaves the value in the accumulator with its ValueType; the text
// pointer is left on the first character it did not use.

// Deeper nesting of expression levels than this is "Out of memory" like an exhausted stack.
inline constexpr int kMaxEvaluationDepth = 4000;

// A whole expression.
void EvaluateExpression(Interp& in);

// An operand and every following operator whose precedence is above `precedence`.
void EvaluateAtPrecedence(Interp& in, uint8_t precedence);

// '(' (else "Syntax error"), an expression, ')'.
void EvaluateParenthesized(Interp& in);

// '(' and an expression; the caller checks what follows.
void EvaluateAfterOpenParen(Interp& in);

// The '=' token and an expression (DEF FN bodies).
void EvaluateAfterEquals(Interp& in);

// An expression converted to integer ("Overflow" outside -32768..32767, "Type mismatch" for a
// string).
int16_t EvaluateInteger(Interp& in);

// An expression converted to integer that must be 0 to 255 ("Illegal function call").
uint8_t EvaluateByte(Interp& in);

// An expression taken as a 16-bit word: integers as their bit pattern, other values in
// -32768..65535 ("Overflow" outside).
uint16_t EvaluateAddress(Interp& in);

// Converts the accumulator's number to a 16-bit word as EvaluateAddress does.
uint16_t AccumulatorToAddress(Interp& in);

// Sets the accumulator to the single whose value is `value` taken as unsigned (line numbers,
// FRE).
void SetAccumulatorUnsigned(Interp& in, uint16_t value);

// A string expression ("Type mismatch" otherwise); returns its descriptor, which may be a
// temporary or a variable's own descriptor. The caller releases it with ReleaseTemporary once
// it has used the characters.
uint16_t EvaluateString(Interp& in);

// "Type mismatch" unless the accumulator holds a number / a string.
void RequireNumeric(Interp& in);
void RequireString(Interp& in);

// Converts the accumulator to `type` (2, 3, 4 or 8): numbers among themselves, "Type
// mismatch" between strings and numbers, "Overflow" from the integer conversion.
void ConvertAccumulatorTo(Interp& in, uint8_t type);

// One operand (constant, variable, function call, unary operator, parenthesised expression).
void ParseOperand(Interp& in);

}  // namespace okb

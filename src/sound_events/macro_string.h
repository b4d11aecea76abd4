// The command-string engine of PLAY and DRAW: letters with optional numbers, "=" variables,
// VARPTR$ references and X substrings.
#pragma once

#include <cstdint>
#include <span>

namespace okb {

struct Interp;

// The number after a command letter. A command that takes one and finds none gets 1 with
// `given` clear. The value is the argument's 16-bit pattern: "-5" is 65531, so a range check
// on the unsigned value rejects negative numbers; DRAW reads it back with Signed().
struct MacroNumber {
  bool given = false;
  uint16_t value = 1;
  int16_t Signed() const { return static_cast<int16_t>(value); }
};

using MacroHandler = void (*)(Interp& in, MacroNumber number);

// One entry of a command table: the upper-case letter (or other character such as '<'),
// whether the engine reads a number after it before calling the handler, and the handler.
struct MacroCommand {
  uint8_t letter;
  bool takesNumber;
  MacroHandler handler;
};

// Returned by the character reads at the end of the string being interpreted.
inline constexpr int kMacroEnd = -1;

// Evaluates the string expression at the text pointer and runs its commands from `commands`
// until the string and every substring it entered are used up. A character not in the table is
// "Illegal function call". The text pointer is left on the character after the expression.
void RunMacroString(Interp& in, std::span<const MacroCommand> commands);

// For handlers, reading the arguments that follow their letter in the current string (a
// substring's end is not crossed). Blanks are skipped and lower-case letters made upper case.
int MacroPeekChar(Interp& in);  // the next character, or kMacroEnd; not consumed
int MacroNextChar(Interp& in);  // the same, consumed
// Consumes the next character when it is `c`.
bool MacroTakeChar(Interp& in, uint8_t c);
// An optional number: digits, "+" or "-" before them, or "=" with a variable name and ";" or
// a VARPTR$ reference. A "," after it is left for the handler, a ";" consumed.
MacroNumber ReadMacroNumber(Interp& in);

// Ends the command string at once: the rest of it and of every substring is not run.
void MacroAbandon(Interp& in);

// The X command, for command tables: runs the string variable named next (name and ";", or a
// VARPTR$ reference) as a nested command string, then continues after it. An empty string or a
// string already being run (which would recurse for ever) is "Illegal function call"; each
// level needs 100 bytes of free stack ("Out of memory").
void MacroSubstring(Interp& in, MacroNumber unused);

}  // namespace okb

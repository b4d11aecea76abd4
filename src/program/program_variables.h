// The fixed variables of the program-text subsystem.
#pragma once

#include <cstdint>

#include "base/fixed_variables.h"

// Fixed variables of the program-text subsystem (band 0x0200-0x043F).
namespace okb::fv {

// Character-fetch state: the constant last fetched.
inline constexpr uint16_t ConstantCode = 0x0200;   // byte
inline constexpr uint16_t ConstantType = 0x0201;   // byte: 2, 4 or 8
inline constexpr uint16_t ConstantValue = 0x0202;  // 8 bytes
inline constexpr uint16_t ConstantResumePointer = 0x020A;
// Two-byte marker the text pointer rests on while it stands on a constant: 0x1E re-reads as
// ConstantCode, 0x10 continues at ConstantResumePointer.
inline constexpr uint16_t ConstantMarker = 0x020C;

inline constexpr uint16_t LinePointersInText = 0x020E;  // byte: 0x0D while pointers are in the text
inline constexpr uint16_t AutoModeActive = 0x020F;      // byte
inline constexpr uint16_t CurrentEditLine = 0x0210;
inline constexpr uint16_t AutoNextLine = 0x0212;
inline constexpr uint16_t AutoIncrement = 0x0214;

// A statement that ends the program at once: ":", an end of line and an end link. Direct mode
// parks StatementTextPointer on it while reading a line, and statements that return to direct
// mode leave the text pointer on its end of line.
inline constexpr uint16_t DummyStatement = 0x0216;  // 4 bytes
// Nonzero while the program in memory was loaded from the protected form.
inline constexpr uint16_t ProgramProtected = 0x021A;  // byte

// ":" at 0x0300, then the crunched direct-mode line.
inline constexpr uint16_t DirectModeColon = 0x0300;
inline constexpr uint16_t DirectModeBuffer = 0x0301;
inline constexpr uint16_t kDirectModeBufferTextSize = 314;

static_assert(InBand(band::kProgram, ConstantCode, 1) &&
              InBand(band::kProgram, ProgramProtected, 1));
static_assert(InBand(band::kDirectModeLine, DirectModeColon, 1) &&
              InBand(band::kDirectModeLine, DirectModeBuffer, kDirectModeBufferTextSize + 3));

}  // namespace okb::fv

namespace okb {

struct Interp;

// Sets the fixed bytes of the program-text variables: the constant marker, the dummy
// statement and the colon before DirectModeBuffer. Start-up calls it before anything runs.
void InitProgramVariables(Interp& in);

// Ends the running program or direct line: the statement loop meets the end of the program
// next, and direct mode resumes with "Ok" (or without it when `showOk` is false, as after
// EDIT and AUTO). Used by statements that end in direct mode (LIST, EDIT, AUTO, DELETE).
void ReturnToDirectMode(Interp& in, bool showOk);

}  // namespace okb

// The map of the fixed interpreter variables: the bands each subsystem owns, and the
// variables of start-up, memory layout and execution.
#pragma once

#include <cstdint>

// Addresses of the fixed interpreter variables in 0x0000-0x0B1F of the data area.
//
// Programs can PEEK these bytes, so every variable has one fixed address. Each subsystem owns a
// band and declares its own variables in its own header; this file holds the bands and the
// variables of start-up, memory layout and execution.
//
//   0x0000-0x00FF  core: boundary words, line and statement bookkeeping, errors, start-up options
//   0x0100-0x01FF  number: accumulator group, second operand, work areas, number text, RND seed
//   0x0200-0x029F  program: character-fetch state, constant marker, line store and AUTO state
//   0x02A0-0x02FF  files: serial-port records
//   0x0300-0x043F  program: ":" then DirectModeBuffer (314 bytes of token text and three 0 bytes)
//   0x0440-0x055F  console input: LineInputBuffer (255 characters and a NUL) and its state
//   0x0560-0x06FF  expr: temporary descriptors, type table, OPTION BASE, user-function state
//   0x0700-0x07FF  console: output path, screen editor, function-key strings
//   0x0800-0x08FF  files: current file, file-number table, device error text
//   0x0900-0x09FF  sound_events: event-trap table, PLAY state
//   0x0A00-0x0A7F  graphics
//   0x0A80-0x0B1F  core: CommandTailCopy (the length byte and up to 159 characters)
namespace okb::fv {

inline constexpr uint16_t kFixedVariablesEnd = 0x0B20;

// The bands above, [first, end). Each variables header checks at compile time that its
// variables lie inside its band; the bands themselves tile the fixed variables.
struct Band {
  uint16_t first;
  uint16_t end;
};
namespace band {
inline constexpr Band kCore{0x0000, 0x0100};
inline constexpr Band kNumber{0x0100, 0x0200};
inline constexpr Band kProgram{0x0200, 0x02A0};
inline constexpr Band kSerialPorts{0x02A0, 0x0300};
inline constexpr Band kDirectModeLine{0x0300, 0x0440};
inline constexpr Band kConsoleInput{0x0440, 0x0560};
inline constexpr Band kExpr{0x0560, 0x0700};
inline constexpr Band kConsole{0x0700, 0x0800};
inline constexpr Band kFiles{0x0800, 0x0900};
inline constexpr Band kSoundEvents{0x0900, 0x0A00};
inline constexpr Band kGraphics{0x0A00, 0x0A80};
inline constexpr Band kCommandTail{0x0A80, 0x0B20};
inline constexpr Band kAll[] = {kCore,           kNumber,       kProgram,  kSerialPorts,
                                kDirectModeLine, kConsoleInput, kExpr,     kConsole,
                                kFiles,          kSoundEvents,  kGraphics, kCommandTail};
}  // namespace band

consteval bool BandsTileTheFixedVariables() {
  uint16_t next = 0;
  for (Band b : band::kAll) {
    if (b.first != next || b.end <= b.first) return false;
    next = b.end;
  }
  return next == kFixedVariablesEnd;
}
static_assert(BandsTileTheFixedVariables(), "the fixed-variable bands overlap or leave gaps");

// Whether `size` bytes at `address` lie inside band `b`.
constexpr bool InBand(Band b, uint16_t address, uint16_t size) {
  return address >= b.first && address + size <= b.end;
}

// Boundary words of the data area.
inline constexpr uint16_t ProgramTextStart = 0x0002;
inline constexpr uint16_t VariablesStart = 0x0004;
inline constexpr uint16_t ArraysStart = 0x0006;
inline constexpr uint16_t ArraysEnd = 0x0008;
inline constexpr uint16_t StringSpaceBottom = 0x000A;
inline constexpr uint16_t StringSpaceTop = 0x000C;
inline constexpr uint16_t DynamicBlockBottom = 0x000E;
inline constexpr uint16_t StackFloor = 0x0010;
inline constexpr uint16_t StackTop = 0x0012;
inline constexpr uint16_t MemoryTop = 0x0014;
inline constexpr uint16_t MemoryTopLimit = 0x0016;
inline constexpr uint16_t FileBlocksStart = 0x0018;
inline constexpr uint16_t FileBlockSize = 0x001A;
inline constexpr uint16_t FileBlockCount = 0x001C;          // byte
inline constexpr uint16_t FileBlocksPreallocated = 0x001D;  // byte
inline constexpr uint16_t RecordSizeOption = 0x001E;

// Execution bookkeeping.
inline constexpr uint16_t CurrentLineNumber = 0x0020;
// CurrentLineNumber while a direct-mode line runs.
inline constexpr uint16_t kDirectModeLine = 0xFFFF;
inline constexpr uint16_t StatementTextPointer = 0x0022;
inline constexpr uint16_t StatementStackPointer = 0x0024;
inline constexpr uint16_t SavedTextPointer = 0x0026;
inline constexpr uint16_t ContinueLineNumber = 0x0028;
inline constexpr uint16_t ContinueTextPointer = 0x002A;
inline constexpr uint16_t TraceOn = 0x002C;  // byte

// Error state.
inline constexpr uint16_t ErrorCode = 0x002D;  // byte
inline constexpr uint16_t ErrorLineNumber = 0x002E;
inline constexpr uint16_t ErrorTextPointer = 0x0030;
inline constexpr uint16_t ErrorTrapLine = 0x0032;
inline constexpr uint16_t InErrorHandler = 0x0034;  // byte

// Flags shared between the resets, CHAIN and the program-file statements.
inline constexpr uint16_t ChainInProgress = 0x0035;  // byte
inline constexpr uint16_t ChainMergeFlag = 0x0036;   // byte
inline constexpr uint16_t FileKeepFlags = 0x0037;    // byte, and the byte after it
inline constexpr uint16_t FileKeepFlagsNext = 0x0038;

// Start-up options.
inline constexpr uint16_t CommBufferSize = 0x003C;
inline constexpr uint16_t CommBufferOptionGiven = 0x003E;  // byte
inline constexpr uint16_t MemoryTopOptionGiven = 0x003F;   // byte
inline constexpr uint16_t DataBlockParagraphsOption = 0x0040;
inline constexpr uint16_t DataBlockOptionGiven = 0x0042;          // byte
inline constexpr uint16_t DoublePrecisionFunctionsFlag = 0x0043;  // byte
inline constexpr uint16_t CommandLineProgramName = 0x0044;

// Platform facts recorded at start-up.
inline constexpr uint16_t PspSegment = 0x0046;
inline constexpr uint16_t EnvironmentSegment = 0x0048;
inline constexpr uint16_t EnvironmentSizeMinusOne = 0x004A;
inline constexpr uint16_t SwitchCharacter = 0x004C;   // byte
inline constexpr uint16_t PathSeparator = 0x004D;     // byte
inline constexpr uint16_t StdinRedirected = 0x004E;   // byte
inline constexpr uint16_t StdoutRedirected = 0x004F;  // byte
inline constexpr uint16_t SavedParentPsp = 0x0050;
inline constexpr uint16_t DosBlockParagraphs = 0x0052;
inline constexpr uint16_t UserSegment = 0x0054;      // DEF SEG; the data segment by default
inline constexpr uint16_t BreakCheckState = 0x0056;  // byte: the DOS break-check state

// 0x0060-0x00FF: control flow and error trapping (DATA pointer and the like) live here,
// declared in core/control_variables.h.

// The command tail with its length byte. It is longer than the DOS tail's 80 bytes because
// host paths are; start-up needs no stack of its own in the data area, so the room is free.
inline constexpr uint16_t CommandTailCopy = 0x0A80;
inline constexpr uint16_t kCommandTailCopySize = 0x00A0;
// Longest command tail the interpreter accepts (its length byte and the characters).
inline constexpr uint16_t kLongestCommandTail = 158;

static_assert(InBand(band::kCore, ProgramTextStart, 2) && InBand(band::kCore, BreakCheckState, 1));
static_assert(InBand(band::kCommandTail, CommandTailCopy, kCommandTailCopySize));
static_assert(kLongestCommandTail < kCommandTailCopySize);

}  // namespace okb::fv

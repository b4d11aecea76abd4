// Start-up: platform facts, the command line and its options, the data area's layout, the sign-on.
#include "core/startup.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "base/dos_services.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/direct_mode.h"
#include "core/memory_layout.h"
#include "core/statement_loop.h"
#include "expr/machine_access.h"
#include "expr/string_space.h"
#include "files/dos_statements.h"
#include "files/file_io.h"
#include "graphics/graphics_state.h"
#include "number/random.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/program_variables.h"
#include "program/tokens.h"
#include "screen/console_output.h"
#include "screen/key_line.h"
#include "sound_events/sound_statements.h"

namespace okb {
namespace {

// Where the emulated DOS put the program: its PSP just below the data segment, the
// environment (up to 32 KiB) below that, the serial receive buffers below the environment,
// conventional memory ending at A000h.
constexpr uint16_t kPspSegment = MachineLayer::kDataSegment - 0x10;
constexpr uint16_t kEnvironmentSegment = 0x0700;
constexpr uint32_t kEnvironmentRoom = (kPspSegment - kEnvironmentSegment) * 16u;
constexpr uint16_t kConventionalMemoryEnd = 0xA000;
constexpr uint16_t kDosBlockParagraphs = kConventionalMemoryEnd - kPspSegment;
constexpr uint16_t kLargestDataParagraphs = 0x1000;
constexpr uint16_t kCommBufferSegment = 0x0500;
// Characters of the command tail that fit in the PSP between its length byte and its CR.
constexpr size_t kPspTailRoom = 0x7E;

uint8_t* Linear(Interp& in, uint16_t segment, uint16_t offset = 0) {
  return in.machine.memory() + segment * 16u + offset;
}

void SetLinearWord(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

// The offset after the environment block's double NUL, as start-up measures it.
uint16_t EnvironmentEnd(Interp& in) {
  const uint8_t* block = Linear(in, kEnvironmentSegment);
  uint32_t at = 0;
  while (at + 1 < kEnvironmentRoom && (block[at] != 0 || block[at + 1] != 0)) ++at;
  return static_cast<uint16_t>(at + 2);
}

// The program segment prefix as DOS would leave it: the tail at 80h, the environment at 2Ch,
// the parent at 16h.
void BuildProgramSegmentPrefix(Interp& in, const std::string& commandTail) {
  uint8_t* psp = Linear(in, kPspSegment);
  std::memset(psp, 0, 0x100);
  psp[0] = 0xCD;  // INT 20h, the classic exit at offset 0
  psp[1] = 0x20;
  SetLinearWord(psp + 0x02, kConventionalMemoryEnd);
  SetLinearWord(psp + 0x2C, kEnvironmentSegment);
  // The PSP's tail ends with its CR at offset FFh at the latest; a longer host tail is cut
  // there (the interpreter takes its own copy from the host, below).
  size_t length = std::min(commandTail.size(), kPspTailRoom);
  psp[0x80] = static_cast<uint8_t>(length);
  std::memcpy(psp + 0x81, commandTail.data(), length);
  psp[0x81 + length] = '\r';
}

void RecordPlatformFacts(Interp& in, const std::string& commandTail) {
  const DataArea& m = in.mem;
  BuildProgramSegmentPrefix(in, commandTail);
  uint8_t* psp = Linear(in, kPspSegment);
  m.SetWord(fv::DosBlockParagraphs, kDosBlockParagraphs);
  m.SetWord(fv::PspSegment, kPspSegment);
  m.SetWord(fv::SavedParentPsp, static_cast<uint16_t>(psp[0x16] | psp[0x17] << 8));
  SetLinearWord(psp + 0x16, kPspSegment);

  m.SetWord(fv::EnvironmentSegment, kEnvironmentSegment);
  PublishEnvironment(in);
  uint16_t environmentEnd = EnvironmentEnd(in);
  m.SetWord(fv::EnvironmentSizeMinusOne, static_cast<uint16_t>((environmentEnd & ~15u) + 15));

  // The tail keeps its length byte in front, as the PSP holds it, and ends with CR.
  m.Fill(fv::CommandTailCopy, 0, fv::kCommandTailCopySize);
  size_t length = std::min(commandTail.size(), size_t{fv::kCommandTailCopySize} - 2);
  m.SetByte(fv::CommandTailCopy, static_cast<uint8_t>(length));
  for (uint16_t i = 0; i < length; ++i) {
    m.SetByte(static_cast<uint16_t>(fv::CommandTailCopy + 1 + i),
              static_cast<uint8_t>(commandTail[i]));
  }
  m.SetByte(static_cast<uint16_t>(fv::CommandTailCopy + 1 + length), '\r');

  // On this host options start with '-', so paths are written with '/'.
  m.SetByte(fv::SwitchCharacter, '-');
  m.SetByte(fv::PathSeparator, '/');
  m.SetByte(fv::StdinRedirected, in.machine.StdinIsConsole() ? 0 : 0xFF);
  m.SetByte(fv::StdoutRedirected, in.machine.StdoutIsConsole() ? 0 : 0xFF);
}

uint8_t UpperCase(uint8_t c) {
  return c >= 'a' && c <= 'z' ? static_cast<uint8_t>(c - 32) : c;
}

// Hexadecimal digits are read as they stand (a blank ends the number); a fifth digit is
// "Overflow". Leaves the text pointer on the first character after the digits.
uint16_t ReadHexDigits(Interp& in) {
  uint32_t value = 0;
  int digits = 0;
  for (;; ++in.textPointer) {
    uint8_t u = UpperCase(in.mem.Byte(in.textPointer));
    unsigned digit;
    if (IsDigitChar(u)) {
      digit = u - '0';
    } else if (u >= 'A' && u <= 'F') {
      digit = u - 'A' + 10;
    } else {
      return static_cast<uint16_t>(value);
    }
    if (++digits > 4) RaiseError(in, kOverflow);
    value = value * 16 + digit;
  }
}

// Octal digits, blanks skipped between them; a value passing 65535 is "Overflow".
uint16_t ReadOctalDigits(Interp& in, uint8_t c) {
  uint32_t value = 0;
  for (; c >= '0' && c <= '7'; c = NextChar(in)) {
    value = value * 8 + (c - '0');
    if (value > 0xFFFF) RaiseError(in, kOverflow);
  }
  if (c == '8' || c == '9') RaiseError(in, kSyntaxError);
  return static_cast<uint16_t>(value);
}

// Reads an option's number: decimal as a line number is read, or an &H, &O or & constant.
uint16_t ReadOptionNumber(Interp& in) {
  uint8_t c = CurrentChar(in);
  if (c == '&') {
    c = UpperCase(NextChar(in));
    if (c == 'H') {
      ++in.textPointer;
      return ReadHexDigits(in);
    }
    return ReadOctalDigits(in, c == 'O' ? NextChar(in) : c);
  }
  if (!IsDigitChar(c)) RaiseError(in, kSyntaxError);
  uint32_t value = 0;
  while (IsDigitChar(c)) {
    uint32_t next = value * 10 + (c - '0');
    if (next > 65529) break;
    value = next;
    c = NextChar(in);
  }
  return static_cast<uint16_t>(value);
}

// True when an option's letter is followed by ':' and a number.
bool OptionValueFollows(Interp& in) {
  if (NextChar(in) != ':') return false;
  NextChar(in);
  return true;
}

// Host file names do not end in blanks, so the blanks before the options are not part of the
// name (on DOS its file calls ignored them).
void TrimTrailingBlanks(Interp& in, uint16_t first, uint16_t end) {
  while (end > first &&
         (in.mem.Byte(Offset(end, -1)) == ' ' || in.mem.Byte(Offset(end, -1)) == '\t')) {
    in.mem.SetByte(--end, 0);
  }
}

// Splits off the program name that starts at `first`; an option starts at a switch character
// at the start of a word, so names such as my-game.bas stay whole. Returns whether options
// follow; the text pointer is then on the (overwritten) switch character.
bool SplitProgramName(Interp& in, uint16_t first) {
  const DataArea& m = in.mem;
  uint8_t switchCharacter = m.Byte(fv::SwitchCharacter);
  m.SetByte(Offset(first, -1), '"');
  m.SetWord(fv::CommandLineProgramName, static_cast<uint16_t>(first - 1));
  for (uint16_t at = first; m.Byte(at) != 0; ++at) {
    uint8_t before = m.Byte(Offset(at, -1));
    if (m.Byte(at) == switchCharacter && (before == ' ' || before == '\t')) {
      TrimTrailingBlanks(in, first, at);
      m.SetByte(at, 0);
      in.textPointer = at;
      return true;
    }
  }
  return false;
}

struct CommandLineOptions {
  bool commBufferGiven = false;
  uint16_t commBufferSize = 0;
  bool memoryTopGiven = false;
  uint16_t memoryTop = 0;
  bool dataBlockGiven = false;
  uint16_t dataBlockParagraphs = 0;
};

// Reads the options; the text pointer is on the first switch character.
void ReadOptions(Interp& in, CommandLineOptions& options) {
  const DataArea& m = in.mem;
  uint8_t switchCharacter = m.Byte(fv::SwitchCharacter);
  for (;;) {
    switch (UpperCase(NextChar(in))) {
      case 'S':
        if (OptionValueFollows(in)) m.SetWord(fv::RecordSizeOption, ReadOptionNumber(in));
        break;
      case 'C':
        if (OptionValueFollows(in)) {
          options.commBufferGiven = true;
          options.commBufferSize = ReadOptionNumber(in);
        }
        break;
      case 'F':
        if (OptionValueFollows(in)) {
          m.SetByte(fv::FileBlockCount, static_cast<uint8_t>(ReadOptionNumber(in) + 1));
        }
        break;
      case 'I':
        NextChar(in);
        m.SetByte(fv::FileBlocksPreallocated, 0);
        break;
      case 'D':
        NextChar(in);
        m.SetByte(fv::DoublePrecisionFunctionsFlag, 0xFF);
        break;
      case 'M':
        if (OptionValueFollows(in)) {
          if (CurrentChar(in) != ',') {
            options.memoryTopGiven = true;
            options.memoryTop = ReadOptionNumber(in);
          }
          if (CurrentChar(in) == ',') {
            NextChar(in);
            options.dataBlockGiven = true;
            options.dataBlockParagraphs = ReadOptionNumber(in);
          }
        }
        break;
      default:
        RaiseError(in, kSyntaxError);
    }
    uint8_t c = CurrentChar(in);
    if (c == 0) return;
    if (c != switchCharacter) RaiseError(in, kSyntaxError);
  }
}

// Decides how much of the emulated memory the data area gets; the result is MemoryTop.
void PlanDataArea(Interp& in, const CommandLineOptions& options) {
  const DataArea& m = in.mem;
  uint32_t commBytes = 0;
  if (!in.machine.MachCommBuffers(options.commBufferSize, options.commBufferGiven, &commBytes) ||
      commBytes > 0xFFFF) {
    RaiseError(in, kOutOfMemory);
  }
  m.SetWord(fv::CommBufferSize, static_cast<uint16_t>(commBytes));
  m.SetByte(fv::CommBufferOptionGiven, options.commBufferGiven ? 0xFF : 0);
  // The receive buffers live outside the data area, in the memory below the environment.
  in.machine.MachCommSetBufferSegment(kCommBufferSegment);

  uint32_t blockParagraphs = kDosBlockParagraphs;
  uint32_t dataStart = MachineLayer::kDataSegment - kPspSegment;
  if (options.dataBlockGiven) {
    m.SetWord(fv::DataBlockParagraphsOption, options.dataBlockParagraphs);
    m.SetByte(fv::DataBlockOptionGiven, 0xFF);
    blockParagraphs = options.dataBlockParagraphs + dataStart;
    if (blockParagraphs >= kDosBlockParagraphs) RaiseError(in, kOutOfMemory);
  }
  uint32_t paragraphs = blockParagraphs - dataStart;
  if (paragraphs > kLargestDataParagraphs) paragraphs = kLargestDataParagraphs;
  uint32_t available = paragraphs * 16;
  if (available > 0xFFFF) available = 0xFFFF;
  if (options.memoryTopGiven) {
    m.SetWord(fv::MemoryTop, options.memoryTop);
    m.SetByte(fv::MemoryTopOptionGiven, 0xFF);
    if (available < options.memoryTop) RaiseError(in, kOutOfMemory);
    available = options.memoryTop;
  }
  m.SetWord(fv::MemoryTop, static_cast<uint16_t>(available & 0xFFFE));
}

void ParseCommandLine(Interp& in, CommandLineOptions& options) {
  const DataArea& m = in.mem;
  // The length byte becomes a blank, so a name always has a byte in front for its quote.
  uint16_t length = m.Byte(fv::CommandTailCopy);
  m.SetByte(fv::CommandTailCopy, ' ');
  m.SetByte(static_cast<uint16_t>(fv::CommandTailCopy + 1 + length), 0);
  in.textPointer = fv::CommandTailCopy;
  uint8_t c = NextChar(in);
  bool optionsFollow = c == m.Byte(fv::SwitchCharacter);
  if (c != 0 && !optionsFollow) optionsFollow = SplitProgramName(in, in.textPointer);
  if (optionsFollow) ReadOptions(in, options);
  PlanDataArea(in, options);
}

// The data area stays at the data segment; only its top moves to the planned MemoryTop.
void MoveDataAreaTop(Interp& in) {
  const DataArea& m = in.mem;
  m.SetWord(fv::UserSegment, MachineLayer::kDataSegment);
  in.machine.MachSaveVectors(MachineLayer::kDataSegment);
  uint16_t textStart = m.Word(fv::ProgramTextStart);
  m.SetWord(textStart, 0);
  m.SetByte(Offset(textStart, 2), 0);

  uint16_t memoryTop = m.Word(fv::MemoryTop);
  uint16_t stackTop = m.Word(fv::StackTop);
  int32_t stackSize = int32_t{stackTop} - m.Word(fv::StackFloor);
  if (stackSize <= 0 || memoryTop - stackSize - 32 < 0 ||
      memoryTop - stackSize - 32 <= int32_t{textStart}) {
    RaiseError(in, kOutOfMemory);
  }
  in.stackPointer = memoryTop;
  uint16_t shift = static_cast<uint16_t>(memoryTop - stackTop);
  for (uint16_t boundary :
       {fv::StackTop, fv::StackFloor, fv::DynamicBlockBottom, fv::StringSpaceTop}) {
    m.SetWord(boundary, static_cast<uint16_t>(m.Word(boundary) + shift));
  }
  m.SetWord(fv::MemoryTopLimit, memoryTop);
  ResetVariables(in, static_cast<uint16_t>(textStart - 1));
}

bool ProgramNamed(Interp& in) {
  return in.mem.Byte(in.mem.Word(fv::CommandLineProgramName)) != 0;
}

void ShowSignOn(Interp& in) {
  if (in.mem.Byte(fv::StdinRedirected) != 0) return;
  bool showEvenWithProgram = false;
  const char* banner = in.machine.MachExtraBanner(&showEvenWithProgram);
  if (ProgramNamed(in) && !showEvenWithProgram) return;
  ConsoleWriteText(in, banner);
  const DataArea& m = in.mem;
  unsigned freeBytes =
      static_cast<uint16_t>(m.Word(fv::StringSpaceTop) - m.Word(fv::ProgramTextStart) - 2);
  ConsoleWriteText(in, std::to_string(freeBytes).c_str());
  ConsoleWriteText(in, " Bytes free\r\n");
  KeyLineOn(in);
}

// Runs the named program as the direct-mode line RUN "name" would, so that a missing file is
// reported and ends in direct mode like any failing statement.
void RunCommandLineProgram(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t name = m.Word(fv::CommandLineProgramName);
  uint16_t at = fv::DirectModeBuffer;
  m.SetByte(at++, token::kRun);
  while (m.Byte(name) != 0 && at < fv::DirectModeBuffer + fv::kDirectModeBufferTextSize - 1) {
    m.SetByte(at++, m.Byte(name++));
  }
  m.SetByte(at, 0);
  in.textPointer = fv::DirectModeColon;
  RunStatements(in);
}

void SetDefaultOptions(Interp& in) {
  const DataArea& m = in.mem;
  m.SetWord(fv::RecordSizeOption, 128);
  m.SetByte(fv::FileBlockCount, 4);
  m.SetByte(fv::FileBlocksPreallocated, 0xFF);
}

}  // namespace

void InstallUpwardCalls(Interp& in) {
  in.upward.resetVariables = ResetVariables;
  in.upward.collectGarbage = CollectGarbage;
  in.upward.breakProgram = BreakProgram;
  in.upward.pollEvents = PollKeyboardEvents;
  in.upward.resetGraphics = ResetGraphicsState;
}

void PrepareInterpreter(Interp& in, const std::string& commandTail) {
  InstallUpwardCalls(in);
  const DataArea& m = in.mem;
  m.Fill(0, 0, fv::kFixedVariablesEnd);
  InitProgramVariables(in);
  SetDefaultOptions(in);
  RecordPlatformFacts(in, commandTail);
  m.SetWord(fv::CurrentLineNumber, 0xFFFE);
  try {
    if (!in.machine.MachInit()) throw InterpreterExit{0};
    in.machine.MachSoundOff();
    InitialiseConsole(in);
    InitialiseFiles(in);
    InitialiseMachineAccess(in);
    InitRandomSeed(in);
    constexpr uint16_t kProvisionalTop = 0xFFFE;
    m.SetWord(fv::StackTop, kProvisionalTop);
    m.SetWord(fv::StringSpaceTop, kProvisionalTop);
    m.SetByte(fv::DirectModeColon, ':');
    // An empty name: the pointer is at a 0 byte.
    m.SetWord(fv::CommandLineProgramName,
              static_cast<uint16_t>(fv::CommandTailCopy + fv::kCommandTailCopySize - 1));
    ResetStack(in);
    CommandLineOptions options;
    ParseCommandLine(in, options);
    LayOutDataArea(in, kProvisionalTop);
    ResetMusicState(in);
    NewProgram(in);
    MoveDataAreaTop(in);
    ShowSignOn(in);
  } catch (const BasicError& error) {
    ConsoleWriteText(in, ErrorMessage(error.number));
    ConsoleWriteText(in, "\r\n");
    throw InterpreterExit{0};
  }
  m.SetWord(fv::CurrentLineNumber, 0xFFFF);
  m.SetWord(Offset(m.Word(fv::ProgramTextStart), -1), 0);
}

void StartInterpreter(Interp& in, const std::string& commandTail) {
  PrepareInterpreter(in, commandTail);
  if (ProgramNamed(in)) RunCommandLineProgram(in);
  DirectModeLoop(in);
}

}  // namespace okb

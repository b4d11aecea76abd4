// Program files: LOAD, SAVE, MERGE, RUN "name", BSAVE and BLOAD.
#include "files/program_files.h"

#include <exception>
#include <vector>

#include "base/dos_services.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "expr/evaluator.h"
#include "files/disk_file.h"
#include "files/file_blocks.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_variables.h"
#include "files/protected_program.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/lister.h"
#include "program/memory_checks.h"
#include "program/program_protection.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"
#include "screen/console_variables.h"

namespace okb {

namespace {

constexpr uint8_t kTokenisedMarker = 0xFF;
constexpr uint8_t kMemoryImageMarker = 0xFD;
constexpr uint8_t kKeepFileZero = 0x01;
constexpr uint8_t kKeepAllFiles = 0x80;
// A tokenised load leaves this much room below string space.
constexpr uint16_t kLoadReserve = 86;
constexpr int kLongestLine = 255;

uint16_t ProgramFileBlock(Interp& in) {
  return OpenBlockOf(in, 0);
}

// Opens file #0 on the name and makes it current.
void OpenProgramFile(Interp& in, uint16_t nameDescriptor, uint8_t mode) {
  OpenFile(in, 0, mode, nameDescriptor, 0);
  SelectFile(in, 0);
}

// Ends the use of file #0 by a load: closes it and lets the resets close files again.
void FinishProgramFile(Interp& in) {
  in.mem.SetByte(fv::FileKeepFlags, 0);
  CloseFile(in, 0);
  in.mem.SetWord(fv::CurrentFile, kConsoleFile);
}

// Gives file #0 up without writing anything more to it.
void AbandonProgramFile(Interp& in) {
  const DataArea& m = in.mem;
  m.SetByte(fv::FileKeepFlags, 0);
  m.SetWord(fv::CurrentFile, kConsoleFile);
  uint16_t block = ProgramFileBlock(in);
  if (block == 0) return;
  in.files.dos.Close(m.Word(static_cast<uint16_t>(block + fcb::kHandle)));
  FreeBlock(in, block);
}

// An error while a program file is read ends the load: file #0 is closed, the lines stored
// so far stay, and the console is the current file again.
class ProgramFileGuard {
 public:
  explicit ProgramFileGuard(Interp& in) : in_(in), exceptions_(std::uncaught_exceptions()) {}
  ~ProgramFileGuard() {
    if (std::uncaught_exceptions() <= exceptions_) return;
    // The error under way is the one reported: a second one while file #0 is closed (its
    // last buffer cannot be written) only gives the file up.
    try {
      FinishProgramFile(in_);
    } catch (const BasicError&) {
      AbandonProgramFile(in_);
    }
  }

 private:
  Interp& in_;
  int exceptions_;
};

// Reads one line of an ASCII program into LineInputBuffer: a CR ends it, an LF at its very
// start is the second half of a CR LF, LF CR is a line feed kept inside the line, and an LF
// followed by anything else ends the line (text files written on Unix hosts). Returns false
// at the end of the file when nothing was read.
bool ReadTextLine(Interp& in) {
  const DataArea& m = in.mem;
  int length = 0;
  for (;;) {
    int c = ReadChar(in);
    if (c < 0) {
      if (length == 0) return false;
      break;
    }
    if (c == '\r') break;
    if (c == '\n') {
      if (length == 0) continue;
      int next = ReadChar(in);
      if (next != '\r') {
        if (next >= 0) PushBackChar(in, static_cast<uint8_t>(next));
        break;
      }
    }
    if (length == kLongestLine) RaiseError(in, kLineBufferOverflow);
    m.SetByte(Offset(fv::LineInputBuffer, length++), static_cast<uint8_t>(c));
  }
  m.SetByte(Offset(fv::LineInputBuffer, length), 0);
  return true;
}

// Tokenises and stores the line in LineInputBuffer as a typed program line is stored.
void StoreTextLine(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t at = fv::LineInputBuffer;
  while (m[at] == ' ' || m[at] == '\t' || m[at] == '\n') ++at;
  if (m[at] == 0) return;
  if (!IsDigitChar(m[at])) RaiseError(in, kDirectStatementInFile);
  // Digits that would pass the highest line number stay in the text.
  uint32_t number = 0;
  while (IsDigitChar(m[at]) && number * 10 + (m[at] - '0') <= kHighestLineNumber) {
    number = number * 10 + (m[at] - '0');
    ++at;
  }
  if (number != 0 && m[at] == ' ') ++at;
  uint16_t recordLength = CrunchLine(in, at);
  StoreProgramLine(in, static_cast<uint16_t>(number), recordLength);
}

// Reads the lines of an ASCII program from file #0 to its end. Ctrl-Break stops a load as it
// stops a listing: a file whose reading never ends (a device, or a file block the program
// POKEd over the variables the load itself writes) must not hold the interpreter for ever.
void LoadTextLines(Interp& in) {
  while (ReadTextLine(in)) {
    if (in.machine.MachTakeEventFlag()) in.upward.pollEvents(in);
    StoreTextLine(in);
  }
}

// Reads a tokenised program after its marker byte straight into the program text; a
// protected one is unscrambled there.
void LoadTokenisedProgram(Interp& in, uint16_t block, bool isProtected) {
  const DataArea& m = in.mem;
  m.SetByte(block + fcb::kBinary, 1);
  uint16_t start = m.Word(fv::ProgramTextStart);
  uint16_t limit = static_cast<uint16_t>(m.Word(fv::StringSpaceBottom) - kLoadReserve);
  uint32_t room = limit > start ? limit - start : 0;
  // One byte more than the room tells whether the file fits; the final 1Ah may use it.
  uint32_t got = DiskBlockRead(in, block, m.Span(start, room + 1));
  if (isProtected) UnscrambleProgramText(m.Span(start, got));
  uint32_t end = start + got;
  // Only the zero link that ends the chain is trusted; the other links are recomputed.
  uint32_t record = start;
  bool complete = false;
  while (record + 2 <= end) {
    if (m.Word(static_cast<uint16_t>(record)) == 0) {
      complete = true;
      break;
    }
    if (record + kLineRecordHeaderSize >= end) break;
    uint32_t next = EndOfLineText(in, static_cast<uint16_t>(record + kLineRecordHeaderSize)) + 1u;
    if (next <= record) break;
    record = next;
  }
  bool tooLarge = got > room && (!complete || record + 2 > limit);
  if (tooLarge || !complete) {
    NewProgram(in);
    RaiseError(in, tooLarge ? kOutOfMemory : kBadFileMode);
  }
  m.SetWord(fv::VariablesStart, static_cast<uint16_t>(record + 2));
  RelinkAll(in);
  SetProgramProtected(in, isProtected);
}

// One line of an ASCII program file, as LIST shows it; a line feed inside the line is
// written as LF CR so that reading the file back keeps it inside the line.
void WriteListedLine(Interp& in, uint16_t record) {
  uint16_t length = ExpandLine(in, record);
  const char* number =
      reinterpret_cast<const char*>(in.mem.At(UnsignedToText(in, LineNumberOf(in, record))));
  WriteText(in, number + 1);
  const uint8_t* text = in.program.lineBuffer.data();
  if (length == 0 || text[0] != '\t') WriteChar(in, ' ');
  for (uint16_t i = 0; i < length; ++i) {
    WriteChar(in, text[i]);
    if (text[i] == '\n') WriteChar(in, '\r');
  }
  NewLine(in);
}

// Parses ",R" after a program name; true when present.
bool ParseRunOption(Interp& in) {
  if (CurrentChar(in) != ',') return false;
  uint8_t c = NextChar(in);
  if (c != 'R' && c != 'r') RaiseError(in, kSyntaxError);
  NextChar(in);
  return true;
}

// Returns to the statement loop: the program starts at its first line, or direct mode
// resumes with "Ok".
void StartOrStop(Interp& in, bool run, bool keepFiles) {
  in.mem.SetByte(fv::FileKeepFlags, keepFiles ? kKeepAllFiles : 0);
  uint16_t beforeFirstLine = static_cast<uint16_t>(in.mem.Word(fv::ProgramTextStart) - 1);
  in.upward.resetVariables(in, beforeFirstLine);
  in.mem.SetByte(fv::FileKeepFlags, 0);
  if (run) {
    in.textPointer = beforeFirstLine;
  } else {
    ReturnToDirectMode(in, true);
  }
}

}  // namespace

bool ReadProgramFile(Interp& in, uint16_t nameDescriptor, bool merge, bool keepFiles) {
  const DataArea& m = in.mem;
  OpenProgramFile(in, nameDescriptor, kModeInput);
  ProgramFileGuard guard(in);
  if (merge && !IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  if (!keepFiles && !merge) {
    for (int number = HighestFileNumber(in); number >= 1; --number) CloseFile(in, number);
  }
  m.SetByte(fv::FileKeepFlags, kKeepFileZero | (keepFiles ? kKeepAllFiles : 0));
  if (!merge) NewProgram(in);
  uint16_t block = ProgramFileBlock(in);
  m.SetWord(fv::CurrentFile, block);
  int first = ReadChar(in);
  if (first == kTokenisedMarker || first == kProtectedMarker) {
    if (merge) RaiseError(in, kBadFileMode);
    LoadTokenisedProgram(in, block, first == kProtectedMarker);
  } else if (first >= 0) {
    PushBackChar(in, static_cast<uint8_t>(first));
    LoadTextLines(in);
  }
  FinishProgramFile(in);
  return first >= 0;
}

void LoadProgramFile(Interp& in, uint16_t nameDescriptor, bool run, bool keepFiles) {
  bool loaded = ReadProgramFile(in, nameDescriptor, false, keepFiles);
  StartOrStop(in, run && loaded, keepFiles);
}

void RunProgramFile(Interp& in) {
  uint16_t name = EvaluateString(in);
  bool keep = ParseRunOption(in);
  LoadProgramFile(in, name, true, keep);
}

void StatementLoad(Interp& in) {
  uint16_t name = EvaluateString(in);
  bool run = ParseRunOption(in);
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  LoadProgramFile(in, name, run, run);
}

void StatementMerge(Interp& in) {
  ReadProgramFile(in, EvaluateString(in), true, false);
  ReturnToDirectMode(in, true);
}

void SaveProgramFile(Interp& in, uint16_t nameDescriptor, ProgramFileForm form) {
  const DataArea& m = in.mem;
  if (IsProgramProtected(in)) {
    if (form == ProgramFileForm::kAscii) RaiseError(in, kIllegalFunctionCall);
    form = ProgramFileForm::kProtected;
  }
  OpenProgramFile(in, nameDescriptor, kModeReplace);
  uint16_t block = ProgramFileBlock(in);
  uint16_t start = m.Word(fv::ProgramTextStart);
  if (form == ProgramFileForm::kAscii) {
    for (uint16_t record = start; LineLink(in, record) != 0; record = LineLink(in, record))
      WriteListedLine(in, record);
  } else {
    UnresolveLineReferences(in);
    m.SetByte(block + fcb::kBinary, 1);
    std::span<uint8_t> text = m.Span(start, Offset(m.Word(fv::VariablesStart), -start));
    if (form == ProgramFileForm::kProtected) {
      WriteChar(in, kProtectedMarker);
      std::vector<uint8_t> scrambled(text.begin(), text.end());
      ScrambleProgramText(scrambled);
      DiskBlockWrite(in, block, scrambled);
    } else {
      WriteChar(in, kTokenisedMarker);
      DiskBlockWrite(in, block, text);
    }
  }
  CloseFile(in, 0);
  EndIoStatement(in);
}

void StatementSave(Interp& in) {
  uint16_t name = EvaluateString(in);
  ProgramFileForm form = ProgramFileForm::kTokenised;
  if (CurrentChar(in) == ',') {
    uint8_t c = NextChar(in);
    if (c == 'A' || c == 'a') {
      form = ProgramFileForm::kAscii;
    } else if (c == 'P' || c == 'p') {
      form = ProgramFileForm::kProtected;
    } else {
      RaiseError(in, kSyntaxError);
    }
    NextChar(in);
  }
  if (!IsEndOfStatement(CurrentChar(in))) RaiseError(in, kSyntaxError);
  SaveProgramFile(in, name, form);
}

void StatementBsave(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t name = EvaluateString(in);
  ExpectChar(in, ',');
  uint16_t offset = EvaluateAddress(in);
  ExpectChar(in, ',');
  uint16_t length = EvaluateAddress(in);
  OpenProgramFile(in, name, kModeReplace);
  uint16_t block = ProgramFileBlock(in);
  m.SetByte(block + fcb::kBinary, 1);
  uint16_t segment = m.Word(fv::UserSegment);
  const uint8_t header[7] = {kMemoryImageMarker,
                             static_cast<uint8_t>(segment),
                             static_cast<uint8_t>(segment >> 8),
                             static_cast<uint8_t>(offset),
                             static_cast<uint8_t>(offset >> 8),
                             static_cast<uint8_t>(length),
                             static_cast<uint8_t>(length >> 8)};
  std::vector<uint8_t> image(header, header + sizeof header);
  uint32_t base = static_cast<uint32_t>(segment) << 4;
  for (uint32_t i = 0; i < length; ++i)
    image.push_back(in.machine.MachPeek((base + static_cast<uint16_t>(offset + i)) & 0xFFFFF));
  DiskBlockWrite(in, block, image);
  CloseFile(in, 0);
  EndIoStatement(in);
}

void StatementBload(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t name = EvaluateString(in);
  bool offsetGiven = false;
  uint16_t offset = 0;
  if (CurrentChar(in) == ',') {
    NextChar(in);
    offset = EvaluateAddress(in);
    offsetGiven = true;
  }
  OpenProgramFile(in, name, kModeInput);
  uint16_t block = ProgramFileBlock(in);
  m.SetByte(block + fcb::kBinary, 1);
  uint8_t header[7] = {};
  uint32_t got = DiskBlockRead(in, block, header);
  if (got < 1 || header[0] != kMemoryImageMarker) RaiseError(in, kBadFileMode);
  uint16_t segment = static_cast<uint16_t>(header[1] | header[2] << 8);
  if (offsetGiven) {
    segment = m.Word(fv::UserSegment);
  } else {
    offset = static_cast<uint16_t>(header[3] | header[4] << 8);
  }
  uint16_t length = got == sizeof header ? static_cast<uint16_t>(header[5] | header[6] << 8) : 0;
  std::vector<uint8_t> image(length);
  got = DiskBlockRead(in, block, image);
  uint32_t base = static_cast<uint32_t>(segment) << 4;
  // An image loaded into the interpreter's own memory is the program's business.
  if (segment == in.machine.MachGetDataSegment()) {
    in.exec.checkDataArea = false;
    ForgetDecodedStatements(in.exec);
  }
  for (uint32_t i = 0; i < got; ++i)
    in.machine.MachPoke((base + static_cast<uint16_t>(offset + i)) & 0xFFFFF, image[i]);
  CloseFile(in, 0);
  EndIoStatement(in);
}

}  // namespace okb

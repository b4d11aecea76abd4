// INPUT, LINE INPUT and READ, from the keyboard, from files and from DATA.
#include <cstring>

#include "base/control_variables.h"
#include "base/errors.h"
#include "base/fixed_variables.h"
#include "base/interp.h"
#include "console/console_on_error.h"
#include "console/console_statements.h"
#include "console/file_input.h"
#include "console/item_parser.h"
#include "console/line_editor.h"
#include "expr/expr_variables.h"
#include "expr/string_space.h"
#include "expr/variables.h"
#include "files/file_control_block.h"
#include "files/file_io.h"
#include "files/file_names.h"
#include "files/file_variables.h"
#include "number/accumulator.h"
#include "number/number_text.h"
#include "program/char_fetch.h"
#include "program/line_store.h"
#include "program/number_scan.h"
#include "program/text_scan.h"
#include "program/tokens.h"
#include "screen/console_output.h"
#include "screen/console_variables.h"

namespace okb {

namespace {

constexpr int kLongestItem = 255;

struct Prompt {
  bool stayOnLine = false;
  bool showQuery = true;
};

// `[;] ["prompt" {;|,}]`: writes the prompt literal; returns the flags it sets.
Prompt WritePrompt(Interp& in) {
  Prompt prompt;
  uint8_t c = CurrentChar(in);
  if (c == ';') {
    prompt.stayOnLine = true;
    c = NextChar(in);
  }
  if (c != '"') return prompt;
  const DataArea& m = in.mem;
  uint16_t at = static_cast<uint16_t>(in.textPointer + 1);
  for (; m[at] != '"' && m[at] != 0; ++at) ConsoleWriteChar(in, m[at]);
  in.textPointer = m[at] == '"' ? at : static_cast<uint16_t>(at - 1);
  c = NextChar(in);
  if (c == ';') {
    prompt.showQuery = true;
  } else if (c == ',') {
    prompt.showQuery = false;
  } else {
    RaiseError(in, kSyntaxError);
  }
  NextChar(in);
  return prompt;
}

// The keyboard line after the prompt; the break key stops the program.
void ReadKeyboardLine(Interp& in, bool stayOnLine) {
  if (!ReadInputLine(in, stayOnLine)) in.upward.breakProgram(in);
}

// Check pass of INPUT: every variable of the list has an item of its type and nothing is
// left over. Syntax errors of the list itself are raised.
bool LineMatchesList(Interp& in, uint16_t listStart) {
  uint16_t saved = in.textPointer;
  in.textPointer = listStart;
  uint16_t position = fv::LineInputBuffer;
  bool valid = true;
  for (bool first = true;; first = false) {
    uint8_t type = SkipVariableReference(in);
    if (!first) {
      if (in.mem[position] != ',') valid = false;
      ++position;
    }
    if (valid && !ParseItem(in, ItemSource::kKeyboardLine, &position, type, 0)) valid = false;
    uint8_t c = CurrentChar(in);
    if (c != ',') {
      if (!IsEndOfStatement(c)) RaiseError(in, kSyntaxError);
      break;
    }
    NextChar(in);
    if (valid && in.mem[position] == 0) valid = false;
  }
  if (in.mem[position] != 0) valid = false;
  in.textPointer = saved;
  return valid;
}

void AssignKeyboardItems(Interp& in) {
  uint16_t position = fv::LineInputBuffer;
  for (;;) {
    uint16_t address = LocateVariable(in);
    uint8_t type = in.mem[fv::LastVariableType];
    ParseItem(in, ItemSource::kKeyboardLine, &position, type, address);
    if (CurrentChar(in) != ',') return;
    NextChar(in);
    ++position;
  }
}

void InputFromKeyboard(Interp& in) {
  uint16_t statementStart = in.textPointer;
  for (;;) {
    in.textPointer = statementStart;
    Prompt prompt = WritePrompt(in);
    if (prompt.showQuery) ConsoleWriteText(in, "? ");
    uint16_t listStart = in.textPointer;
    ReadKeyboardLine(in, prompt.stayOnLine);
    if (LineMatchesList(in, listStart)) break;
    ConsoleWriteText(in, "?Redo from start");
    ConsoleNewLine(in);
  }
  AssignKeyboardItems(in);
}

// ---- files ----

bool CurrentIsDiskFile(Interp& in) {
  uint16_t block = in.mem.Word(fv::CurrentFile);
  return block != kConsoleFile && block != kPrinterFile &&
         in.mem[Offset(block, fcb::kDeviceCode)] == kDiskDevice;
}

// The characters of the current file as ReadChar gives them, taken straight from a disk file's
// buffer while it holds them; the block is brought up to date before every other ReadChar and
// at Finish, so that errors and the statements after see it as ReadChar would leave it.
class FileReader {
 public:
  explicit FileReader(Interp& in) : in_(in) { Take(); }

  int Next() {
    if (next_ != end_) [[likely]]
      return *next_++;
    Finish();
    int c = ReadChar(in_);
    Take();
    return c;
  }
  void PushBack(uint8_t c) {
    Finish();
    PushBackChar(in_, c);
    end_ = next_;
  }
  void Finish() {
    if (next_ != start_) TakeBufferedInput(in_, static_cast<uint16_t>(next_ - start_));
    start_ = next_;
  }
  // Copies the buffered characters from here on to `out` up to the first one that `ends` (or
  // `room` of them) and returns how many were copied.
  template <typename Ends>
  int CopyUntil(uint8_t* out, int room, Ends ends) {
    const uint8_t* first = next_;
    const uint8_t* last = end_ - next_ > room ? next_ + room : end_;
    while (next_ != last && !ends(*next_)) *out++ = *next_++;
    return static_cast<int>(next_ - first);
  }

 private:
  void Take() {
    std::span<const uint8_t> buffered = BufferedInput(in_);
    start_ = next_ = buffered.data();
    end_ = next_ + buffered.size();
  }

  Interp& in_;
  const uint8_t* start_ = nullptr;
  const uint8_t* next_ = nullptr;
  const uint8_t* end_ = nullptr;
};

// After a CR that ended an item: a disk file's LF after it is consumed.
void EndFileLine(Interp& in, FileReader& reader) {
  if (!CurrentIsDiskFile(in)) return;
  int next = reader.Next();
  if (next >= 0 && next != '\n') reader.PushBack(static_cast<uint8_t>(next));
}

// After a closing quote or a terminating blank: blanks, then a comma or CR ends the item.
void EndFileItem(Interp& in, FileReader& reader) {
  int c = reader.Next();
  while (c == ' ') c = reader.Next();
  if (c == '\r') {
    EndFileLine(in, reader);
  } else if (c >= 0 && c != ',') {
    reader.PushBack(static_cast<uint8_t>(c));
  }
}

enum class FileItem { kNumber, kString, kLine };

// The common shape of a number item wholly in a disk file's buffer: blanks, plain characters,
// then a comma, or blanks and a comma or a CR LF. Taken as ReadFileItem's loop takes it into
// LineInputBuffer; false, with nothing taken, for anything else.
bool TakeBufferedNumberItem(Interp& in, int* length) {
  // An end-of-file byte ends the plain characters and is no comma, blank, CR or LF.
  std::span<const uint8_t> buffered = BufferedBytes(in);
  const uint8_t* bytes = buffered.data();
  size_t size = buffered.size();
  size_t at = 0;
  while (at < size && bytes[at] == ' ') ++at;
  size_t start = at;
  while (at < size && bytes[at] > ' ' && bytes[at] != ',') ++at;
  size_t count = at - start;
  if (count == 0 || count >= kLongestItem) return false;
  while (at < size && bytes[at] == ' ') ++at;
  if (at < size && bytes[at] == ',') {
    ++at;
  } else if (at + 1 < size && bytes[at] == '\r' && bytes[at + 1] == '\n') {
    at += 2;
  } else {
    return false;
  }
  uint8_t* item = in.mem.At(fv::LineInputBuffer);
  std::memcpy(item, bytes + start, count);
  item[count] = 0;
  TakeBufferedInput(in, static_cast<uint16_t>(at));
  *length = static_cast<int>(count);
  return true;
}

// Reads one item of the current file into LineInputBuffer (NUL-ended); returns its length.
int ReadFileItem(Interp& in, FileItem kind) {
  const DataArea& m = in.mem;
  if (int length; kind == FileItem::kNumber && TakeBufferedNumberItem(in, &length)) return length;
  FileReader reader(in);
  int length = 0;
  auto append = [&](int c) { m[Offset(fv::LineInputBuffer, length++)] = static_cast<uint8_t>(c); };
  int c = reader.Next();
  if (kind != FileItem::kLine) {
    while (c == ' ') c = reader.Next();
  }
  if (c < 0) {
    reader.Finish();
    RaiseError(in, kInputPastEnd);
  }
  if (kind == FileItem::kString && c == '"') {
    for (c = reader.Next(); c >= 0 && c != '"' && length < kLongestItem; c = reader.Next()) {
      if (c != 0) append(c);
    }
    if (c == '"') EndFileItem(in, reader);
  } else {
    bool afterLineFeed = false;
    for (; c >= 0 && length < kLongestItem; c = reader.Next()) {
      if (c == 0) continue;
      if (c == '\n') {
        if (kind != FileItem::kString) append(c);
        afterLineFeed = true;
        continue;
      }
      if (c == '\r') {
        if (!afterLineFeed) {
          EndFileLine(in, reader);
          break;
        }
        if (kind == FileItem::kLine) append(c);
        afterLineFeed = false;
        continue;
      }
      afterLineFeed = false;
      if (kind != FileItem::kLine && c == ',') break;
      if (kind == FileItem::kNumber && c == ' ') {
        EndFileItem(in, reader);
        break;
      }
      append(c);
      // The plain characters after it are copied at once; the loop takes the one that stops.
      length += reader.CopyUntil(m.At(Offset(fv::LineInputBuffer, length)), kLongestItem - length,
                                 [kind](uint8_t next) {
                                   return next < ' ' || (next == ',' && kind != FileItem::kLine) ||
                                          (next == ' ' && kind == FileItem::kNumber);
                                 });
    }
    if (kind == FileItem::kString) {
      while (length > 0 && m[static_cast<uint16_t>(fv::LineInputBuffer + length - 1)] == ' ') {
        --length;
      }
    }
  }
  reader.Finish();
  m[Offset(fv::LineInputBuffer, length)] = 0;
  return length;
}

void AssignFileItem(Interp& in, uint16_t address, uint8_t type, FileItem kind) {
  int length = ReadFileItem(in, kind);
  if (type == kStringType) {
    MakeTemporaryString(in, in.mem.At(fv::LineInputBuffer), static_cast<uint8_t>(length));
    AssignFromAccumulator(in, address, type);
    return;
  }
  uint16_t saved = in.textPointer;
  in.textPointer = fv::LineInputBuffer;
  if (length == 0) {
    SetAccumulatorInteger(in, 0);
  } else if (type == kDoubleType) {
    ScanNumberDouble(in);
  } else {
    ScanNumber(in);
  }
  in.textPointer = saved;
  AssignFromAccumulator(in, address, type);
}

void InputFromFile(Interp& in) {
  SelectFileFromText(in, kModeInput);
  CurrentChar(in);
  for (;;) {
    uint16_t address = LocateVariable(in);
    InputFileItem(in, address, in.mem[fv::LastVariableType]);
    if (CurrentChar(in) != ',') return;
    NextChar(in);
  }
}

// ---- READ ----

// Moves the DATA pointer to the next item: returns the address of its first character and
// keeps the DATA line's number in fv::CurrentDataLine.
uint16_t FindDataItem(Interp& in, uint16_t pointer) {
  const DataArea& m = in.mem;
  if (m[pointer] == ',') return static_cast<uint16_t>(pointer + 1);
  for (;;) {
    uint16_t statement;
    if (m[pointer] == ':') {
      statement = static_cast<uint16_t>(pointer + 1);
    } else {
      uint16_t record = static_cast<uint16_t>(pointer + 1);
      if (m.Word(record) == 0) RaiseError(in, kOutOfData);
      m.SetWord(fv::CurrentDataLine, m.Word(Offset(record, 2)));
      statement = static_cast<uint16_t>(record + kLineRecordHeaderSize);
    }
    statement = SkipBlanks(m, statement);
    if (m[statement] == token::kData) return static_cast<uint16_t>(statement + 1);
    pointer = StatementEndFrom(m, statement);
  }
}

[[noreturn]] void DataSyntaxError(Interp& in) {
  in.mem.SetWord(fv::CurrentLineNumber, in.mem.Word(fv::CurrentDataLine));
  RaiseError(in, kSyntaxError);
}

}  // namespace

void InputFileItem(Interp& in, uint16_t address, uint8_t type) {
  AssignFileItem(in, address, type, type == kStringType ? FileItem::kString : FileItem::kNumber);
}

void StatementInput(Interp& in) {
  RunConsoleStatement(in, [&] {
    if (CurrentChar(in) == '#') {
      InputFromFile(in);
    } else {
      InputFromKeyboard(in);
    }
    EndIoStatement(in);
  });
}

void StatementLineInput(Interp& in) {
  RunConsoleStatement(in, [&] {
    if (CurrentChar(in) == '#') {
      SelectFileFromText(in, kModeInput);
      CurrentChar(in);
      uint16_t address = LocateVariable(in);
      if (in.mem[fv::LastVariableType] != kStringType) RaiseError(in, kTypeMismatch);
      AssignFileItem(in, address, kStringType, FileItem::kLine);
    } else {
      Prompt prompt = WritePrompt(in);
      uint16_t address = LocateVariable(in);
      if (in.mem[fv::LastVariableType] != kStringType) RaiseError(in, kTypeMismatch);
      ReadKeyboardLine(in, prompt.stayOnLine);
      int length = 0;
      while (in.mem[Offset(fv::LineInputBuffer, length)] != 0) ++length;
      MakeTemporaryString(in, in.mem.At(fv::LineInputBuffer), static_cast<uint8_t>(length));
      AssignFromAccumulator(in, address, kStringType);
    }
    EndIoStatement(in);
  });
}

void StatementLine(Interp& in) {
  if (CurrentChar(in) != token::kInput) RaiseError(in, kIllegalFunctionCall);
  NextChar(in);
  StatementLineInput(in);
}

void StatementRead(Interp& in) {
  const DataArea& m = in.mem;
  uint16_t pointer = m.Word(fv::DataPointer);
  uint16_t statementLine = m.Word(fv::CurrentLineNumber);
  for (;;) {
    uint16_t address = LocateVariable(in);
    uint8_t type = m[fv::LastVariableType];
    uint16_t position = FindDataItem(in, pointer);
    if (!ParseItem(in, ItemSource::kData, &position, type, address)) DataSyntaxError(in);
    pointer = position;
    if (CurrentChar(in) != ',') break;
    NextChar(in);
  }
  m.SetWord(fv::CurrentLineNumber, statementLine);
  m.SetWord(fv::DataPointer, pointer);
}

}  // namespace okb

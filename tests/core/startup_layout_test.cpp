/*
 * Starts an interpreter for each command tail and checks where the memory boundaries end up.
 * PrepareInterpreter reads the options and writes the boundaries into fixed variables, from which
 * the tests take them. From low to high addresses come the file blocks, the program text, the
 * string space and a 512-byte stack that ends at the top of memory. Bad options must end the start
 * with InterpreterExit.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/fixed_variables.h"
#include "base/interp.h"
#include "core/memory_layout.h"
#include "core/startup.h"
#include "host/posix_dos_services.h"
#include "host/headless_front_end.h"
#include "machine/machine.h"

namespace okb {
namespace {

struct Layout {
  uint16_t programTextStart, fileBlockSize, fileBlockCount, stackFloor, stackTop, stringSpaceTop,
      memoryTop;
};

// Owns a whole interpreter. The machine and the DOS services are declared before in_ because it is
// constructed from them, and they are destroyed after it.
class StartedInterpreter {
 public:
  explicit StartedInterpreter(const std::string& tail)
      : machine_(std::make_unique<HeadlessFrontEnd>()), in_(machine_, dos_) {
    PrepareInterpreter(in_, tail);
  }
  Interp& in() { return in_; }
  uint16_t Word(uint16_t variable) { return in_.mem.Word(variable); }
  Layout TakeLayout() {
    return {Word(fv::ProgramTextStart), Word(fv::FileBlockSize), in_.mem.Byte(fv::FileBlockCount),
            Word(fv::StackFloor),       Word(fv::StackTop),      Word(fv::StringSpaceTop),
            Word(fv::MemoryTop)};
  }
  unsigned FreeBytes() {
    // With the defaults this is FDFC - 1010 - 2, or 65020 - 4112 - 2 = 60906. The cast keeps the
    // result to 16 bits, since the subtraction itself is done in int.
    return static_cast<uint16_t>(Word(fv::StringSpaceTop) - Word(fv::ProgramTextStart) - 2);
  }

 private:
  Machine machine_;
  PosixDosServices dos_;
  Interp in_;
};

TEST(StartupLayout, DefaultsGiveTheClassicFigures) {
  StartedInterpreter started("");
  Layout layout = started.TakeLayout();
  // Four file blocks of 316 bytes above 0B20: 2848 + 1264 = 4112, which is 1010 in hex.
  EXPECT_EQ(layout.programTextStart, 0x1010);
  EXPECT_EQ(layout.fileBlockSize, 316);
  EXPECT_EQ(layout.fileBlockCount, 4);
  EXPECT_EQ(layout.memoryTop, 0xFFFE);
  EXPECT_EQ(layout.stackTop, 0xFFFE);
  EXPECT_EQ(layout.stackFloor, 0xFDFE);
  EXPECT_EQ(layout.stringSpaceTop, 0xFDFC);
  EXPECT_EQ(started.FreeBytes(), 60906u);
  EXPECT_EQ(started.Word(fv::CurrentLineNumber), 0xFFFF);
  EXPECT_EQ(started.in().stackPointer, 0xFFFC);  // the control stack's bottom marker
}

TEST(StartupLayout, OptionsMoveTheBoundaries) {
  // A file block is 188 bytes plus the record size, so 512 gives 700 and the default 316 means a
  // record of 128. The block count is one more than the number after -f and is kept in a byte: 255
  // becomes 0, and 300 becomes 301 - 256 = 45. With -i the count stays 4 but no room is set aside.
  // The second number of -m counts units of 16 bytes, so &H800 gives 8000.
  struct Case {
    const char* tail;
    uint16_t programTextStart, fileBlockSize, fileBlockCount, memoryTop;
  } cases[] = {
      {" -s:512", 0x0B20 + 4 * 700, 700, 4, 0xFFFE},
      {" -s:0", 0x0B20 + 4 * 188, 188, 4, 0xFFFE},
      {" -i", 0x0B20, 316, 4, 0xFFFE},
      {" -f:255", 0x0B20, 316, 0, 0xFFFE},
      {" -f:300", 0x0B20 + 45 * 316, 316, 45, 0xFFFE},
      {" -m:&HF000", 0x1010, 316, 4, 0xF000},
      {" -M:61440 -F:3", 0x1010, 316, 4, 0xF000},
      {" -m:,&H800", 0x1010, 316, 4, 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    StartedInterpreter started(c.tail);
    Layout layout = started.TakeLayout();
    EXPECT_EQ(layout.programTextStart, c.programTextStart);
    EXPECT_EQ(layout.fileBlockSize, c.fileBlockSize);
    EXPECT_EQ(layout.fileBlockCount, c.fileBlockCount);
    EXPECT_EQ(layout.memoryTop, c.memoryTop);
    EXPECT_EQ(layout.stackTop, c.memoryTop);
    EXPECT_EQ(layout.stackTop - layout.stackFloor, 512);
    EXPECT_EQ(layout.stringSpaceTop, layout.stackFloor - 2);
  }
}

TEST(StartupLayout, ProgramNameAndOptionsAreSplit) {
  StartedInterpreter started(" games/my-game.bas -f:5 -d");
  const DataArea& m = started.in().mem;
  uint16_t name = started.Word(fv::CommandLineProgramName);
  // The stored name gets a quote in front and ends in a 0 byte. The hyphen inside it must not be
  // taken for the start of an option.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(m.At(name))), "\"games/my-game.bas");
  EXPECT_EQ(m.Byte(fv::FileBlockCount), 6);
  EXPECT_EQ(m.Byte(fv::DoublePrecisionFunctionsFlag), 0xFF);
}

TEST(StartupLayout, BadOptionsEndTheInterpreter) {
  for (const char* tail : {" -q", " -f:5x", " -s:", " -m:&HFFFFF", " -m:,&H9100"}) {
    SCOPED_TRACE(tail);
    // The constructor does the start-up, so the object is built inside the macro to let its
    // exception be caught.
    EXPECT_THROW(StartedInterpreter started(tail), InterpreterExit);
  }
}

TEST(StartupLayout, ALongCommandTailLeavesTheFixedVariablesAlone) {
  std::string tail;
  while (tail.size() + 3 <= fv::kLongestCommandTail) tail += " -d";
  // The loop above stops within two bytes of the longest tail, so a buffer that was too short
  // would spill into its neighbours.
  StartedInterpreter started(tail);
  // The same figure as with an empty tail: the length of the tail takes nothing from program
  // space.
  EXPECT_EQ(started.FreeBytes(), 60906u);
  EXPECT_EQ(started.in().mem.Byte(fv::DoublePrecisionFunctionsFlag), 0xFF);
}

TEST(StartupLayout, OptionNumbersFollowTheConstantRules) {
  struct Case {
    const char* tail;
    uint16_t recordSize;
  } cases[] = {{" -s:&H10", 16}, {" -s:&O20", 16}, {" -s:&20", 16}, {" -s:&o 2 0", 16}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tail);
    StartedInterpreter started(c.tail);
    EXPECT_EQ(started.Word(fv::RecordSizeOption), c.recordSize);
  }
  // Hex digits are read without skipping blanks, and a fifth digit overflows.
  for (const char* tail : {" -s:&H 10", " -m:&HF000 prog.bas", " -m:&H0F000", " -s:&O18"}) {
    // In &H0F000 the leading zero counts as a digit, so it overflows although the value would fit
    // a word. &O18 fails at the 8, which is no octal digit.
    SCOPED_TRACE(tail);
    EXPECT_THROW(StartedInterpreter started(tail), InterpreterExit);
  }
}

}  // namespace
}  // namespace okb

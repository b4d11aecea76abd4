/*
 * Exercises entering, replacing and deleting numbered lines through the same two steps as direct
 * mode: CrunchLine turns the text into tokens and StoreProgramLine puts the record in place. The
 * results are read straight from interpreter memory, either by following the links or as the raw
 * program bytes. The fixture lays out the data area and clears the program first, because the
 * stored lines and the variable pointers behind them depend on that layout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/errors.h"
#include "base/fixed_variables.h"
#include "core/memory_layout.h"
#include "program/line_store.h"
#include "program/program_variables.h"
#include "program/tokenizer.h"
#include "program_test_support.h"

namespace okb {
namespace {

class LineEntryTest : public testing::ProgramTest {
 protected:
  LineEntryTest() {
    LayOutDataArea(in_, 0xF000);
    NewProgram(in_);
  }

  // Enters `text` as line `number`, as direct mode does with a typed numbered line.
  void Enter(uint16_t number, const std::string& text) {
    PutSource(text);
    StoreProgramLine(in_, number, CrunchLine(in_, testing::kSourceLine));
  }

  // Gives 0 for success or the BASIC error number, so a test can go on to inspect the program
  // after a failure.
  int EnterError(uint16_t number, const std::string& text) {
    try {
      Enter(number, text);
    } catch (const BasicError& e) {
      return e.number;
    }
    return 0;
  }

  uint16_t TextStart() { return in_.mem.Word(fv::ProgramTextStart); }

  // The program as the lines' numbers, following the links.
  std::vector<uint16_t> Numbers() {
    std::vector<uint16_t> numbers;
    // A zero link marks the end of the program, and the record it sits in has no line number.
    for (uint16_t r = TextStart(); LineLink(in_, r) != 0; r = LineLink(in_, r)) {
      numbers.push_back(LineNumberOf(in_, r));
    }
    return numbers;
  }

  std::vector<uint8_t> ProgramBytes() {
    // Variables start right after the end link, so the copy includes the two zero bytes of that
    // link.
    uint16_t end = in_.mem.Word(fv::VariablesStart);
    return std::vector<uint8_t>(in_.mem.At(TextStart()), in_.mem.At(end));
  }
};

TEST_F(LineEntryTest, StoresTheRecordWithItsLinkAndNumber) {
  Enter(10, "PRINT 5");
  uint16_t start = TextStart();
  // Two link bytes, two number bytes, three bytes of text and the ending zero make 8. The digit 5
  // is stored as the single byte 16h.
  uint16_t next = static_cast<uint16_t>(start + 8);
  std::vector<uint8_t> expected = {static_cast<uint8_t>(next),
                                   static_cast<uint8_t>(next >> 8),
                                   0x0A,
                                   0x00,
                                   0x91,
                                   ' ',
                                   0x16,
                                   0x00,
                                   0x00,
                                   0x00};
  EXPECT_EQ(ProgramBytes(), expected);
  EXPECT_EQ(in_.mem[static_cast<uint16_t>(start - 1)], 0);
  EXPECT_EQ(in_.mem.Word(fv::CurrentEditLine), 10);
}

TEST_F(LineEntryTest, InsertsInOrderReplacesAndDeletes) {
  Enter(20, "B=2");
  Enter(10, "A=1");
  Enter(30, "C=3");
  Enter(15, "X=1");
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10, 15, 20, 30}));
  Enter(20, "PRINT \"a much longer line than before\"");
  // An empty text deletes the line, as typing a bare number does.
  Enter(15, "");
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10, 20, 30}));
  std::vector<uint8_t> afterEdits = ProgramBytes();

  NewProgram(in_);
  Enter(10, "A=1");
  Enter(20, "PRINT \"a much longer line than before\"");
  Enter(30, "C=3");
  // A program reached through edits must equal, byte for byte, one typed in order; a stale link or
  // leftover bytes from the replaced line would show here.
  EXPECT_EQ(ProgramBytes(), afterEdits);
  EXPECT_EQ(in_.mem.Word(fv::ArraysStart), in_.mem.Word(fv::VariablesStart));
}

TEST_F(LineEntryTest, DeletingAMissingLineIsAnError) {
  Enter(10, "A=1");
  EXPECT_EQ(EnterError(20, ""), kUndefinedLineNumber);
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10}));
}

TEST_F(LineEntryTest, AutoModeNeitherDeletesNorReports) {
  Enter(10, "A=1");
  in_.mem.SetWord(fv::AutoIncrement, 10);
  in_.mem.SetByte(fv::AutoModeActive, '*');
  EXPECT_EQ(EnterError(10, ""), 0);
  EXPECT_EQ(EnterError(20, ""), 0);
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10}));
  // The next number comes from the line just entered, 20 plus 10, even though nothing was stored.
  EXPECT_EQ(in_.mem.Word(fv::AutoNextLine), 30);
  // 65525 plus 10 passes the largest line number 65529, so storing this line switches the mode
  // off.
  Enter(65525, "B=2");
  EXPECT_EQ(in_.mem[fv::AutoModeActive], 0);
  // The last number AUTO offers ends it, and Enter on that existing line still keeps it.
  in_.mem.SetByte(fv::AutoModeActive, '*');
  EXPECT_EQ(EnterError(65525, ""), 0);
  EXPECT_EQ(in_.mem[fv::AutoModeActive], 0);
  EXPECT_EQ(Numbers(), (std::vector<uint16_t>{10, 65525}));
}

TEST_F(LineEntryTest, EveryEditClearsTheVariables) {
  Enter(10, "A=1");
  uint16_t variables = in_.mem.Word(fv::VariablesStart);
  in_.mem.SetWord(fv::ArraysStart, variables + 7);
  in_.mem.SetWord(fv::ArraysEnd, variables + 20);
  // Fakes variables, arrays and 30 bytes of strings by moving the pointers alone. The edit must
  // pull them all back, since the program text grows into the place where variables were.
  in_.mem.SetWord(fv::StringSpaceBottom, in_.mem.Word(fv::StringSpaceTop) - 30);
  Enter(20, "B=2");
  uint16_t end = in_.mem.Word(fv::VariablesStart);
  EXPECT_EQ(in_.mem.Word(fv::ArraysStart), end);
  EXPECT_EQ(in_.mem.Word(fv::ArraysEnd), end);
  EXPECT_EQ(in_.mem.Word(fv::StringSpaceBottom), in_.mem.Word(fv::StringSpaceTop) + 1);
}

TEST_F(LineEntryTest, EditsTurnLinePointersBackFirst) {
  Enter(10, "GOTO 20");
  Enter(20, "END");
  uint16_t start = TextStart();
  uint16_t line20 = LineLink(in_, start);
  in_.mem.SetByte(start + 6, 0x0D);
  in_.mem.SetWord(start + 7, static_cast<uint16_t>(line20 - 1));
  in_.mem.SetByte(fv::LinePointersInText, 0x0D);
  Enter(5, "REM");
  EXPECT_EQ(in_.mem[fv::LinePointersInText], 0);
  uint16_t line10 = LineLink(in_, TextStart());
  EXPECT_EQ(in_.mem[line10 + 6], 0x0E);
  EXPECT_EQ(in_.mem.Word(line10 + 7), 20);
}

TEST_F(LineEntryTest, ALineThatDoesNotFitIsOutOfMemoryAndTheOldLineIsGone) {
  Enter(10, "A=1");
  Enter(20, "B=2");
  std::string longLine(250, 'X');
  int error = 0;
  // Fills memory with lines of 250 characters until one no longer fits.
  for (uint16_t n = 100; n < 600 && error == 0; ++n) error = EnterError(n, longLine);
  EXPECT_EQ(error, kOutOfMemory);
  std::vector<uint16_t> numbers = Numbers();
  uint16_t last = numbers.back();
  EXPECT_EQ(EnterError(20, longLine + longLine.substr(0, 60)), kOutOfMemory);
  numbers = Numbers();
  EXPECT_EQ(numbers[0], 10);
  EXPECT_NE(numbers[1], 20);
  EXPECT_EQ(numbers.back(), last);
  // The chain is intact after the failure.
  uint16_t r = TextStart();
  // Following as many links as there are lines must end exactly on the end link, with the
  // variables right behind it.
  for (size_t i = 0; i < numbers.size(); ++i) r = LineLink(in_, r);
  EXPECT_EQ(in_.mem.Word(r), 0);
  EXPECT_EQ(static_cast<uint16_t>(r + 2), in_.mem.Word(fv::VariablesStart));
}

}  // namespace
}  // namespace okb

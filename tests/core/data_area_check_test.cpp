/*
 * Damages one part of a sound interpreter memory at a time and expects CheckDataArea to answer
 * with a message naming that part; an empty string means that nothing is wrong. The fixture runs a
 * small program to fill the variable, array, string and stack areas. A table of damaging functions
 * then drives one parameterized test, and each case starts from a fresh fixture. Another test
 * covers the automatic check in the statement loop and the flag that switches it.
 */
#include "core/data_area_check.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "base/fixed_variables.h"
#include "exec_test_support.h"
#include "expr/expr_variables.h"
#include "expr/variable_records.h"

namespace okb {
namespace {

// A program with lines, a string variable, a string array and a GOSUB frame on the stack,
// stopped inside the subroutine: every invariant has something to check.
class DataAreaCheckTest : public ExecTest {
 public:
  void SetUp() override {
    Load(
        "10 A$ = \"AB\" + \"C\": DIM B$(2): B$(1) = A$ + \"D\"\n"
        "20 GOSUB 40\n"
        "30 END\n"
        "40 STOP");
    // STOP inside the subroutine keeps the GOSUB frame on the stack; running on to RETURN would
    // remove it.
    Enter("RUN");
  }

  // The value field of the first simple variable (A$) and the first element of B$.
  uint16_t StringVariable() { return VariableRecordValue(in_.mem, Word(fv::VariablesStart)); }
  uint16_t ArrayElement(int index) {
    // A string descriptor takes three bytes, a length byte and then the address word, so B$(1)
    // lies 3 bytes after B$(0).
    return Offset(ArrayRecordElements(in_.mem, Word(fv::ArraysStart)), 3 * index);
  }
  // An address inside the interpreter's stack, where no string may live.
  uint16_t InTheStack() { return Offset(Word(fv::StackTop), -4); }
};

TEST_F(DataAreaCheckTest, AHealthyDataAreaPasses) {
  EXPECT_EQ(CheckDataArea(in_), "");
  EXPECT_EQ(FrameWord(0) >> 8, 0x8D) << "the GOSUB frame is on the stack";
}

TEST_F(DataAreaCheckTest, DebugBuildsCheckAfterEveryStatementUntilAPokeIntoTheDataArea) {
#ifdef NDEBUG
  // GTEST_SKIP returns from the test, so in a release build nothing below it runs.
  GTEST_SKIP() << "the statement loop checks only in debug builds";
#endif
  in_.exec.checkDataArea = true;
  // The POKE goes to segment B800 and not to the interpreter's own data, and the closing DEF SEG
  // selects the data segment again.
  EXPECT_NO_THROW(Enter("X = 1: DEF SEG = &HB800: POKE 0, 65: DEF SEG"));
  EXPECT_TRUE(in_.exec.checkDataArea) << "a POKE elsewhere leaves the checks on";
  // Overwrites the 0 that closes the control stack with what looks like a GOSUB marker, so the
  // check after the next statement has to throw.
  in_.mem.SetWord(Offset(Word(fv::StackTop), -2), 0x8D00);
  EXPECT_THROW(Enter("X = 2"), DataAreaBroken);
  // The marker must be back before the next line is entered, or that line would throw too.
  in_.mem.SetWord(Offset(Word(fv::StackTop), -2), 0);
  // The byte gets the value it already has, so it is the POKE itself and not a changed byte that
  // turns the checks off.
  Enter("DEF SEG: POKE 6, PEEK(6)");
  EXPECT_FALSE(in_.exec.checkDataArea);
}

// One way to damage the data area. The text in expected need only occur somewhere in the message,
// so addresses and other details may vary.
struct BrokenInvariant {
  const char* name;
  std::function<void(DataAreaCheckTest&)> breakIt;
  const char* expected;
};

const BrokenInvariant kBrokenInvariants[] = {
    {"arrays above their end",
     [](DataAreaCheckTest& t) {
       // The message names the lower boundary of the pair that is out of order: here ArraysStart
       // lies 2 above ArraysEnd, and in the next row ArraysEnd lies 1 above StringSpaceBottom.
       t.in_.mem.SetWord(fv::ArraysStart, Offset(t.Word(fv::ArraysEnd), 2));
     },
     "boundary words out of order: ArraysStart"},
    {"string space below the arrays",
     [](DataAreaCheckTest& t) {
       t.in_.mem.SetWord(fv::StringSpaceBottom, Offset(t.Word(fv::ArraysEnd), -1));
     },
     "boundary words out of order: ArraysEnd"},
    {"stack pointer below its floor",
     [](DataAreaCheckTest& t) { t.in_.stackPointer = Offset(t.Word(fv::StackFloor), -2); },
     "boundary words out of order: StackFloor"},
    {"temporary stack pointer between slots",
     [](DataAreaCheckTest& t) {
       // Descriptors are three bytes long, so the pointer may only stand a multiple of 3 above the
       // start of their stack.
       t.in_.mem.SetWord(fv::TempStringStackPointer, fv::TempDescriptorStack + 1);
     },
     "temporary string descriptors"},
    {"temporary pointing into the stack",
     [](DataAreaCheckTest& t) {
       // Builds a temporary of length 2 whose text lies in the stack, then moves the pointer up
       // one slot so that the descriptor counts as in use.
       t.in_.mem.SetByte(fv::TempDescriptorStack, 2);
       t.in_.mem.SetWord(fv::TempDescriptorStack + 1, t.InTheStack());
       t.in_.mem.SetWord(fv::TempStringStackPointer, fv::TempDescriptorStack + 3);
     },
     "string descriptor of a temporary"},
    {"variable pointing into the stack",
     [](DataAreaCheckTest& t) { t.in_.mem.SetWord(Offset(t.StringVariable(), 1), t.InTheStack()); },
     "string descriptor of a variable"},
    {"array element pointing into the stack",
     [](DataAreaCheckTest& t) { t.in_.mem.SetWord(Offset(t.ArrayElement(1), 1), t.InTheStack()); },
     "string descriptor of an array element"},
    {"variable record of no type",
     [](DataAreaCheckTest& t) { t.in_.mem.SetByte(t.Word(fv::VariablesStart), 5); },
     "variable table"},
    {"frame of no kind",
     [](DataAreaCheckTest& t) { t.in_.mem.SetWord(t.in_.stackPointer, 0x4100); },
     "control stack: the word 4100"},
    {"bottom marker lost",
     [](DataAreaCheckTest& t) { t.in_.mem.SetWord(Offset(t.Word(fv::StackTop), -2), 0x8D00); },
     "do not end in the bottom marker"},
    {"line link pointing backwards",
     [](DataAreaCheckTest& t) {
       // The link points at its own line, so a walk that just followed links would never end.
       t.in_.mem.SetWord(t.Word(fv::ProgramTextStart), t.Word(fv::ProgramTextStart));
     },
     "program text: the line at"},
    {"line numbers out of order",
     [](DataAreaCheckTest& t) { t.in_.mem.SetWord(Offset(t.Word(fv::ProgramTextStart), 2), 35); },
     "follows line 35"},
    {"end link away from the variables",
     [](DataAreaCheckTest& t) {
       // Both words move by 2, so the boundaries stay in order and the variable table keeps its
       // length; only the program's end no longer meets the variables.
       t.in_.mem.SetWord(fv::VariablesStart, Offset(t.Word(fv::VariablesStart), 2));
       t.in_.mem.SetWord(fv::ArraysStart, Offset(t.Word(fv::ArraysStart), 2));
     },
     "end link"},
};

class BrokenInvariantTest : public DataAreaCheckTest,
                            public ::testing::WithParamInterface<BrokenInvariant> {};

TEST_P(BrokenInvariantTest, TheCheckNamesIt) {
  // The data area must be sound first, or the later message could come from something other than
  // the damage done here.
  ASSERT_EQ(CheckDataArea(in_), "");
  GetParam().breakIt(*this);
  std::string fault = CheckDataArea(in_);
  EXPECT_NE(fault.find(GetParam().expected), std::string::npos) << "got: " << fault;
}

INSTANTIATE_TEST_SUITE_P(Invariants, BrokenInvariantTest, ::testing::ValuesIn(kBrokenInvariants),
                         [](const auto& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) {
                             // Googletest does not accept blanks in test names, so "frame of no
                             // kind" becomes "frameofnokind"; the names must still differ once
                             // stripped. The cast is needed because isalnum is undefined for
                             // negative char values.
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace okb

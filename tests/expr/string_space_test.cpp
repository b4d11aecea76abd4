#include "expr/string_space.h"

#include <map>
#include <random>
#include <vector>

#include "expr/string_roots.h"
#include "expr_test_support.h"

namespace okb::expr_test {
namespace {

class StringSpaceTest : public ExprTest {
 protected:
  uint16_t Bottom() { return Word(fv::StringSpaceBottom); }
  uint16_t DescriptorOf(const std::string& variable) {
    return static_cast<uint16_t>(std::stoi(Eval("VARPTR(" + variable + ")")));
  }
};

TEST_F(StringSpaceTest, ProgramLiteralsStayInTheProgramText) {
  ASSERT_EQ(RunProgramLine("A$=\"HELLO\": B$=A$"), 0);
  uint16_t a = Word(DescriptorOf("A$") + 1);
  EXPECT_GT(a, Word(fv::ProgramTextStart));
  EXPECT_LT(a, Word(fv::VariablesStart));
  EXPECT_EQ(in_.mem.Byte(a - 1), '"');
  // B$ = A$ with A$ in the program text refers to the same characters; no string space used.
  EXPECT_EQ(Word(DescriptorOf("B$") + 1), a);
  EXPECT_EQ(Bottom(), Word(fv::StringSpaceTop) + 1);
}

TEST_F(StringSpaceTest, DirectModeLiteralsAreCopied) {
  uint16_t bottom = Bottom();
  ASSERT_EQ(Run("A$=\"HELLO\""), 0);
  EXPECT_EQ(Bottom(), bottom - 5);
  EXPECT_EQ(Word(DescriptorOf("A$") + 1), Bottom());
  EXPECT_EQ(Eval("A$"), "HELLO");
}

TEST_F(StringSpaceTest, AssignmentCopiesVariablesAndTakesOverTemporaries) {
  ASSERT_EQ(Run("B$=\"ABC\""), 0);
  uint16_t bottom = Bottom();
  ASSERT_EQ(Run("A$=B$"), 0);
  EXPECT_EQ(Bottom(), bottom - 3);
  EXPECT_NE(Word(DescriptorOf("A$") + 1), Word(DescriptorOf("B$") + 1));
  ASSERT_EQ(Run("C$=B$+\"\""), 0);
  EXPECT_EQ(Bottom(), bottom - 6);
  EXPECT_EQ(Word(DescriptorOf("C$") + 1), Bottom());
  EXPECT_EQ(LiveTemporaries(), 0);
}

TEST_F(StringSpaceTest, ReleasingTheNewestTemporaryFreesItsBytes) {
  uint16_t bottom = Bottom();
  EXPECT_EQ(Eval("LEN(SPACE$(100))"), " 100");
  EXPECT_EQ(Bottom(), bottom);
  EXPECT_EQ(Eval("LEN(\"AB\" + SPACE$(100))"), " 102");
  // The concatenation's operands stay as garbage below its result is given back.
  EXPECT_EQ(Bottom(), bottom - 100);
  EXPECT_EQ(LiveTemporaries(), 0);
}

TEST_F(StringSpaceTest, GrowingAStringStopsWithStringTooLong) {
  int error = 0, length = 0;
  for (int i = 1; i <= 1000 && error == 0; ++i) {
    error = Run("A$=A$+\"X\"");
    if (error == 0) length = i;
  }
  EXPECT_EQ(error, kStringTooLong);
  EXPECT_EQ(length, 255);
}

TEST_F(StringSpaceTest, FreFigures) {
  uint16_t empty = FreeBytes();
  EXPECT_EQ(Eval("FRE(0)"), " " + std::to_string(empty));
  EXPECT_EQ(Eval("FRE(\"\")"), " " + std::to_string(empty));
  for (int i = 0; i < 20; ++i) ASSERT_EQ(Run("A$=STRING$(50,65+I)"), 0);
  uint16_t fre0 = static_cast<uint16_t>(std::stoi(Eval("FRE(0)")));
  uint16_t freString = static_cast<uint16_t>(std::stoi(Eval("FRE(\"\")")));
  EXPECT_GE(freString, fre0);
  // Only A$'s 50 characters (and its record) survive the collection.
  EXPECT_EQ(freString, empty - 50 - 7);
  EXPECT_EQ(Eval("A$"), std::string(50, 'A'));
}

TEST_F(StringSpaceTest, FreAbove32767IsPositive) {
  EXPECT_GT(std::stoi(Eval("FRE(0)")), 32767);
}

TEST_F(StringSpaceTest, OutOfStringSpaceKeepsTheBottom) {
  SetStringSpaceTop(Word(fv::ArraysEnd) + 300);
  ASSERT_EQ(Run("A$=SPACE$(200)"), 0);
  uint16_t bottom = Bottom();
  EXPECT_EQ(Run("B$=SPACE$(150)"), kOutOfStringSpace);
  // The collection ran; A$ is still there and the bottom did not move below it.
  EXPECT_EQ(Bottom(), bottom);
  EXPECT_EQ(Eval("LEN(A$)"), " 200");
  EXPECT_EQ(Run("B$=SPACE$(70)"), 0);
}

TEST_F(StringSpaceTest, CollectionDuringLeftReadsTheMovedSource) {
  SetStringSpaceTop(Word(fv::ArraysEnd) + 120);
  ASSERT_EQ(Run("G$=SPACE$(60): A$=\"ABCDEFGHIJ\"+\"\": G$=\"\""), 0);
  // 60 bytes of garbage lie above A$; LEFT$ needs room only a collection makes.
  ASSERT_EQ(Run("H$=SPACE$(40)"), 0);
  EXPECT_EQ(Eval("LEFT$(A$,8)"), "ABCDEFGH");
  EXPECT_EQ(Eval("A$"), "ABCDEFGHIJ");
  EXPECT_EQ(Eval("LEN(H$)"), " 40");
}

TEST_F(StringSpaceTest, ParameterRecordsShadowVariablesAndAreCollectorRoots) {
  ASSERT_EQ(Run("X$=\"GLOBAL\": G$=SPACE$(30): P$=\"PARAM\"+\"\": G$=\"\""), 0);
  // Move P$'s string into a parameter record for X$ and forget P$.
  const DataArea& m = in_.mem;
  uint16_t p = DescriptorOf("P$");
  const uint8_t record[] = {3, 'X', 0, 0, m.Byte(p), m.Byte(p + 1), m.Byte(p + 2)};
  std::memcpy(m.At(fv::ParameterBlock + 4), record, sizeof record);
  m.SetWord(fv::ParameterBlock + 2, sizeof record);
  m.Fill(p, 0, 3);
  m.SetByte(fv::InFunction, 1);
  EXPECT_EQ(Eval("X$"), "PARAM");
  CollectGarbage(in_);
  // The 30 blanks were garbage: "GLOBAL" stays at the top, "PARAM" moves up below it.
  EXPECT_EQ(m.Word(fv::ParameterBlock + 4 + 5), Word(fv::StringSpaceTop) - 10);
  EXPECT_EQ(Eval("X$"), "PARAM");
  m.SetByte(fv::InFunction, 0);
  EXPECT_EQ(Eval("X$"), "GLOBAL");
  EXPECT_EQ(Bottom(), Word(fv::StringSpaceTop) + 1 - 11);
}

TEST_F(StringSpaceTest, ParameterChainPokedIntoACircleIsWalkedOnce) {
  const DataArea& m = in_.mem;
  auto copy = static_cast<uint16_t>(Word(fv::StackTop) - 64);
  m.SetWord(fv::ParameterBlock, copy);
  m.SetWord(fv::ParameterBlock + 2, 0);
  m.SetWord(copy + 2, 0);
  const std::vector<uint16_t> chain = {fv::ParameterBuildArea, fv::ParameterBlock, copy};
  // A copy linked back to the active block, to itself, and into the records before it.
  for (uint16_t link : {uint16_t{fv::ParameterBlock}, copy, uint16_t(fv::ParameterBlock + 2)}) {
    m.SetWord(copy, link);
    std::vector<uint16_t> walked;
    ForEachParameterBlock(in_, [&](uint16_t records, uint16_t) { walked.push_back(records - 4); });
    EXPECT_EQ(walked, chain) << "link " << link;
  }
  // A size that runs past the top of the area ends the chain after that block.
  m.SetWord(copy, copy);
  m.SetWord(copy + 2, 0xFFF0);
  int blocks = 0;
  ForEachParameterBlock(in_, [&](uint16_t, uint16_t) { ++blocks; });
  EXPECT_EQ(blocks, 3);
  CollectGarbage(in_);
}

TEST_F(StringSpaceTest, LiveTemporariesSurviveACollection) {
  SetStringSpaceTop(Word(fv::ArraysEnd) + 200);
  ASSERT_EQ(Run("A$=SPACE$(100): A$=\"\""), 0);
  // The left operand is a live temporary while the right one needs a collection.
  EXPECT_EQ(Eval("\"AB\"+STRING$(3,\"C\")+STRING$(80,\"D\")"), "ABCCC" + std::string(80, 'D'));
}

TEST_F(StringSpaceTest, TenTemporariesAreAllowedAndAnEleventhIsNot) {
  for (int i = 0; i < 10; ++i) PushTemporary(in_, 0, 0);
  EXPECT_THROW(PushTemporary(in_, 0, 0), BasicError);
  ResetTemporaries(in_);
  EXPECT_EQ(LiveTemporaries(), 0);
}

TEST_F(StringSpaceTest, CollectorKeepsEveryLiveStringUnderPressure) {
  // Small string space: every few statements trigger a collection.
  SetStringSpaceTop(Word(fv::VariablesStart) + 6000);
  ASSERT_EQ(Run("DIM S$(20)"), 0);
  std::map<std::string, std::string> model;
  std::mt19937 random(12345);
  auto name = [&](int i) {
    return i < 10 ? "V" + std::to_string(i) + "$" : "S$(" + std::to_string(i - 10) + ")";
  };
  auto literal = [&](int length) {
    std::string text;
    for (int i = 0; i < length; ++i) text += static_cast<char>('A' + random() % 26);
    return text;
  };
  for (int i = 0; i < 31; ++i) ASSERT_EQ(Run(name(i) + "=\"\""), 0);
  for (int step = 0; step < 4000; ++step) {
    int a = random() % 31, b = random() % 31;
    std::string target = name(a), source = name(b);
    switch (random() % 5) {
      case 0: {
        std::string text = literal(random() % 60);
        ASSERT_EQ(Run(target + "=\"" + text + "\""), 0);
        model[target] = text;
        break;
      }
      case 1: {
        std::string value = model[target] + model[source];
        int error = Run(target + "=" + target + "+" + source);
        if (value.size() > 255) {
          ASSERT_EQ(error, kStringTooLong);
        } else {
          ASSERT_EQ(error, 0);
          model[target] = value;
        }
        break;
      }
      case 2: {
        std::string text = literal(1 + random() % 5);
        int position = 1 + random() % 8;
        std::string& value = model[target];
        int error = Run("MID$(" + target + "," + std::to_string(position) + ")=\"" + text + "\"");
        if (position > static_cast<int>(value.size())) {
          ASSERT_EQ(error, kIllegalFunctionCall);
        } else {
          ASSERT_EQ(error, 0);
          value.replace(position - 1, std::min(text.size(), value.size() - position + 1),
                        text.substr(0, value.size() - position + 1));
        }
        break;
      }
      case 3:
        ASSERT_EQ(Run("SWAP " + target + "," + source), 0);
        std::swap(model[target], model[source]);
        break;
      default:
        ASSERT_EQ(Run(target + "=LEFT$(" + source + "+STRING$(9,42),12)"), 0);
        model[target] = (model[source] + std::string(9, '*')).substr(0, 12);
        break;
    }
    if (step % 97 == 0) {
      for (int i = 0; i < 31; ++i)
        ASSERT_EQ(Eval(name(i)), model[name(i)]) << name(i) << " at " << step;
    }
  }
  for (int i = 0; i < 31; ++i) ASSERT_EQ(Eval(name(i)), model[name(i)]);
  ASSERT_EQ(Run("ERASE S$"), 0);
  for (int i = 0; i < 10; ++i) ASSERT_EQ(Run(name(i) + "=\"\""), 0);
  EXPECT_EQ(Eval("FRE(\"\")"),
            " " + std::to_string(Word(fv::StringSpaceTop) - Word(fv::ArraysEnd)));
  EXPECT_EQ(LiveTemporaries(), 0);
}

// The collector moves strings in the order its definition gives: pass after pass, the live
// string with the highest address not above the strings already placed, the first in scan
// order among equals. Random layouts, with descriptors POKEd to share, overlap or point outside
// StringSpace or a parameter block POKEd into StringSpace, must come out byte for byte as that
// definition does them.
TEST_F(StringSpaceTest, CollectorMovesStringsAsRepeatedSelectionDoes) {
  const DataArea& m = in_.mem;
  auto collectBySelection = [&] {
    uint16_t arraysEnd = Word(fv::ArraysEnd);
    uint16_t boundary = Word(fv::StringSpaceTop);
    for (;;) {
      uint16_t best = 0;
      ForEachStringRoot(in_, [&](uint16_t descriptor) {
        uint16_t address = m.Word(descriptor + 1);
        if (m.Byte(descriptor) != 0 && address > arraysEnd && address <= boundary &&
            (best == 0 || address > m.Word(best + 1))) {
          best = descriptor;
        }
      });
      if (best == 0) break;
      uint8_t length = m.Byte(best);
      auto destination = static_cast<uint16_t>(boundary - length + 1);
      m.Move(destination, m.Word(best + 1), length);
      m.SetWord(best + 1, destination);
      boundary = static_cast<uint16_t>(boundary - length);
    }
    m.SetWord(fv::StringSpaceBottom, static_cast<uint16_t>(boundary + 1));
  };
  std::mt19937 random(2024);
  std::vector<uint8_t> before(DataArea::kSize), expected(DataArea::kSize);
  for (int round = 0; round < 40; ++round) {
    ResetAll();
    SetStringSpaceTop(Word(fv::VariablesStart) + 12000);
    ASSERT_EQ(Run("A$=\"\": B$=\"\": DIM S$(150)"), 0);
    for (int i = 0; i < 400; ++i) {
      std::string target =
          i % 7 == 0 ? (i % 2 ? "A$" : "B$") : "S$(" + std::to_string(random() % 151) + ")";
      ASSERT_EQ(Run(target + "=STRING$(" + std::to_string(random() % 40) + "," +
                    std::to_string(65 + random() % 26) + ")"),
                0);
    }
    uint16_t elements = DescriptorOf("S$(0)");
    auto element = [&](int i) { return static_cast<uint16_t>(elements + 3 * i); };
    for (int i = 0; i < 20; ++i) {
      uint16_t target = element(random() % 151), other = element(random() % 151);
      switch (random() % 4) {
        case 0:  // shares another element's characters
          m.SetWord(target + 1, m.Word(other + 1));
          m.SetByte(target, m.Byte(other));
          break;
        case 1:  // overlaps them
          m.SetWord(target + 1, m.Word(other + 1) + 1);
          break;
        case 2:  // points into the program's area
          m.SetWord(target + 1, Word(fv::ArraysEnd) - random() % 50);
          break;
        default:  // points above the top of StringSpace
          m.SetWord(target + 1, Word(fv::StringSpaceTop) + 1 + random() % 3);
          break;
      }
    }
    if (round % 4 == 3) {
      // A parameter block linked into StringSpace itself, where the moves overwrite it.
      auto block =
          static_cast<uint16_t>(Bottom() + random() % (Word(fv::StringSpaceTop) - Bottom() - 12));
      uint16_t characters = m.Word(element(random() % 151) + 1);
      const uint8_t records[] = {0,
                                 0,
                                 7,
                                 0,
                                 3,
                                 'X',
                                 0,
                                 0,
                                 9,
                                 static_cast<uint8_t>(characters),
                                 static_cast<uint8_t>(characters >> 8)};
      std::memcpy(m.At(block), records, sizeof records);
      m.SetWord(fv::ParameterBuildArea, block);
    }
    for (int i = 0; i < 3; ++i) {
      PushTemporary(in_, static_cast<uint8_t>(random() % 20), m.Word(element(random() % 151) + 1));
    }
    std::memcpy(before.data(), m.base(), DataArea::kSize);
    collectBySelection();
    std::memcpy(expected.data(), m.base(), DataArea::kSize);
    std::memcpy(m.base(), before.data(), DataArea::kSize);
    CollectGarbage(in_);
    ASSERT_EQ(std::memcmp(m.base(), expected.data(), DataArea::kSize), 0) << "round " << round;
  }
}

}  // namespace
}  // namespace okb::expr_test

/*
 * Runs BASIC statements and checks what they do to the variable tables in the data area: record
 * bytes, table boundaries, error numbers and values read back. Simple variables lie from
 * VariablesStart to ArraysStart and arrays from there to ArraysEnd, so creating a simple variable
 * shifts the arrays up. Run yields a line's error number, 0 for none. Eval yields printed text, in
 * which a non-negative number has a leading space and a failure reads like "error 9".
 */
#include "expr/variables.h"

#include "expr_test_support.h"

namespace okb::expr_test {
namespace {

class VariablesTest : public ExprTest {
 protected:
  // VARPTR of `variable` as an unsigned address.
  uint16_t Varptr(const std::string& variable) {
    // stoi skips the leading space, and the cast wraps a negative result to its 16-bit address.
    // For a missing variable Eval returns "error 5", which makes stoi throw, so the variable must
    // exist first.
    return static_cast<uint16_t>(std::stoi(Eval("VARPTR(" + variable + ")")));
  }
  uint8_t Byte(uint16_t address) { return in_.mem.Byte(address); }
};

TEST_F(VariablesTest, SimpleRecordLayout) {
  uint16_t start = Word(fv::VariablesStart);
  ASSERT_EQ(Run("A%=-2: AB!=1: ABCD#=1: X$=\"HI\""), 0);
  // A%: type 2, 'A', 0, no extension, value FE FF.
  const uint8_t integerRecord[] = {2, 'A', 0, 0, 0xFE, 0xFF};
  EXPECT_EQ(std::memcmp(in_.mem.At(start), integerRecord, 6), 0);
  // The value follows a four-byte header when the name has at most two characters. The type byte
  // is also the value's size, so this record takes 4 + 2 = 6 bytes and the next begins at start +
  // 6.
  EXPECT_EQ(Varptr("A%"), start + 4);
  // AB!: type 4, 'A', 'B', 0, then 1.0 = 00 00 00 81.
  const uint8_t singleRecord[] = {4, 'A', 'B', 0, 0, 0, 0, 0x81};
  EXPECT_EQ(std::memcmp(in_.mem.At(start + 6), singleRecord, 8), 0);
  // ABCD#: the third and fourth characters with bit 7 set.
  const uint8_t doubleHeader[] = {8, 'A', 'B', 2, 'C' | 0x80, 'D' | 0x80};
  EXPECT_EQ(std::memcmp(in_.mem.At(start + 14), doubleHeader, 6), 0);
  EXPECT_EQ(Varptr("ABCD#"), start + 20);
  // X$: a 3-byte descriptor, length first.
  uint16_t descriptor = Varptr("X$");
  EXPECT_EQ(descriptor, start + 28 + 4);
  EXPECT_EQ(Byte(descriptor), 2);
  EXPECT_EQ(DescriptorText(descriptor), "HI");
  EXPECT_EQ(Word(fv::ArraysStart), start + 35);
  EXPECT_EQ(Word(fv::ArraysEnd), start + 35);
}

TEST_F(VariablesTest, ArrayRecordLayoutAndElementOrder) {
  uint16_t start = Word(fv::ArraysStart);
  ASSERT_EQ(Run("DIM XY%(2,3)"), 0);
  // Header, byte count 1 + 2*2 + 12*2 = 29, two dimensions, sizes last subscript first.
  const uint8_t header[] = {2, 'X', 'Y', 0, 29, 0, 2, 4, 0, 3, 0};
  EXPECT_EQ(std::memcmp(in_.mem.At(start), header, sizeof header), 0);
  EXPECT_EQ(Word(fv::ArraysEnd), start + 6 + 29);
  uint16_t elements = start + sizeof header;
  EXPECT_EQ(Varptr("XY%(0,0)"), elements);
  EXPECT_EQ(Varptr("XY%(1,0)"), elements + 2);
  EXPECT_EQ(Varptr("XY%(2,0)"), elements + 4);
  EXPECT_EQ(Varptr("XY%(0,1)"), elements + 6);
  EXPECT_EQ(Varptr("XY%(2,3)"), elements + 22);
  ASSERT_EQ(Run("XY%(1,2)=258"), 0);
  // The first subscript varies fastest. It has three values, so (1,2) is element 1 + 3 * 2 = 7, 14
  // bytes in.
  EXPECT_EQ(Word(elements + 2 * (1 + 3 * 2)), 258);
}

TEST_F(VariablesTest, DimOfASimpleVariableCreatesIt) {
  uint16_t end = Word(fv::ArraysEnd);
  EXPECT_EQ(Run("DIM A, B$(2), C%"), 0);
  EXPECT_EQ(Word(fv::ArraysStart), end + 8 + 6);
  EXPECT_EQ(Run("DIM A"), 0);
  EXPECT_EQ(Run("DIM B$(3)"), kDuplicateDefinition);
  EXPECT_EQ(Run("DIM"), kSyntaxError);
}

TEST_F(VariablesTest, DimLowersFreeByTheRecordSize) {
  uint16_t before = FreeBytes();
  ASSERT_EQ(Run("DIM A%(99)"), 0);
  // Subscripts 0 to 99 make 100 integers, 200 bytes. The other 9 are the name header, the count
  // word, the dimension count and one size word.
  EXPECT_EQ(before - FreeBytes(), 4 + 2 + 1 + 2 + 200);
  EXPECT_EQ(Eval("FRE(0)"), " " + std::to_string(FreeBytes()));
}

TEST_F(VariablesTest, CreatingASimpleVariableMovesTheArrays) {
  ASSERT_EQ(Run("DIM B(3): B(2)=7"), 0);
  uint16_t element = Varptr("B(2)");
  ASSERT_EQ(Run("NEWVAR%=1"), 0);
  // NEWVAR% keeps N and E in the header and WVAR as a four-byte extension, so the arrays shift by
  // 4 + 4 + 2 = 10 bytes. An address taken earlier with VARPTR is stale from then on.
  EXPECT_EQ(Varptr("B(2)"), element + 4 + 4 + 2);
  EXPECT_EQ(Eval("B(2)"), " 7");
}

TEST_F(VariablesTest, ImplicitArraysAndSubscripts) {
  EXPECT_EQ(Run("A(10)=1"), 0);
  EXPECT_EQ(Run("A(11)=1"), kSubscriptOutOfRange);
  EXPECT_EQ(Run("DIM A(20)"), kDuplicateDefinition);
  // An undeclared array gets the upper bound 10 in both dimensions here, so (10,10) exists, while
  // giving just one subscript fails.
  EXPECT_EQ(Run("B(1,2)=5"), 0);
  EXPECT_EQ(Eval("B(1)"), "error 9");
  EXPECT_EQ(Eval("B(10,10)"), " 0");
  EXPECT_EQ(Eval("B[1,2]"), " 5");
  EXPECT_EQ(Eval("B(1,2]"), " 5");
  EXPECT_EQ(Eval("B(-1,0)"), "error 5");
  EXPECT_EQ(Eval("B(40000,0)"), "error 6");
  EXPECT_EQ(Eval("B(1;2)"), "error 2");
  // Subscripts round to the nearest integer: .6 becomes 1 and 1.5 becomes 2, which finds the 5
  // stored in B(1,2).
  EXPECT_EQ(Eval("B(.6,1.5)"), " 5");
  // Subscripts that are variables of another type.
  EXPECT_EQ(Run("I%=2: J#=1: S$(I%,J#)=\"AB\": B(J#,I%)=B(J#,I%)+1"), 0);
  EXPECT_EQ(Eval("S$(2,1)+STR$(B(1,2))"), "AB 6");
}

TEST_F(VariablesTest, ArrayByteCountLimits) {
  // Two limits apply. 32001 integers need 64002 bytes, which a 16-bit count can hold but memory
  // cannot. 32768 integers need 65536, too many for the count, so the subscript error comes
  // instead.
  EXPECT_EQ(Run("DIM H%(32000)"), kOutOfMemory);
  EXPECT_EQ(Run("DIM H%(32767)"), kSubscriptOutOfRange);
  EXPECT_EQ(Run("DIM H#(10000)"), kSubscriptOutOfRange);
  EXPECT_EQ(Run("DIM H(300,300)"), kSubscriptOutOfRange);
  EXPECT_EQ(Word(fv::ArraysEnd), Word(fv::ArraysStart));
}

TEST_F(VariablesTest, OptionBase) {
  EXPECT_EQ(Run("OPTION BASE 1: C(10)=3"), 0);
  EXPECT_EQ(Eval("C(0)"), "error 9");
  EXPECT_EQ(Eval("C(10)"), " 3");
  EXPECT_EQ(Eval("C(11)"), "error 9");
  // Ten elements of four bytes.
  EXPECT_EQ(Word(Word(fv::ArraysStart) + 4), 1 + 2 + 40);
  EXPECT_EQ(Run("OPTION BASE 1"), 0);
  EXPECT_EQ(Run("OPTION BASE 0"), kDuplicateDefinition);
  ResetAll();
  EXPECT_EQ(Run("D(1)=1: OPTION BASE 1"), kDuplicateDefinition);
  ResetAll();
  EXPECT_EQ(Run("D(1)=1: OPTION BASE 0"), 0);
  EXPECT_EQ(Run("OPTION BASE 1"), kDuplicateDefinition);
  ResetAll();
  EXPECT_EQ(Run("OPTION BASE 2"), kSyntaxError);
  EXPECT_EQ(Run("OPTION BAS 1"), kSyntaxError);
}

TEST_F(VariablesTest, DefaultTypes) {
  EXPECT_EQ(Run("DEFINT I-N: DEFSTR S: DEFDBL D, X-Y"), 0);
  // 1/3 is divided in single precision before D or X widens it, so the later digits are off; 1#/3
  // divides in double.
  EXPECT_EQ(Run("I=2.6: N=1: S=\"T\": D=1/3: X=1/3: A=1/3"), 0);
  EXPECT_EQ(Eval("I"), " 3");
  EXPECT_EQ(Eval("S"), "T");
  EXPECT_EQ(Eval("D"), " .3333333432674408");
  EXPECT_EQ(Eval("X"), " .3333333432674408");
  EXPECT_EQ(Run("D=1#/3"), 0);
  EXPECT_EQ(Eval("D"), " .3333333333333333");
  EXPECT_EQ(Eval("A"), " .3333334");
  EXPECT_EQ(Eval("I!"), " 0");
  EXPECT_EQ(Run("DEFINT N-I"), kSyntaxError);
  EXPECT_EQ(Run("DEFINT 1"), kSyntaxError);
  // Variables created earlier keep their type.
  EXPECT_EQ(Run("DEFSNG I: I=2.6"), 0);
  EXPECT_EQ(Eval("I%"), " 3");
  EXPECT_EQ(Eval("I"), " 2.6");
}

TEST_F(VariablesTest, NamesAreSignificantToFortyCharacters) {
  EXPECT_EQ(Run("ABCDEFGH1=1: ABCDEFGH2=2"), 0);
  EXPECT_EQ(Eval("ABCDEFGH1*10+ABCDEFGH2"), " 12");
  std::string forty(40, 'Q');
  EXPECT_EQ(Run(forty + "=5"), 0);
  EXPECT_EQ(Eval(forty), " 5");
  EXPECT_EQ(Run(forty + "Q=5"), kSyntaxError);
  EXPECT_EQ(Run("A.B=1: A%=2: A$=\"3\": A#=4"), 0);
  EXPECT_EQ(Eval("A.B+A%+VAL(A$)+A#+A!"), " 10");
}

TEST_F(VariablesTest, ReadingAMissingVariableDoesNotCreateIt) {
  uint16_t end = Word(fv::ArraysEnd);
  EXPECT_EQ(Eval("Z"), " 0");
  EXPECT_EQ(Eval("Z$"), "");
  EXPECT_EQ(Eval("Z#+Z%"), " 0");
  EXPECT_EQ(Word(fv::ArraysEnd), end);
  EXPECT_EQ(Eval("VARPTR(Z)"), "error 5");
  EXPECT_EQ(Run("Z=Z+1"), 0);
  EXPECT_EQ(Eval("Z"), " 1");
  EXPECT_EQ(Word(fv::ArraysEnd), end + 8);
}

TEST_F(VariablesTest, LetConvertsToTheVariableType) {
  EXPECT_EQ(Run("A%=2.5: B%=-2.5: C!=1#/3: D#=1/3"), 0);
  EXPECT_EQ(Eval("A%"), " 3");
  EXPECT_EQ(Eval("B%"), "-3");
  EXPECT_EQ(Eval("C!"), " .3333334");
  EXPECT_EQ(Eval("D#"), " .3333333432674408");
  EXPECT_EQ(Run("A%(1)=40000"), kOverflow);
  EXPECT_EQ(Run("A$=1"), kTypeMismatch);
  EXPECT_EQ(Run("A=\"X\""), kTypeMismatch);
  EXPECT_EQ(Run("A"), kSyntaxError);
  EXPECT_EQ(Run("A="), kMissingOperand);
  EXPECT_EQ(Run("LET Q=4"), 0);
  EXPECT_EQ(Eval("Q"), " 4");
}

TEST_F(VariablesTest, Swap) {
  EXPECT_EQ(Run("A=1: B=2: SWAP A, B"), 0);
  EXPECT_EQ(Eval("A*10+B"), " 21");
  EXPECT_EQ(Run("A$=\"X\": B$=\"YY\": SWAP A$, B$"), 0);
  EXPECT_EQ(Eval("A$+B$"), "YYX");
  EXPECT_EQ(Run("DIM E(2): E(1)=5: SWAP E(1), A"), 0);
  EXPECT_EQ(Eval("E(1)*10+A"), " 25");
  EXPECT_EQ(Run("SWAP A, A%"), kTypeMismatch);
  EXPECT_EQ(Run("SWAP A, NEVER"), kIllegalFunctionCall);
  EXPECT_EQ(Eval("A"), " 5");
  EXPECT_EQ(Run("SWAP A B"), kSyntaxError);
}

TEST_F(VariablesTest, Erase) {
  EXPECT_EQ(Run("DIM A(5), B$(3), C%(2): B$(1)=\"X\"+\"Y\": C%(2)=9"), 0);
  uint16_t end = Word(fv::ArraysEnd);
  EXPECT_EQ(Run("ERASE A, B$"), 0);
  // A gives back 6 + 3 + 6 * 4 = 33 bytes and B$ 6 + 3 + 4 * 3 = 21. C% slides down over the gap
  // and must keep its 9.
  EXPECT_EQ(Word(fv::ArraysEnd), end - (6 + 3 + 24) - (6 + 3 + 12));
  EXPECT_EQ(Eval("C%(2)"), " 9");
  EXPECT_EQ(Run("DIM A(5)"), 0);
  EXPECT_EQ(Run("ERASE Q"), kIllegalFunctionCall);
  EXPECT_EQ(Run("ERASE A(1)"), kSyntaxError);
  // The erased strings are garbage now.
  EXPECT_EQ(Eval("FRE(\"\")"),
            " " + std::to_string(Word(fv::StringSpaceTop) - Word(fv::ArraysEnd)));
}

TEST_F(VariablesTest, ManyVariablesStayDistinct) {
  for (int i = 0; i < 300; ++i) {
    ASSERT_EQ(Run("V" + std::to_string(i) + "%=" + std::to_string(i)), 0);
  }
  for (int i = 0; i < 300; i += 7) {
    EXPECT_EQ(Eval("V" + std::to_string(i) + "%"), " " + std::to_string(i));
  }
  // After a reset the same names are new variables again.
  ResetAll();
  // The order is the reverse of the first round, so an address remembered from the old tables
  // would give a wrong value.
  ASSERT_EQ(Run("V7%=1: V3%=2"), 0);
  EXPECT_EQ(Eval("V3%*10+V7%"), " 21");
  EXPECT_EQ(Eval("V8%"), " 0");
}

TEST_F(VariablesTest, LookupsFollowTablesMovedFromOutside) {
  ASSERT_EQ(Run("A=1: B=2: DIM C(3): C(3)=3"), 0);
  EXPECT_EQ(Eval("A+B+C(3)"), " 6");
  // Shift both tables up by 10 bytes, as a longer program text would.
  const DataArea& m = in_.mem;
  uint16_t start = Word(fv::VariablesStart), end = Word(fv::ArraysEnd);
  // The tables span 41 bytes and move by 10, so source and target overlap. start and end are read
  // beforehand because the loop below changes the boundaries.
  m.Move(start + 10, start, end - start);
  for (uint16_t boundary : {fv::VariablesStart, fv::ArraysStart, fv::ArraysEnd}) {
    m.SetWord(boundary, Word(boundary) + 10);
  }
  // Wiping the vacated bytes destroys A's old record, so a lookup that still used the former
  // address could not pass by luck.
  m.Fill(start, 0xFF, 10);
  EXPECT_EQ(Eval("A*100+B*10+C(3)"), " 123");
}

TEST_F(VariablesTest, ManyArraysStayDistinctThroughMovesAndErase) {
  for (int i = 0; i < 60; ++i) {
    std::string n = std::to_string(i);
    ASSERT_EQ(Run("DIM R" + n + "%(" + std::to_string(i % 7) + "): R" + n + "%(0)=" + n), 0);
  }
  // MOVED is a simple variable whose 11-byte record shifts the remaining arrays after the erase.
  // R3% then comes back as an implicit array, so subscript 2 is valid and element 0 is zero.
  ASSERT_EQ(Run("ERASE R3%, R17%, R40%: MOVED=1: R3%(2)=5"), 0);
  for (int i = 0; i < 60; ++i) {
    std::string n = std::to_string(i);
    std::string expected = i == 3 ? " 0" : (i == 17 || i == 40) ? " 0" : " " + n;
    EXPECT_EQ(Eval("R" + n + "%(0)"), expected) << n;
  }
  EXPECT_EQ(Eval("R3%(2)"), " 5");
  EXPECT_EQ(Eval("R4%(4)"), " 0");
  EXPECT_EQ(Eval("R4%(5)"), "error 9");
}

TEST_F(VariablesTest, OutOfMemoryLeavesTheTablesAlone) {
  SetStringSpaceTop(Word(fv::VariablesStart) + 100);
  uint16_t end = Word(fv::ArraysEnd);
  // 31 singles and 9 bytes of header need 133 bytes, more than the 100 left; 11 singles need 53
  // and fit.
  EXPECT_EQ(Run("DIM A(30)"), kOutOfMemory);
  EXPECT_EQ(Word(fv::ArraysEnd), end);
  EXPECT_EQ(Run("DIM A(10)"), 0);
}

}  // namespace
}  // namespace okb::expr_test
